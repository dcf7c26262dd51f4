#include "reportmenu.h"

#include "core/pathtext.h"
#include "messagebox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace quill {

std::optional<std::string> QtReportPlatform::AskReportFile(const std::string& proposedPath) {
    QFileDialog dialog(m_owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("html"));
    dialog.setNameFilter(QStringLiteral("HTML file (*.html)"));
    const QFileInfo proposed(QString::fromStdString(proposedPath));
    if (proposed.path() != QStringLiteral("."))
        dialog.setDirectory(proposed.path());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

Result QtReportPlatform::OpenReport(const std::string& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        return {};
    // The desktop says no more than that.
    return Failed(PathFromUtf8(path), "No program for web pages could be started");
}

void QtReportPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(m_owner, message);
}

void QtReportPlatform::BeginWaitCursor() {
    m_wait.emplace();
}

void QtReportPlatform::EndWaitCursor() {
    m_wait.reset();
}

} // namespace quill
