#pragma once

#include "window/dialogunits.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace quill {

// The dialog base units of a Qt font, and the window's sizes and rectangles
// in Qt's types.
DialogBaseUnits DialogBaseUnitsOf(const QFont& font);

QSize DialogUnitsToPixels(QSize units, DialogBaseUnits base);
QRect DialogUnitsToPixels(QRect units, DialogBaseUnits base);

inline QSize ToQSize(Size size) {
    return {size.width, size.height};
}
inline QRect ToQRect(Rect rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}
inline Size FromQSize(QSize size) {
    return {size.width(), size.height()};
}

} // namespace quill
