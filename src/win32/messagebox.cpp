/*
 * Shows a user message in a Windows message box, with its icon, text and title converted from
 * UTF-8.
 */
#include "messagebox.h"

#include "settings/win32/widetext.h"

namespace quill {

UINT MessageBoxStyle(const UserMessage& message) {
    // Every icon other than Information gets the warning icon.
    const UINT icon =
        message.icon == MessageIcon::Information ? MB_ICONINFORMATION : MB_ICONWARNING;
    return MB_OK | icon | MB_APPLMODAL;
}

void ShowMessageBox(HWND owner, const UserMessage& message) {
    ::MessageBoxW(owner, Utf8ToWide(message.text).c_str(), Utf8ToWide(kMessageTitle).c_str(),
                  MessageBoxStyle(message));
}

} // namespace quill
