#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace quill {

// The dialog base units of a font as Windows computes them: the average width
// of the letters A-Z and a-z, rounded, and the character height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

DialogBaseUnits DialogBaseUnitsOf(const QFont& font);

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c);

// Dialog units to pixels: x * baseX / 4, y * baseY / 8.
QSize DialogUnitsToPixels(QSize units, DialogBaseUnits base);
QRect DialogUnitsToPixels(QRect units, DialogBaseUnits base);

} // namespace quill
