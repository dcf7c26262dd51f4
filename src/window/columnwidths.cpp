#include "columnwidths.h"

#include <algorithm>

namespace quill {

std::vector<int> FittedColumnWidths(const TextTable& list, ListKind kind, std::vector<int> widths,
                                    const CellWidthFn& cellWidth) {
    int gained = 0;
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

} // namespace quill
