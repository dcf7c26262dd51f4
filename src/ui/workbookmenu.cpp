#include "workbookmenu.h"

#include "messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quill {

std::optional<std::string> QtWorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    QFileDialog dialog(m_owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilter(QStringLiteral("Excel Workbook (*.xlsx)"));
    const QFileInfo proposed(QString::fromStdString(proposedPath));
    if (proposed.path() != QStringLiteral("."))
        dialog.setDirectory(proposed.path());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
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
