/*
 * Computes where a menu opened from the keyboard appears, from the focused row and the area that
 * shows the rows.
 */
#include "menuanchor.h"

#include <algorithm>

namespace quill {

namespace {

constexpr int kIndent = 8;

bool Overlaps(const Rect& row, const Rect& rows) {
    return row.width > 0 && row.height > 0 && row.top < rows.top + rows.height &&
           row.top + row.height > rows.top;
}

} // namespace

Point KeyboardMenuAnchor(std::optional<Rect> focusedRow, Rect rows) {
    if (!focusedRow || !Overlaps(*focusedRow, rows))
        return {rows.left, rows.top};
    // The anchor is the row's bottom pixel, held at the rows' bottom edge when the row is partly
    // scrolled out below.
    const int lastLine = focusedRow->top + focusedRow->height - 1;
    return {rows.left + kIndent, std::min(lastLine, rows.top + rows.height)};
}

} // namespace quill
