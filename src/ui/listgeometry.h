#pragma once

#include <QRect>
#include <QSize>

namespace quill {

// Where the four lists go in a client area: a right-hand column 210 pixels
// wide with statistics, planes and airports, the logbook filling the rest,
// 10-pixel margins and gaps. Nothing is clamped: a client area too small
// gives zero or negative extents.
struct ListRects {
    QRect logbook;
    QRect statistics;
    QRect planes;
    QRect airports;
};

ListRects ListGeometry(QSize client);

} // namespace quill
