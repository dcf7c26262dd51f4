/*
 * Shows the About box as a modal dialog from its resource template and centres it over its owner,
 * passing the owner's monitor work area as the bounds. DoModal blocks until DialogProc ends the
 * dialog on OK or Cancel.
 */
#include "aboutdlg.h"

#include "resource.h"
#include "window/windowlayout.h"

namespace quill {

namespace {

// As a framework's modal dialog opens: over the middle of its owner, inside
// the owner's screen. The dialog manager alone puts it at the owner's corner.
void CentreOnOwner(HWND box) {
    HWND owner = ::GetWindow(box, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT ownerFrame{}, boxFrame{};
    // If any lookup fails, or the dialog has no owner, it keeps the position the dialog manager
    // chose.
    if (!owner || !::GetWindowRect(owner, &ownerFrame) || !::GetWindowRect(box, &boxFrame) ||
        !::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const Point at =
        CentredOnOwner({ownerFrame.left, ownerFrame.top, ownerFrame.right - ownerFrame.left,
                        ownerFrame.bottom - ownerFrame.top},
                       {boxFrame.right - boxFrame.left, boxFrame.bottom - boxFrame.top},
                       {work.left, work.top, work.right - work.left, work.bottom - work.top});
    ::SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void CAboutDlg::DoModal(HINSTANCE instance, HWND owner) {
    ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, DialogProc, 0);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CentreOnOwner(window);
        // Returning TRUE lets the dialog manager set the default focus.
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(window, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace quill
