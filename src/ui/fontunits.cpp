/*
 * Connects the window layer's dialog-unit arithmetic to Qt: it measures a QFont's base units and
 * converts QSize and QRect through the Qt-free conversions.
 */
#include "fontunits.h"

#include <QFontMetrics>

namespace quill {

DialogBaseUnits DialogBaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    // All 52 letters are measured in one call; DialogBaseUnitsFrom receives their total advance
    // together with the font's line height.
    return DialogBaseUnitsFrom(metrics.horizontalAdvance(QStringLiteral(
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                               metrics.height());
}

QSize DialogUnitsToPixels(QSize units, DialogBaseUnits base) {
    return ToQSize(DialogUnitsToPixels(FromQSize(units), base));
}

QRect DialogUnitsToPixels(QRect units, DialogBaseUnits base) {
    // The QRect is split into left, top, width and height, the order in which Rect is built here.
    return ToQRect(
        DialogUnitsToPixels(Rect{units.left(), units.top(), units.width(), units.height()}, base));
}

} // namespace quill
