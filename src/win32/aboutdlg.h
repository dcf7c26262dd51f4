#pragma once

#include "settings/win32/windowsheaders.h"

namespace quill {

// The About box, dialog template 100: the icon, the product, its copyright
// and contact lines, and OK. Modal to its owner; OK, Esc and the close box
// end it.
class CAboutDlg {
public:
    static void DoModal(HINSTANCE instance, HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace quill
