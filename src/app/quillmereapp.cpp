/*
 * Sets the names Qt uses to place the program's settings and to present it (organisation,
 * application name, version, desktop file name and icon), then builds the main window from the
 * user's logbook sources with the command-line logbook added, connects the About box and runs the
 * window modally. Nothing follows the window: InitInstance returns once it closes.
 */
#include "quillmereapp.h"

#include "aboutdlg.h"
#include "appicon.h"
#include "settings/qt/qtsettingsstore.h"
#include "ui/quillmeredlg.h"

#include "quillversion.h"

#include <QApplication>
#include <QFileInfo>

namespace quill {

namespace {

// A copy of the executable under another name keeps settings of its own.
QString ExecutableBaseName() {
    // completeBaseName drops only the last suffix, so "quillmere.exe" gives "quillmere"; an empty
    // name falls back to kWindowApplicationName.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QString::fromLatin1(kWindowApplicationName) : name;
}

} // namespace

bool CQuillmereApp::InitInstance(const std::optional<std::filesystem::path>& logbook) {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QCoreApplication::setApplicationName(ExecutableBaseName());
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelvane.Quillmere"));
    QApplication::setWindowIcon(QuillmereIcon());

    // The command-line logbook goes into `given`, next to the sources UserSources returns.
    CQuillmereDlg::LogbookSources sources = CQuillmereDlg::UserSources();
    sources.given = logbook;
    CQuillmereDlg window(std::move(sources));
    ConnectAboutBox(window);
    // exec blocks until the window closes.
    window.exec();
    return false;
}

} // namespace quill
