#include "win32reportplatform.h"

#include "core/pathtext.h"
#include "shelldialogs.h"

#include <shellapi.h>

namespace quill {

std::optional<std::string> Win32ReportPlatform::AskReportFile(const std::string& proposedPath) {
    const auto chosen = quill::AskReportFile(owner_, PathFromUtf8(proposedPath));
    if (!chosen)
        return std::nullopt;
    return PathToUtf8(*chosen);
}

void Win32ReportPlatform::OpenReport(const std::string& path) {
    ::ShellExecuteW(owner_, L"open", PathFromUtf8(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32ReportPlatform::BeginWaitCursor() {
    wait_.emplace();
}

void Win32ReportPlatform::EndWaitCursor() {
    wait_.reset();
}

} // namespace quill
