#pragma once

#include "core/listcolumns.h"
#include "settings/win32/windowsheaders.h"

#include <string>

namespace quill {

// A cell too narrow for its text shows the whole text in a tooltip when the
// mouse rests on it; a cell that shows its text whole has no tooltip. The
// list view's own tips cover only the first column, so the list gets a
// tooltip of its own, which follows the cell under the mouse. An airport code
// of the bundled table (the list is of `kind`) shows the airport's name,
// city and country however wide its cell.
// Returns the tooltip window, which the list owns.
HWND ShowCutCellsInTooltip(HWND list, ListKind kind);

// Whether a cell of `columnWidth` pixels cuts `text` in the list's font.
bool CellIsCut(HWND list, const std::wstring& text, int columnWidth);

// The whole text of a cell, as long as it is.
std::wstring CellText(HWND list, int row, int column);

} // namespace quill
