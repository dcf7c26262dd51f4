/*
 * Tests HeaderClick, which reads and updates a per-list sort state and answers with the column and
 * direction to sort, or with nothing for lists that do not sort. One SortState is carried through
 * every click, so each step depends on the ones before it.
 */
#include "window/headerclicks.h"

#include <gtest/gtest.h>

using namespace quill;

namespace {

// One click and the sort it must produce, with nullopt where the list does not sort.
struct Click {
    ListKind kind;
    int column;
    std::optional<HeaderSort> expected;
};

} // namespace

TEST(HeaderClicks, ASecondClickReversesAndAnotherColumnKeepsTheDirection) {
    // The last planes click finds planes at column 0 ascending, untouched by the Logbook and
    // Statistics clicks, so it reverses it to descending.
    const Click clicks[] = {
        {ListKind::Planes, 1, HeaderSort{1, true}}, // the first click ascends
        {ListKind::Planes, 1, HeaderSort{1, false}},
        {ListKind::Planes, 0, HeaderSort{0, false}}, // another column: same direction
        {ListKind::Planes, 0, HeaderSort{0, true}},
        {ListKind::Airports, 2, HeaderSort{2, true}}, // each list has its own state
        {ListKind::Airports, 2, HeaderSort{2, false}},
        {ListKind::Logbook, 0, std::nullopt},
        {ListKind::Statistics, 1, std::nullopt},
        {ListKind::Planes, 0, HeaderSort{0, false}},
    };
    SortState state;
    for (const Click& click : clicks) {
        const std::optional<HeaderSort> sort = HeaderClick(state, click.kind, click.column);
        ASSERT_EQ(sort.has_value(), click.expected.has_value());
        if (sort) {
            EXPECT_EQ(sort->column, click.expected->column);
            EXPECT_EQ(sort->ascending, click.expected->ascending);
        }
    }
    EXPECT_EQ(state.planes.lastColumn, 0);
    EXPECT_FALSE(state.planes.ascending);
    EXPECT_EQ(state.airports.lastColumn, 2);
    EXPECT_FALSE(state.airports.ascending);
}

TEST(HeaderClicks, OnlyPlanesAndAirportsSort) {
    EXPECT_TRUE(IsSortableList(ListKind::Planes));
    EXPECT_TRUE(IsSortableList(ListKind::Airports));
    EXPECT_FALSE(IsSortableList(ListKind::Logbook));
    EXPECT_FALSE(IsSortableList(ListKind::Statistics));
}
