/*
 * Places the four lists with fixed pixel constants, without font scaling.
 */
#include "listgeometry.h"

namespace quill {

namespace {
constexpr int kMargin = 10;
constexpr int kColumnWidth = 210;
constexpr int kColumnGap = 10;
constexpr int kBoxHeight = 166;
// Each box in the right-hand column starts 10 pixels below the bottom of the one above it.
constexpr int kBoxStep = kBoxHeight + 10;
} // namespace

ListRects ListGeometry(QSize client) {
    const int left = kMargin;
    const int top = kMargin;
    const int right = client.width() - kMargin;
    const int bottom = client.height() - kMargin;
    // For an 800x600 client: right 790, column 580, logbook (10,10,560,580), statistics
    // (580,10,210,166), planes (580,186,210,166), airports (580,362,210,228).
    const int column = right - kColumnWidth;
    // QRect keeps a negative width or height as given.
    return {
        QRect(left, top, column - kColumnGap - left, bottom - top),
        QRect(column, top, kColumnWidth, kBoxHeight),
        QRect(column, top + kBoxStep, kColumnWidth, kBoxHeight),
        QRect(column, top + 2 * kBoxStep, kColumnWidth, bottom - (top + 2 * kBoxStep)),
    };
}

} // namespace quill
