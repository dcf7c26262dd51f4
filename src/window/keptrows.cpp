#include "keptrows.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace quill {

KeptRows::KeptRows(ListKind kind, const TextTable& table, const std::vector<std::size_t>& rows)
    : byName_(kind == ListKind::Planes || kind == ListKind::Airports) {
    for (const std::size_t row : rows) {
        if (row >= table.RowCount())
            continue;
        if (byName_)
            names_.emplace_back(table.GetItemText(row, 0));
        else
            indexes_.push_back(row);
    }
}

std::vector<std::size_t> KeptRows::RowsIn(const TextTable& table) const {
    std::vector<std::size_t> rows;
    if (!byName_) {
        for (const std::size_t row : indexes_)
            if (row < table.RowCount())
                rows.push_back(row);
    } else if (!names_.empty()) {
        // A list may be selected whole: one pass over the new rows.
        const std::unordered_set<std::string_view> names(names_.begin(), names_.end());
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            if (names.contains(table.GetItemText(row, 0)))
                rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace quill
