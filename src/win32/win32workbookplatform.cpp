/*
 * Carries the workbook command's save dialog, message boxes and wait cursor to Win32 over
 * `owner_`, turning UTF-8 paths into file system paths and back.
 */
#include "win32workbookplatform.h"

#include "core/pathtext.h"
#include "messagebox.h"
#include "shelldialogs.h"

namespace quill {

std::optional<std::string> Win32WorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    const auto chosen = quill::AskWorkbookFile(owner_, PathFromUtf8(proposedPath));
    if (!chosen)
        return std::nullopt;
    return PathToUtf8(*chosen);
}

void Win32WorkbookPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(owner_, message);
}

void Win32WorkbookPlatform::BeginWaitCursor() {
    // Made here and dropped by EndWaitCursor, so the two calls bracket the long work.
    wait_.emplace();
}

void Win32WorkbookPlatform::EndWaitCursor() {
    wait_.reset();
}

} // namespace quill
