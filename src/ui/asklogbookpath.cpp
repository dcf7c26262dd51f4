/*
 * Shows a modal open-file dialog over the parent and turns the one existing file the user picks
 * into a filesystem path, or gives nothing when the dialog is cancelled or hands back no name.
 */
#include "asklogbookpath.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace quill {

std::optional<std::filesystem::path> AskLogbookPath(QWidget* parent,
                                                    const std::filesystem::path& startFolder) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("FSX Logbook (*.bin)"),
                           QStringLiteral("X-Plane logbooks (*.txt)"),
                           QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("bin"));
    // The folder goes through Qt's local file-name decoding, so a name outside ASCII reaches the
    // dialog as the same folder.
    dialog.setDirectory(QFile::decodeName(startFolder.string().c_str()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no name, or an empty one, counts as no choice rather than an empty
    // path.
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    // encodeName reverses the decoding above, giving the bytes the file system uses for the name.
    return std::filesystem::path(QFile::encodeName(files.first()).toStdString());
}

} // namespace quill
