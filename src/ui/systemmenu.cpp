/*
 * On Windows, appends a separator and a command item to a window's system menu and recognises that
 * command among native events; elsewhere both do nothing and never match. The id appended is the
 * one later compared.
 */
#include "systemmenu.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quill {

#ifdef Q_OS_WIN

void AppendToSystemMenu(QWidget& window, const QString& text, unsigned command) {
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (!menu || text.isEmpty())
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, command, reinterpret_cast<LPCWSTR>(text.utf16()));
}

bool IsSystemMenuCommand(const QByteArray& eventType, void* message, unsigned command) {
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Masking drops the low four bits the system keeps for itself, so a wParam of 0x0012 still
    // matches kAboutCommand.
    return msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == command;
}

#else

void AppendToSystemMenu(QWidget&, const QString&, unsigned) {}

bool IsSystemMenuCommand(const QByteArray&, void*, unsigned) {
    return false;
}

#endif

} // namespace quill
