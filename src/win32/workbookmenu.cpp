#include "workbookmenu.h"

#include "core/pathtext.h"
#include "messagebox.h"
#include "shelldialogs.h"

namespace quill {

std::optional<std::string> Win32WorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    const auto chosen = quill::AskWorkbookFile(m_owner, PathFromUtf8(proposedPath));
    if (!chosen)
        return std::nullopt;
    return PathToUtf8(*chosen);
}

void Win32WorkbookPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(m_owner, message);
}

void Win32WorkbookPlatform::BeginWaitCursor() {
    m_wait.emplace();
}

void Win32WorkbookPlatform::EndWaitCursor() {
    m_wait.reset();
}

} // namespace quill
