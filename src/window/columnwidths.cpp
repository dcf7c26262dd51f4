/*
 * Widens list columns to fit their longest cells once the rows are in. FitListColumns chooses the
 * widths to start from, then FittedColumnWidths grows them, and the planes list's first column
 * gives up room to pay for that growth.
 */
#include "columnwidths.h"

#include <algorithm>

namespace quill {

std::vector<int> FittedColumnWidths(const TextTable& list, ListKind kind, std::vector<int> widths,
                                    const CellWidthFn& cellWidth) {
    int gained = 0;
    // Only columns within both the table and the width list are looked at; an empty longest cell
    // needs nothing.
    for (std::size_t column = 0; column < widths.size() && column < list.ColumnCount(); ++column) {
        const std::string_view longest = list.LongestCell(column);
        if (longest.empty())
            continue;
        const int needed = cellWidth(longest);
        if (needed > widths[column]) {
            gained += needed - widths[column];
            widths[column] = needed;
        }
    }
    if (kind == ListKind::Planes && gained > 0 && !widths.empty())
        widths[0] = std::max(widths[0] - gained, widths[0] / 2);
    return widths;
}

bool IsFittedColumn(const TextTable& list, ListKind kind, std::size_t column) {
    if (column >= list.ColumnCount())
        return false;
    return list.Column(column).number || (kind == ListKind::Planes && column == 0);
}

std::vector<int> FitListColumns(const TextTable& list, ListKind kind,
                                const std::vector<int>& current, const std::vector<int>& listWidths,
                                bool newLogbook, const CellWidthFn& cellWidth) {
    std::vector<int> start = current;
    // Only the fitted columns go back to the list's own widths; a column the pilot dragged keeps
    // its current width.
    if (newLogbook)
        for (std::size_t column = 0; column < start.size() && column < listWidths.size(); ++column)
            if (IsFittedColumn(list, kind, column))
                start[column] = listWidths[column];
    return FittedColumnWidths(list, kind, std::move(start), cellWidth);
}

} // namespace quill
