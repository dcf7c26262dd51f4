#pragma once

#include "settingsstore.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

// The places on this machine where the simulator may keep its logbook. Every
// root is plain data so that a search can run against a throwaway home.
struct LocationEnvironment {
    std::filesystem::path documents; // the user's documents folder; empty: none known
    std::filesystem::path home;      // where the open-file dialog starts without a documents folder
    std::filesystem::path winePrefix;              // empty: no Wine prefix to look in
    std::string userName;                          // the Windows profile folder of the Wine prefix
    std::vector<std::filesystem::path> steamRoots; // Steam installations, in order
    // Where X-Plane lists its installations (x-plane_install_12.txt, ...):
    // ~/.x-plane on Linux, %LOCALAPPDATA% on Windows; empty: none.
    std::filesystem::path xplaneInstallLists;

    // Documents from the desktop's settings (XDG user dirs), $WINEPREFIX or
    // ~/.wine, the current user, and the native and Flatpak Steam installations.
    // Each platform's settings part defines it (settings/qt: with Qt).
    static LocationEnvironment FromSystem();
};

// Asks the user for the logbook, starting in `startFolder`; nothing when cancelled.
using AskLogbookPathFn =
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path& startFolder)>;

// The logbook to read: the remembered path, the documents folder (French folder
// name, then English), the Wine prefix, Flight Simulator X Steam Edition's Proton
// prefix in every Steam library, the pilot's logbook of every X-Plane
// installation, and last the user's choice. The path found is
// written to "LOGBOOK" before it is read; nothing is written when none is found.
std::optional<std::filesystem::path> LocateLogbook(SettingsStore& settings,
                                                   const LocationEnvironment& environment,
                                                   const AskLogbookPathFn& askLogbookPath);

// "Open Logbook": the open-file dialog of the search, started in the folder of
// the logbook shown (`current`, may be empty) when there is one, else where
// the search starts it. The chosen file is written to "LOGBOOK" before it is
// read; nothing is written when the dialog is cancelled or names no file.
std::optional<std::filesystem::path> ChooseLogbook(SettingsStore& settings,
                                                   const LocationEnvironment& environment,
                                                   const AskLogbookPathFn& askLogbookPath,
                                                   const std::filesystem::path& current);

// Writes the logbook's full path to "LOGBOOK": it comes first next time.
void RememberLogbook(SettingsStore& settings, const std::filesystem::path& path);

// The same search without asking and without writing. `searched`, when given,
// receives every place looked in: each candidate file, or the root of a Wine
// prefix or Steam installation that does not exist.
std::optional<std::filesystem::path>
FindLogbookWithoutDialog(SettingsStore& settings, const LocationEnvironment& environment,
                         std::vector<std::filesystem::path>* searched);

} // namespace quill
