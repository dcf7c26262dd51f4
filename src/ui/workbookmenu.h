#pragma once

#include "waitcursor.h"
#include "workbook/workbookcommand.h"

#include <optional>

class QWidget;

namespace quill {

// The workbook command's save dialog, message box and wait cursor, with Qt,
// owned by the main window.
class QtWorkbookPlatform : public WorkbookPlatform {
public:
    explicit QtWorkbookPlatform(QWidget* owner) : m_owner(owner) {}

    std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) override;
    void ShowMessage(const UserMessage& message) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* m_owner;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
