#include "windowlayout.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

constexpr int kMargin = 10;
constexpr int kColumnWidth = 210;
constexpr int kGap = 10;
constexpr int kBoxHeight = 166;

} // namespace

int ScaleHorizontal(int pixels, DialogBaseUnits base) {
    // Example: a base.x of 8 scales 210 to MulDiv(210, 8, 6) = 280, while a base.x of 6 or less
    // returns 210 unchanged.
    return base.x > kDesignBaseUnits.x ? MulDiv(pixels, base.x, kDesignBaseUnits.x) : pixels;
}

int ScaleVertical(int pixels, DialogBaseUnits base) {
    return base.y > kDesignBaseUnits.y ? MulDiv(pixels, base.y, kDesignBaseUnits.y) : pixels;
}

Size FirstWindowSize(DialogBaseUnits base) {
    return DialogUnitsToPixels(kWindowTemplateUnits, base);
}

FrameMargins MarginsAtScale(FrameMargins margins, double devicePixelRatio) {
    // A ratio of 1.5 adds one pixel on each side; 1.0 or 2.0 keeps the margins as they are.
    if (devicePixelRatio == std::floor(devicePixelRatio))
        return margins;
    return {margins.left + 1, margins.top + 1, margins.right + 1, margins.bottom + 1};
}

WindowPlacement FirstWindowPlacement(Size client, FrameMargins margins, Rect available) {
    const int marginsWidth = margins.left + margins.right;
    const int marginsHeight = margins.top + margins.bottom;
    // Example: a client 1200 wide, margins of 8 and 8, and an available width of 1000 give a
    // client 984 wide and a frame 1000 wide.
    const Size fitted{std::max(0, std::min(client.width, available.width - marginsWidth)),
                      std::max(0, std::min(client.height, available.height - marginsHeight))};
    const Size frame{fitted.width + marginsWidth, fitted.height + marginsHeight};
    // A frame wider than the screen even with no client area keeps its
    // top-left corner, and so its title bar, on the screen.
    const int left = available.left + std::max(0, (available.width - frame.width) / 2);
    const int top = available.top + std::max(0, (available.height - frame.height) / 2);
    return {{left, top, frame.width, frame.height}, fitted};
}

Point CentredOnOwner(Rect owner, Size box, Rect workArea) {
    const auto place = [](int ownerStart, int ownerExtent, int extent, int areaStart,
                          int areaExtent) {
        const int centred = ownerStart + (ownerExtent - extent) / 2;
        // The centred start may lie outside the area; the max wins over the min, so a box larger
        // than the area starts at the area's start.
        return std::max(areaStart, std::min(centred, areaStart + areaExtent - extent));
    };
    return {place(owner.left, owner.width, box.width, workArea.left, workArea.width),
            place(owner.top, owner.height, box.height, workArea.top, workArea.height)};
}

ListRects ListGeometry(Size client, DialogBaseUnits base, int statisticsContentHeight) {
    const int marginX = ScaleHorizontal(kMargin, base);
    const int marginY = ScaleVertical(kMargin, base);
    const int gapX = ScaleHorizontal(kGap, base);
    const int gapY = ScaleVertical(kGap, base);
    const int columnWidth = ScaleHorizontal(kColumnWidth, base);
    const int boxHeight = ScaleVertical(kBoxHeight, base);
    // A statistics list taller than the design box pushes planes and airports down, and airports
    // takes whatever height remains.
    const int statisticsHeight = std::max(boxHeight, statisticsContentHeight);

    const int left = marginX;
    const int top = marginY;
    const int right = client.width - marginX;
    const int bottom = client.height - marginY;
    // Example at the design units with a 1000x600 client: logbook {10,10,760,580}, statistics
    // {780,10,210,166}, planes at top 186, and airports at top 362 with height 228.
    const int column = right - columnWidth;
    const int planesTop = top + statisticsHeight + gapY;
    const int airportsTop = planesTop + boxHeight + gapY;
    return {
        {left, top, column - gapX - left, bottom - top},
        {column, top, columnWidth, statisticsHeight},
        {column, planesTop, columnWidth, boxHeight},
        {column, airportsTop, columnWidth, bottom - airportsTop},
    };
}

int ColumnWidthForFont(int width, DialogBaseUnits base) {
    return ScaleHorizontal(width, base);
}

int StretchedLastColumnWidth(int ownWidth, int otherColumnsWidth, int visibleWidth) {
    // Example: own width 80, other columns 300 and visible width 500 give 200; a visible width of
    // 350 keeps 80.
    return std::max(ownWidth, visibleWidth - otherColumnsWidth);
}

} // namespace quill
