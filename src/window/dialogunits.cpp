/*
 * Converts dialog-template units to pixels from a font's measured width and height, scaling with
 * rounding.
 */
#include "dialogunits.h"

#include <cstdint>

namespace quill {

DialogBaseUnits DialogBaseUnitsFrom(int alphabetWidth, int height) {
    // The character width, rounded: an alphabet 364 pixels wide gives 364 / 26 = 14, then (14 + 1)
    // / 2 = 7.
    return {(alphabetWidth / 26 + 1) / 2, height};
}

int MulDiv(int a, int b, int c) {
    // Works out a times b over c in 64 bits, rounded half away from zero; a zero divisor gives -1.
    // Example: (5, 7, 4) gives (35 + 2) / 4 = 9.
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Size DialogUnitsToPixels(Size units, DialogBaseUnits base) {
    return {MulDiv(units.width, base.x, 4), MulDiv(units.height, base.y, 8)};
}

Rect DialogUnitsToPixels(Rect units, DialogBaseUnits base) {
    const int left = MulDiv(units.left, base.x, 4);
    const int top = MulDiv(units.top, base.y, 8);
    // The edges are converted, not the size, so rectangles that touch in units still touch after
    // rounding.
    const int right = MulDiv(units.left + units.width, base.x, 4);
    const int bottom = MulDiv(units.top + units.height, base.y, 8);
    return {left, top, right - left, bottom - top};
}

} // namespace quill
