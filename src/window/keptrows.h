#pragma once

#include "core/listcolumns.h"
#include "core/texttable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quill {

// The selected rows of a list across a reload of its logbook: a flight or a
// statistics row is the row at the same index, a plane or an airport the row
// of the same name, wherever the new order puts it.
class KeptRows {
public:
    KeptRows() = default;
    // The rows of table (before the reload) that are to stay selected.
    KeptRows(ListKind kind, const TextTable& table, const std::vector<std::size_t>& rows);

    // Where those rows are in table (after the reload), in ascending order;
    // a row that is gone is left out.
    std::vector<std::size_t> RowsIn(const TextTable& table) const;

private:
    bool m_byName = false;
    std::vector<std::size_t> m_indexes;
    std::vector<std::string> m_names;
};

} // namespace quill
