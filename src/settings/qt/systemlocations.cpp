/*
 * Fills a LocationEnvironment from Qt's standard locations, the process environment and the
 * account database. The documents and home folders come from Qt on every platform. Outside Windows
 * it also fills the Wine prefix ($WINEPREFIX, else ~/.wine), the user name, the X-Plane list
 * folder and the Steam roots. Apart from $WINEPREFIX and the user name, these are set only when a
 * home folder is known.
 */
#include "settings/logbooklocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace quill {

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const QString& path) {
    // An empty QString becomes an empty path, which LocationEnvironment reads as "none". Other
    // paths go through QFile::encodeName, Qt's encoding for file names.
    return path.isEmpty() ? fs::path() : fs::path(QFile::encodeName(path).toStdString());
}

fs::path EnvironmentPath(const char* name) {
    return ToPath(qEnvironmentVariable(name));
}

// Wine names the profile folder after $USER, falling back to the account name.
std::string CurrentUserName() {
    // The first variable that is set and not empty wins, in this order.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty())
            return name.toStdString();
    }
#ifndef _WIN32
    // getpwuid gives null for a uid that has no entry, and then the name stays empty.
    if (const passwd* account = getpwuid(getuid()); account && account->pw_name)
        return account->pw_name;
#endif
    return {};
}

} // namespace

LocationEnvironment LocationEnvironment::FromSystem() {
    LocationEnvironment environment;
    environment.documents =
        ToPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    environment.home = ToPath(QDir::homePath());
#ifndef _WIN32
    // On Windows the documents folder is the simulator's own; elsewhere it may run
    // under Wine or Proton.
    environment.winePrefix = EnvironmentPath("WINEPREFIX");
    // qEnvironmentVariable gives an empty string for an unset variable, so a $WINEPREFIX that is
    // set but empty also falls back to ~/.wine.
    if (environment.winePrefix.empty() && !environment.home.empty())
        environment.winePrefix = environment.home / ".wine";
    environment.userName = CurrentUserName();
    if (!environment.home.empty())
        environment.xplaneInstallLists = environment.home / ".x-plane";
    if (!environment.home.empty()) {
        const fs::path& home = environment.home;
        // Roots in search order: the native ~/.steam/steam, the data home's Steam, the default
        // data home's Steam when it differs, then Flatpak's. SteamLibraries drops roots that
        // resolve to the same folder.
        environment.steamRoots.push_back(home / ".steam" / "steam");
        fs::path dataHome = EnvironmentPath("XDG_DATA_HOME");
        if (dataHome.empty())
            dataHome = home / ".local" / "share";
        environment.steamRoots.push_back(dataHome / "Steam");
        // When $XDG_DATA_HOME points elsewhere, ~/.local/share/Steam is still searched; when it is
        // unset, that root was already added just above.
        if (dataHome != home / ".local" / "share")
            environment.steamRoots.push_back(home / ".local" / "share" / "Steam");
        environment.steamRoots.push_back(home / ".var" / "app" / "com.valvesoftware.Steam" /
                                         ".local" / "share" / "Steam");
    }
#endif
    return environment;
}

} // namespace quill
