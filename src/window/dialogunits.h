#pragma once

#include "geometry.h"

namespace quill {

// The dialog base units of a font as Windows computes them: the average width
// of the letters A-Z and a-z, rounded, and the character height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// From the width of "A...Za...z" set in the font and the font's height.
DialogBaseUnits DialogBaseUnitsFrom(int alphabetWidth, int height);

// a * b / c, rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Dialog units to pixels: x * baseX / 4, y * baseY / 8. A rectangle's edges
// are converted, not its extent, as Windows maps a dialog template.
Size DialogUnitsToPixels(Size units, DialogBaseUnits base);
Rect DialogUnitsToPixels(Rect units, DialogBaseUnits base);

} // namespace quill
