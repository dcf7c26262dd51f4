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

// Whether FittedColumnWidths may change a column: a number column, or the
// planes list's Plane column, which gives way to Hours.
bool IsFittedColumn(const TextTable& list, ListKind kind, std::size_t column);

// What a window gives its list's columns once the rows are in, from the
// widths they have now (`current`). A new logbook starts the fitted columns
// again from `listWidths`, the list's own widths for the font, so a column
// grown for another logbook's numbers narrows back; the same logbook read
// again starts from `current`. Every other column (one the pilot dragged,
// a stretched last column) keeps its current width.
std::vector<int> FitListColumns(const TextTable& list, ListKind kind,
                                const std::vector<int>& current, const std::vector<int>& listWidths,
                                bool newLogbook, const CellWidthFn& cellWidth);

} // namespace quill
