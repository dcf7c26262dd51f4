#include "window/menuanchor.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(KeyboardMenuAnchor, OpensOnTheFocusedRowOrAtTheTopOfTheRows) {
    // Rows shown from y = 20 to 120, x from 0 to 200; rows 16 pixels high.
    const Rect rows{0, 20, 200, 100};
    const struct {
        const char* what;
        std::optional<Rect> focused;
        Point expected;
    } cases[] = {
        {"a row in sight: its last line", Rect{0, 52, 200, 16}, {8, 67}},
        {"the first row", Rect{0, 20, 200, 16}, {8, 35}},
        {"a row cut by the bottom edge: the edge", Rect{0, 112, 200, 16}, {8, 120}},
        {"a row scrolled out below", Rect{0, 120, 200, 16}, {0, 20}},
        {"a row scrolled out above", Rect{0, 4, 200, 16}, {0, 20}},
        {"a row cut by the top edge", Rect{0, 10, 200, 16}, {8, 25}},
        {"no focused row", std::nullopt, {0, 20}},
        {"an empty rectangle", Rect{0, 52, 0, 0}, {0, 20}},
    };
    for (const auto& c : cases) {
        const Point at = KeyboardMenuAnchor(c.focused, rows);
        EXPECT_EQ(at, c.expected) << c.what << ": " << at.x << "," << at.y;
    }
    // The rows' own origin carries over: a list whose rows start elsewhere.
    EXPECT_EQ(KeyboardMenuAnchor(Rect{30, 70, 100, 10}, Rect{30, 60, 100, 50}), (Point{38, 79}));
}
