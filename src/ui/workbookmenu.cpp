#include "workbookmenu.h"

#include "messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quill {

std::optional<std::string> QtWorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    QFileDialog dialog(owner_);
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
    ShowMessageBox(owner_, message);
}

void QtWorkbookPlatform::BeginWaitCursor() {
    wait_.emplace();
}

void QtWorkbookPlatform::EndWaitCursor() {
    wait_.reset();
}

} // namespace quill
