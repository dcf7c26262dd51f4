#pragma once

#include "workbook/workbookcommand.h"

#include "settings/win32/windowsheaders.h"
#include "waitcursor.h"

#include <optional>

namespace quill {

// The workbook command's save dialog, message box and wait cursor with the
// Win32 API, owned by the main window.
class Win32WorkbookPlatform : public WorkbookPlatform {
public:
    explicit Win32WorkbookPlatform(HWND owner) : m_owner(owner) {}

    std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) override;
    void ShowMessage(const UserMessage& message) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    HWND m_owner;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
