/*
 * Connects the flight report's save dialog and the opening of the written report to the shell.
 * Paths arrive as UTF-8 text, become file system paths on the way in and turn back into UTF-8 on
 * the way out.
 */
#include "reportmenu.h"

#include "core/pathtext.h"
#include "export/windowsfile.h"
#include "shelldialogs.h"

#include <shellapi.h>

namespace quill {

std::optional<std::string> Win32ReportPlatform::AskReportFile(const std::string& proposedPath) {
    // A cancelled dialog gives nothing; a chosen path goes back as UTF-8.
    const auto chosen = quill::AskReportFile(Owner(), PathFromUtf8(proposedPath));
    if (!chosen)
        return std::nullopt;
    return PathToUtf8(*chosen);
}

Result Win32ReportPlatform::OpenReport(const std::string& path) {
    const std::wstring file = PathFromUtf8(path).wstring();
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    // The failure is told in the program's own box, not the shell's.
    run.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    run.hwnd = Owner();
    run.lpVerb = L"open";
    run.lpFile = file.c_str();
    run.nShow = SW_SHOWNORMAL;
    // Success is an empty Result. A failure gives Failed with the path and the system's text for
    // GetLastError.
    if (::ShellExecuteExW(&run))
        return {};
    return Failed(PathFromUtf8(path), WindowsErrorText(::GetLastError()));
}

} // namespace quill
