/*
 * Keeps a list view's last column filling the room its other columns leave. The column's width at
 * the time StretchLastColumn is called becomes its own width. That width travels as the subclass
 * data. ApplyStretch recomputes the last column on a resize, on a change of item count, and on a
 * header notice about another column.
 */
#include "lastcolumnstretch.h"

#include "listviews.h"
#include "window/windowlayout.h"

#include <commctrl.h>

namespace quill {

namespace {

constexpr UINT_PTR kStretchSubclass = 2;

void ApplyStretch(HWND list, int ownWidth) {
    const int last = ColumnCount(list) - 1;
    if (last < 0)
        return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += ColumnWidth(list, column);
    RECT client{};
    ::GetClientRect(list, &client);
    const int width = StretchedLastColumnWidth(ownWidth, others, client.right);
    // The width is sent only when it differs, which avoids a needless resize and repaint.
    if (width != ColumnWidth(list, last))
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(last), MAKELPARAM(width, 0));
}

// A column other than the last one got another width.
bool OtherColumnResized(HWND list, const NMHDR& header) {
    if (header.hwndFrom != ListHeader(list))
        return false;
    switch (header.code) {
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA:
    case HDN_ITEMCHANGEDW:
    case HDN_ITEMCHANGEDA:
        // A notice about the last column itself is ignored, so the stretch's own width change does
        // not start another stretch.
        return reinterpret_cast<const NMHEADERW&>(header).iItem != ColumnCount(list) - 1;
    default:
        return false;
    }
}

LRESULT CALLBACK StretchSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR ownWidth) {
    switch (message) {
    case WM_SIZE:
    case LVM_SETITEMCOUNT: { // the vertical scroll bar may come or go
        // The default handling runs first, so the client width and scroll bars are current when
        // the stretch measures them.
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        ApplyStretch(list, static_cast<int>(ownWidth));
        return result;
    }
    case WM_NOTIFY: {
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        if (OtherColumnResized(list, *reinterpret_cast<const NMHDR*>(lParam)))
            ApplyStretch(list, static_cast<int>(ownWidth));
        return result;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, StretchSubclass, kStretchSubclass);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

} // namespace

void StretchLastColumn(HWND list) {
    const int last = ColumnCount(list) - 1;
    if (last < 0)
        return;
    // Read before any stretching, this is the width the column keeps when the list is not wider
    // than its columns.
    const int ownWidth = ColumnWidth(list, last);
    ::SetWindowSubclass(list, StretchSubclass, kStretchSubclass, static_cast<DWORD_PTR>(ownWidth));
    ApplyStretch(list, ownWidth);
}

} // namespace quill
