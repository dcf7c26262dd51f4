#include "workbookmenu.h"

#include "asksavepath.h"
#include "messagebox.h"

namespace quill {

std::optional<std::string> QtWorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    return AskSavePath(m_owner, proposedPath, QStringLiteral("xlsx"),
                       QStringLiteral("Excel Workbook (*.xlsx)"));
}

void QtWorkbookPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(m_owner, message);
}

void QtWorkbookPlatform::BeginWaitCursor() {
    m_wait.emplace();
}

void QtWorkbookPlatform::EndWaitCursor() {
    m_wait.reset();
}

} // namespace quill
