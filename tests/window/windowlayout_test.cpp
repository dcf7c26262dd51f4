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

TEST(WindowLayout, TheFrameStartsCentredOnTheScreenAndShrinksToFit) {
    struct Case {
        const char* name;
        Size client;
        FrameMargins margins;
        Rect available;
        WindowPlacement expected;
    };
    const FrameMargins openbox{1, 23, 1, 5};
    const Case cases[] = {
        // The frame, not the client area, is centred.
        {"1920x1080",
         {1107, 658},
         openbox,
         {0, 0, 1920, 1080},
         {{405, 197, 1109, 686}, {1107, 658}}},
        // Too high for a 1366x768 screen with a panel: the client area gives
        // way, and the title bar stays on the screen.
        {"1366x768 panel",
         {1107, 780},
         openbox,
         {0, 0, 1366, 740},
         {{128, 0, 1109, 740}, {1107, 712}}},
        {"offset screen",
         {400, 300},
         {},
         {1920, 24, 1280, 1000},
         {{2360, 374, 400, 300}, {400, 300}}},
        {"too wide",
         {2000, 300},
         {8, 30, 8, 8},
         {0, 0, 1024, 768},
         {{0, 215, 1024, 338}, {1008, 300}}},
        // A frame larger than the screen keeps its corner on it.
        {"no room", {100, 100}, {8, 30, 8, 8}, {0, 0, 10, 10}, {{0, 0, 16, 38}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement placement = FirstWindowPlacement(c.client, c.margins, c.available);
        EXPECT_EQ(placement.frame, c.expected.frame);
        EXPECT_EQ(placement.client, c.expected.client);
    }
    EXPECT_EQ(FirstWindowSize({6, 13}), (Size{1107, 658}));
}

TEST(WindowLayout, AFractionalScaleCountsAPixelMoreOfFrameOnEverySide) {
    const FrameMargins openbox{1, 15, 1, 3};
    const struct {
        double ratio;
        FrameMargins expected;
    } cases[] = {{1.0, openbox}, {2.0, openbox}, {1.5, {2, 16, 2, 4}}, {1.25, {2, 16, 2, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const FrameMargins margins = MarginsAtScale(openbox, c.ratio);
        EXPECT_EQ(margins.left, c.expected.left);
        EXPECT_EQ(margins.top, c.expected.top);
        EXPECT_EQ(margins.right, c.expected.right);
        EXPECT_EQ(margins.bottom, c.expected.bottom);
    }
    // 1024x768 at 1.5 is 683x512 logical pixels: the frame leaves a pixel each side.
    const WindowPlacement placement =
        FirstWindowPlacement({1107, 658}, MarginsAtScale(openbox, 1.5), {0, 0, 683, 512});
    EXPECT_EQ(placement.frame, (Rect{0, 0, 683, 512}));
    EXPECT_EQ(placement.client, (Size{679, 492}));
}

TEST(WindowLayout, AnOwnedBoxOpensCentredOnItsOwnerInsideTheWorkArea) {
    struct Case {
        const char* name;
        Rect owner;
        Size box;
        Point expected;
    };
    const Rect work{0, 0, 1920, 1040};
    const Case cases[] = {
        {"centred", {405, 197, 1109, 686}, {355, 108}, {782, 486}},
        // Odd differences round toward the owner's top-left corner.
        {"odd", {0, 0, 101, 51}, {10, 10}, {45, 20}},
        {"owner past the right and bottom", {1800, 1000, 400, 300}, {200, 100}, {1720, 940}},
        {"owner past the left and top", {-300, -200, 400, 300}, {200, 100}, {0, 0}},
        // Larger than the work area: its title bar stays on it.
        {"box too large", {0, 0, 100, 100}, {2000, 1100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredOnOwner(c.owner, c.box, work), c.expected);
    }
    // A work area that does not start at the origin (a second screen, a panel).
    EXPECT_EQ(CentredOnOwner({1920, 0, 100, 100}, {200, 200}, {1920, 30, 1280, 990}),
              (Point{1920, 30}));
}

TEST(WindowLayout, LayoutPixelsScaleWithTheFontAndTheStatisticsShowTheirRows) {
    // Dialog base units 9 x 19 (a font half as large again): horizontal
    // pixels times 9/6, vertical ones times 19/13, rounded.
    const DialogBaseUnits large{9, 19};
    EXPECT_EQ(ScaleHorizontal(210, large), 315);
    EXPECT_EQ(ScaleVertical(166, large), 243);
    EXPECT_EQ(ScaleHorizontal(210, {5, 11}), 210); // a smaller font keeps the design
    EXPECT_EQ(ScaleVertical(166, {5, 11}), 166);

    struct Case {
        const char* name;
        DialogBaseUnits base;
        int statisticsContent;
        ListRects expected;
    };
    const Case cases[] = {
        {"design font",
         {6, 13},
         150,
         {{10, 10, 760, 580}, {780, 10, 210, 166}, {780, 186, 210, 166}, {780, 362, 210, 228}}},
        // Ten rows and a header need 200 pixels: the lists below move down.
        {"tall rows",
         {6, 13},
         200,
         {{10, 10, 760, 580}, {780, 10, 210, 200}, {780, 220, 210, 166}, {780, 396, 210, 194}}},
        // Margins 15 x 15, column 315, lists 243, gaps 15.
        {"large font",
         large,
         0,
         {{15, 15, 640, 570}, {670, 15, 315, 243}, {670, 273, 315, 243}, {670, 531, 315, 54}}},
        {"large font, tall rows",
         large,
         300,
         {{15, 15, 640, 570}, {670, 15, 315, 300}, {670, 330, 315, 243}, {670, 588, 315, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListRects rects = ListGeometry({1000, 600}, c.base, c.statisticsContent);
        EXPECT_EQ(rects.logbook, c.expected.logbook);
        EXPECT_EQ(rects.statistics, c.expected.statistics);
        EXPECT_EQ(rects.planes, c.expected.planes);
        EXPECT_EQ(rects.airports, c.expected.airports);
    }
}

TEST(WindowLayout, TheLastColumnStretchesToTheListsEdgeButNeverShrinks) {
    EXPECT_EQ(StretchedLastColumnWidth(150, 900, 1400), 500);
    EXPECT_EQ(StretchedLastColumnWidth(150, 900, 1050), 150);
    EXPECT_EQ(StretchedLastColumnWidth(150, 900, 800), 150);
}

TEST(WindowLayout, ColumnsWidenOnlyForAWiderFont) {
    EXPECT_EQ(ColumnWidthForFont(70, {6, 13}), 70);
    EXPECT_EQ(ColumnWidthForFont(70, {5, 13}), 70);
    EXPECT_EQ(ColumnWidthForFont(70, {8, 16}), 93);
}
