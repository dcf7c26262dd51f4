/*
 * Runs a modal save dialog seeded with a proposed path and returns the chosen file in native
 * separators, or nothing when cancelled or empty.
 */
#include "asksavepath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quill {

std::optional<std::string> AskSavePath(QWidget* owner, const std::string& proposedPath,
                                       const QString& suffix, const QString& filter) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(filter);
    const QFileInfo proposed(QString::fromStdString(proposedPath));
    // A bare name has the path ".", meaning no folder was proposed: "report.html" only preselects
    // the name, while "C:/Logs/report.html" also opens in C:/Logs.
    if (proposed.path() != QStringLiteral("."))
        dialog.setDirectory(proposed.path());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace quill
