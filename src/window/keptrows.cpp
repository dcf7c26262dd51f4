/*
 * Records a list's selected rows before a reload, by index for flights and statistics or by
 * first-column text for planes and airports, and finds them again in the reloaded table.
 */
#include "keptrows.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace quill {

KeptRows::KeptRows(ListKind kind, const TextTable& table, const std::vector<std::size_t>& rows)
    : m_byName(kind == ListKind::Planes || kind == ListKind::Airports) {
    for (const std::size_t row : rows) {
        // Rows past the old table's end are dropped rather than kept.
        if (row >= table.RowCount())
            continue;
        if (m_byName)
            m_names.emplace_back(table.GetItemText(row, 0));
        else
            m_indexes.push_back(row);
    }
}

std::vector<std::size_t> KeptRows::RowsIn(const TextTable& table) const {
    std::vector<std::size_t> rows;
    if (!m_byName) {
        for (const std::size_t row : m_indexes)
            if (row < table.RowCount())
                rows.push_back(row);
    } else if (!m_names.empty()) {
        // A list may be selected whole: one pass over the new rows.
        const std::unordered_set<std::string_view> names(m_names.begin(), m_names.end());
        // Every new row whose first column matches a kept name is selected, so duplicate names all
        // come back.
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            if (names.contains(table.GetItemText(row, 0)))
                rows.push_back(row);
    }
    // Kept indexes keep the order given and may repeat, so sorting and removing duplicates yield
    // the ascending, distinct rows the caller expects.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace quill
