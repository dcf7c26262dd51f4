#include "windowlayout.h"

#include <algorithm>

namespace quill {

namespace {

constexpr int kMargin = 10;
constexpr int kColumnWidth = 210;
constexpr int kColumnGap = 10;
constexpr int kBoxHeight = 166;
constexpr int kBoxStep = kBoxHeight + 10;

constexpr Size kFrameAllowance{16, 48};
constexpr int kDesignedBaseUnitX = 6;

} // namespace

Size FirstWindowSize(DialogBaseUnits base, Size available) {
    const Size size = DialogUnitsToPixels(kWindowTemplateUnits, base);
    return {std::min(size.width, available.width - kFrameAllowance.width),
            std::min(size.height, available.height - kFrameAllowance.height)};
}

ListRects ListGeometry(Size client) {
    const int left = kMargin;
    const int top = kMargin;
    const int right = client.width - kMargin;
    const int bottom = client.height - kMargin;
    const int column = right - kColumnWidth;
    return {
        {left, top, column - kColumnGap - left, bottom - top},
        {column, top, kColumnWidth, kBoxHeight},
        {column, top + kBoxStep, kColumnWidth, kBoxHeight},
        {column, top + 2 * kBoxStep, kColumnWidth, bottom - (top + 2 * kBoxStep)},
    };
}

int ColumnWidthForFont(int width, DialogBaseUnits base) {
    return base.x > kDesignedBaseUnitX ? MulDiv(width, base.x, kDesignedBaseUnitX) : width;
}

} // namespace quill
