#pragma once

#include "core/listcolumns.h"
#include "dialogunits.h"
#include "geometry.h"

#include <array>

namespace quill {

// The main window's size when it first opens, in dialog units of its font.
inline constexpr Size kWindowTemplateUnits{738, 405};

// The first size of the window in pixels: the template in the font's dialog
// units, kept within the screen's available area with room for a frame that
// is unknown until the window shows (16 x 48 pixels).
Size FirstWindowSize(DialogBaseUnits base, Size available);

// Where the four lists go in a client area: a right-hand column 210 pixels
// wide with statistics, planes and airports, the logbook filling the rest,
// 10-pixel margins and gaps. Nothing is clamped: a client area too small
// gives zero or negative extents.
struct ListRects {
    Rect logbook;
    Rect statistics;
    Rect planes;
    Rect airports;
};

ListRects ListGeometry(Size client);

// The lists in the order the keyboard visits them.
inline constexpr std::array<ListKind, 4> kListTabOrder{ListKind::Logbook, ListKind::Planes,
                                                       ListKind::Airports, ListKind::Statistics};

// A column's width in pixels for a list drawn in a font of these base units.
// The widths of the columns are pixels for the dialog font of Windows, whose
// letters are 6 pixels wide on average; a wider font gets proportionally
// wider columns, so that a date or a time still shows whole.
int ColumnWidthForFont(int width, DialogBaseUnits base);

} // namespace quill
