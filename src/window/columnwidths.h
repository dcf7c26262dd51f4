#pragma once

#include "core/listcolumns.h"
#include "core/texttable.h"

#include <functional>
#include <string_view>
#include <vector>

namespace quill {

// The pixels a cell's text needs to show whole in a list, its margins
// included; each toolkit measures in its own font.
using CellWidthFn = std::function<int(std::string_view cell)>;

// The widths of a list's columns once its rows are filled: a number column
// as wide as it is, or wider where its longest cell (TextTable::LongestCell,
// measured once) needs more; never narrower. In the planes list the Plane
// column gives up what Hours gains, down to half its width, so that the
// list still fits its width without sideways scrolling.
std::vector<int> FittedColumnWidths(const TextTable& list, ListKind kind, std::vector<int> widths,
                                    const CellWidthFn& cellWidth);

} // namespace quill
