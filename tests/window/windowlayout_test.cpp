#include "window/windowlayout.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(WindowLayout, ListsFillTheClientAreaWithoutClamping) {
    struct Case {
        Size client;
        ListRects expected;
    };
    const Case cases[] = {
        {{1000, 600},
         {{10, 10, 760, 580}, {780, 10, 210, 166}, {780, 186, 210, 166}, {780, 362, 210, 228}}},
        {{240, 372},
         {{10, 10, 0, 352}, {20, 10, 210, 166}, {20, 186, 210, 166}, {20, 362, 210, 0}}},
        // Minimised on Windows: an empty client area gives negative extents.
        {{0, 0},
         {{10, 10, -240, -20},
          {-220, 10, 210, 166},
          {-220, 186, 210, 166},
          {-220, 362, 210, -372}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.width);
        const ListRects rects = ListGeometry(c.client);
        EXPECT_EQ(rects.logbook, c.expected.logbook);
        EXPECT_EQ(rects.statistics, c.expected.statistics);
        EXPECT_EQ(rects.planes, c.expected.planes);
        EXPECT_EQ(rects.airports, c.expected.airports);
    }
}

TEST(WindowLayout, DialogUnitsScaleAsWindowsMapsATemplate) {
    EXPECT_EQ(MulDiv(7, 3, 2), 11); // 10.5 rounds away from zero
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    // "A..Za..z" 312 pixels wide: 12 on average, 6 per base unit.
    const DialogBaseUnits base = DialogBaseUnitsFrom(312, 13);
    EXPECT_EQ(base.x, 6);
    EXPECT_EQ(base.y, 13);
    EXPECT_EQ(DialogUnitsToPixels(Size{738, 405}, base), (Size{1107, 658}));
    // Edges are mapped, so the extent follows from the rounded edges.
    EXPECT_EQ(DialogUnitsToPixels(Rect{1, 0, 1, 8}, {6, 8}), (Rect{2, 0, 1, 8}));
}

TEST(WindowLayout, FirstSizeIsTheTemplateWithinTheScreen) {
    const DialogBaseUnits base{6, 13};
    EXPECT_EQ(FirstWindowSize(base, {1920, 1080}), (Size{1107, 658}));
    EXPECT_EQ(FirstWindowSize(base, {1024, 600}), (Size{1008, 552}));
}

TEST(WindowLayout, ColumnsWidenOnlyForAWiderFont) {
    EXPECT_EQ(ColumnWidthForFont(70, {6, 13}), 70);
    EXPECT_EQ(ColumnWidthForFont(70, {5, 13}), 70);
    EXPECT_EQ(ColumnWidthForFont(70, {8, 16}), 93);
}
