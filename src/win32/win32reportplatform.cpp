/*
 * Carries the flight report command's calls to Win32 over `owner_`: the save dialog, opening the
 * written report with the shell, message boxes and a wait cursor. Paths cross between UTF-8 text
 * and file system paths.
 */
#include "win32reportplatform.h"

#include "core/pathtext.h"
#include "export/windowsfile.h"
#include "messagebox.h"
#include "shelldialogs.h"

#include <shellapi.h>

namespace quill {

std::optional<std::string> Win32ReportPlatform::AskReportFile(const std::string& proposedPath) {
    const auto chosen = quill::AskReportFile(owner_, PathFromUtf8(proposedPath));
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
    run.hwnd = owner_;
    run.lpVerb = L"open";
    run.lpFile = file.c_str();
    run.nShow = SW_SHOWNORMAL;
    // The shell runs the "open" verb on the file, and the launch finishes before the call returns.
    // Failure gives Failed with the path and the system's error text.
    if (::ShellExecuteExW(&run))
        return {};
    return Failed(PathFromUtf8(path), WindowsErrorText(::GetLastError()));
}

void Win32ReportPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(owner_, message);
}

void Win32ReportPlatform::BeginWaitCursor() {
    // Pairs with EndWaitCursor: what is made here stays in `wait_` until that call drops it.
    wait_.emplace();
}

void Win32ReportPlatform::EndWaitCursor() {
    wait_.reset();
}

} // namespace quill
