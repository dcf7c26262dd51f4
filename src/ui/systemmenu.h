#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace quill {

// The window-menu command that opens the About box. System-menu commands keep
// their low four bits clear for the system's own use.
inline constexpr unsigned kAboutCommand = 0x0010;
// The window-menu command that makes the flight report.
inline constexpr unsigned kReportCommand = 0x0020;

// Windows: a separator and the item at the end of the window's system menu.
// Elsewhere the window manager owns that menu and this does nothing.
void AppendToSystemMenu(QWidget& window, const QString& text, unsigned command);

// Windows: whether a native message is the system-menu command given.
bool IsSystemMenuCommand(const QByteArray& eventType, void* message, unsigned command);

} // namespace quill
