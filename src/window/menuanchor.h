#pragma once

#include "geometry.h"

#include <optional>

namespace quill {

// Where a menu opened from the keyboard (the Menu key, Shift+F10) shows:
// on the last line of the focused row, a little in from the list's left edge, so it
// belongs to the row the keyboard acts on. `rows` is the area that shows the
// rows (below the header), `focusedRow` the focused row's rectangle, both in
// the same coordinates. Without a focused row, or with one scrolled out of
// sight, the menu opens at the top-left corner of the rows.
Point KeyboardMenuAnchor(std::optional<Rect> focusedRow, Rect rows);

} // namespace quill
