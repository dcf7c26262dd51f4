#pragma once

#include "report/reportcommand.h"

#include "settings/win32/windowsheaders.h"
#include "waitcursor.h"

#include <optional>

namespace quill {

// The flight report's save dialog, browser and wait cursor with the Win32
// API, owned by the main window.
class Win32ReportPlatform : public ReportPlatform {
public:
    explicit Win32ReportPlatform(HWND owner) : m_owner(owner) {}

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override;
    // The report in the program the shell opens .html files with.
    Result OpenReport(const std::string& path) override;
    void ShowMessage(const UserMessage& message) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    HWND m_owner;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
