/*
 * Implements the export commands' platform with Qt: a popup menu of the export entries followed by
 * the window's own commands, a save dialog offering every save file type, a folder picker and the
 * clipboard. Paths go to and from the settings as std::string in native separators, and the save
 * dialog starts in the folder of the last file remembered. Each dialog holds a WaitCursorPause
 * while it runs, so the command's wait cursor steps aside while the user chooses.
 */
#include "exportmenu.h"

#include "export/savefiletypes.h"
#include "texttablemodel.h"
#include "waitcursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace quill {

namespace {

QString FromSettingsText(const std::string& text) {
    return QString::fromStdString(text);
}

// Paths come back in the platform's separators, so on Windows "C:/Logs/a.csv" becomes
// "C:\Logs\a.csv".
std::string ToSettingsText(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// The remembered value is the last file chosen; the dialog opens in its folder.
QString FolderOf(const QString& remembered) {
    // An empty remembered value leaves the dialog in its own starting folder.
    if (remembered.isEmpty())
        return {};
    const QFileInfo info(remembered);
    // A remembered folder opens itself; a remembered file, or a path that no longer exists, opens
    // its parent, so ".../Logs/a.csv" gives ".../Logs".
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// A name typed without an extension gets the extension of the file type
// chosen, as native save dialogs do; the overwrite question then asks about
// the file that will be written.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        // This runs when the user confirms, so the suffix follows the filter selected at that
        // moment rather than the first type's suffix set before exec.
        const std::string_view extension = ExtensionOfFileType(selectedNameFilter().toStdString());
        setDefaultSuffix(
            QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size())));
        QFileDialog::accept();
    }
};

} // namespace

int QtExportPlatform::TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) {
    QMenu menu(Owner());
    for (const ExportMenuEntry& entry : kExportMenuEntries) {
        // In the entry table an id of 0 marks a separator, not a command.
        if (entry.id == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromLatin1(entry.text))->setData(entry.id);
    }
    // The window's commands are set apart by a separator only when there are any.
    if (!windowCommands.empty())
        menu.addSeparator();
    for (const WindowMenuEntry& command : windowCommands) {
        QAction* action = menu.addAction(QString::fromLatin1(command.text));
        action->setData(command.id);
        action->setEnabled(command.enabled);
    }
    // exec blocks until an action is chosen or the menu is dismissed; each action's data carries
    // its command id.
    const QAction* chosen = menu.exec(m_menuPosition ? m_menuPosition() : QCursor::pos());
    // A dismissed menu yields no action, which maps to kMenuDismissed rather than to an id.
    return chosen ? chosen->data().toInt() : kMenuDismissed;
}

std::optional<std::string> QtExportPlatform::AskSaveFile(const std::string& proposedName,
                                                         const std::string& initialDirectory) {
    WaitCursorPause pause;
    SaveFileDialog dialog(Owner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const SaveFileType& type : kSaveFileTypes)
        filters.append(QString::fromLatin1(type.filter));
    dialog.setNameFilters(filters);
    // The first type's extension applies only until accept() replaces it with the extension of the
    // filter chosen.
    dialog.setDefaultSuffix(QString::fromLatin1(kSaveFileTypes[0].extension));
    const QString folder = FolderOf(FromSettingsText(initialDirectory));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToSettingsText(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtExportPlatform::BrowseForFolder(const std::string& startFolder) {
    WaitCursorPause pause;
    QFileDialog dialog(Owner(), QString::fromLatin1(kExportFolderTitle));
    dialog.setFileMode(QFileDialog::Directory);
    // Qt's own dialog, whose new-folder button can be left out.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Qt's widget dialog names its new-folder button this way; if no child has that name, the loop
    // hides nothing.
    for (QAbstractButton* button :
         dialog.findChildren<QAbstractButton*>(QStringLiteral("newFolderButton")))
        button->hide();
    if (!startFolder.empty())
        dialog.setDirectory(FromSettingsText(startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // A selected path that is not an existing directory on disk yields nothing.
    if (!QFileInfo(chosen).isDir())
        return std::nullopt; // not a folder of the file system
    return ToSettingsText(chosen);
}

void QtExportPlatform::CopyTextToClipboard(std::string_view text, TextEncoding encoding) {
    // The text arrives in the table's encoding and is decoded to a QString before it reaches the
    // clipboard.
    QApplication::clipboard()->setText(DecodeCellText(text, encoding));
}

} // namespace quill
