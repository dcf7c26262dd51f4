#pragma once

#include "core/listcolumns.h"
#include "dialogunits.h"
#include "geometry.h"

#include <array>

namespace quill {

// The main window's size when it first opens, in dialog units of its font.
inline constexpr Size kWindowTemplateUnits{738, 405};

// The base units of the font the layout's pixels were chosen for: the
// Windows dialog font at 96 DPI.
inline constexpr DialogBaseUnits kDesignBaseUnits{6, 13};

// A layout pixel of the design font in the font in use: horizontal ones
// scale by baseX / 6, vertical ones by baseY / 13. A font no larger than the
// design font keeps the design's pixels, as the columns do.
int ScaleHorizontal(int pixels, DialogBaseUnits base);
int ScaleVertical(int pixels, DialogBaseUnits base);

// The first size of the window's client area in pixels: the template in the
// font's dialog units.
Size FirstWindowSize(DialogBaseUnits base);

// The widths of a window's frame around its client area.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame's margins as a placement counts them. At a fractional scale the
// toolkit rounds the margins, the screen's area and the window's size to
// whole logical pixels, each up to half a pixel off, so a frame fitted to the
// pixel could end a device pixel past the screen's edge: one logical pixel
// more on every side covers the roundings. Whole scales keep the margins.
FrameMargins MarginsAtScale(FrameMargins margins, double devicePixelRatio);

// Where a window first shows: the frame (client area and margins) centred in
// the screen's available area, the client area shrunk first where the frame
// would not fit, so that the title bar is always on the screen.
struct WindowPlacement {
    Rect frame;
    Size client;
};
WindowPlacement FirstWindowPlacement(Size client, FrameMargins margins, Rect available);

// Where a box owned by a window opens: centred on its owner's frame, then
// moved as little as it takes to lie inside the work area (its top-left
// corner first, where a box larger than the work area has its title bar).
Point CentredOnOwner(Rect owner, Size box, Rect workArea);

// Where the four lists go in a client area: a right-hand column with
// statistics, planes and airports, the logbook filling the rest. At the
// design font: a column 210 pixels wide, lists of 166 pixels, 10-pixel
// margins and gaps; every pixel scaled to the font in use. The statistics
// list is at least `statisticsContentHeight` high (its header, ten rows and
// its frame), and the lists below it move down by as much. Nothing is
// clamped: a client area too small gives zero or negative extents.
struct ListRects {
    Rect logbook;
    Rect statistics;
    Rect planes;
    Rect airports;
};

ListRects ListGeometry(Size client, DialogBaseUnits base = kDesignBaseUnits,
                       int statisticsContentHeight = 0);

// The number of rows the statistics list shows whole.
inline constexpr int kStatisticsRowsShown = 10;

// The lists in the order the keyboard visits them.
inline constexpr std::array<ListKind, 4> kListTabOrder{ListKind::Logbook, ListKind::Planes,
                                                       ListKind::Airports, ListKind::Statistics};

// A column's width in pixels for a list drawn in a font of these base units.
// The widths of the columns are pixels for the dialog font of Windows, whose
// letters are 6 pixels wide on average; a wider font gets proportionally
// wider columns, so that a date or a time still shows whole.
int ColumnWidthForFont(int width, DialogBaseUnits base);

// The width of a list's last column: its own width, or the rest of the
// list's visible width when that is larger, so a wide window ends in the
// last column rather than an empty band.
int StretchedLastColumnWidth(int ownWidth, int otherColumnsWidth, int visibleWidth);

} // namespace quill
