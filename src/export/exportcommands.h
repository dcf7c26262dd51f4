#pragma once

#include "core/logbooklists.h"
#include "export/usermessage.h"
#include "export/waitcursor.h"
#include "settings/settingsstore.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

// What the export commands return from the right-click menu.
enum ExportMenuId : int {
    kMenuDismissed = 0,
    kExportListComma = 1000,
    kCopyToClipboard = 1001,
    kExportListSemicolon = 1002,
    kExportAllComma = 1004,
    kExportAllSemicolon = 1005,
};

// The entries of the right-click menu, top to bottom; id 0 is a separator.
struct ExportMenuEntry {
    int id;
    const char* text;
};
inline constexpr ExportMenuEntry kExportMenuEntries[] = {
    {kExportListComma, "Export list to CSV file..."},
    {kExportListSemicolon, "Export list to CSV file using ';'..."},
    {0, nullptr},
    {kExportAllComma, "Export All to CSV file..."},
    {kExportAllSemicolon, "Export All to CSV file using ';'..."},
    {0, nullptr},
    {kCopyToClipboard, "Copy to clipboard"},
};

// A command of the window's own that every list's menu offers after its
// export entries and a separator. Its id is the window's command number,
// never one of the export ids.
struct WindowMenuEntry {
    int id;
    const char* text;
    bool enabled;
};

// The title of the folder chooser of the export of all lists.
inline constexpr char kExportFolderTitle[] = "Select export folder";

// The operations that wait on a person. The window provides them with its
// toolkit; tests answer them with scripted choices.
class ExportPlatform : public WaitCursorPlatform, public MessagePlatform {
public:
    virtual ~ExportPlatform() = default;
    // Shows the seven export entries and, after a separator, the window's
    // commands (none: no separator either) at the mouse; returns the chosen
    // id, or 0. The menu has closed when it returns.
    virtual int TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) = 0;
    // The save dialog: proposes proposedName (suffix "csv"), opens at
    // initialDirectory, asks before overwriting. The chosen full path or nothing.
    virtual std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                                   const std::string& initialDirectory) = 0;
    // The modal "Select export folder" chooser. The chosen folder or nothing.
    virtual std::optional<std::string> BrowseForFolder(const std::string& startFolder) = 0;
    // Puts a list's text, in the list's encoding, on the clipboard as plain text.
    virtual void CopyTextToClipboard(std::string_view text, TextEncoding encoding) = 0;
};

// "CSV" followed by the export name: the key of a list's last export file.
std::string ExportFileKey(std::string_view exportName);
// The name the save dialog proposes: the export name in lower case.
std::string ProposedFileName(std::string_view exportName);

// A right-click on a list: shows the menu and carries out the chosen export
// entry. When it did not do what was asked (a file not written, a busy
// folder, an empty list) it says so, once the wait cursor is gone. A window
// command chosen is returned, not carried out: the window runs it once the
// menu is gone, since opening a logbook replaces the lists the menu was
// opened on. 0 for anything else.
int ShowExportMenu(LogbookLists& lists, ListKind clicked, SettingsStore& settings,
                   ExportPlatform& platform, std::span<const WindowMenuEntry> windowCommands = {});
// The save dialog of a per-list export; path holds the proposed name on entry
// and the chosen full path, already remembered, on success.
bool AskExportFile(std::string& path, std::string_view exportName, SettingsStore& settings,
                   ExportPlatform& platform);
// The folder chooser, starting at the remembered export folder, which it
// replaces with the chosen one.
bool ChooseExportFolder(std::string& folder, SettingsStore& settings, ExportPlatform& platform);
// Writes logbook.csv, stats.csv, planes.csv and airports.csv into a chosen
// folder, all four or none (see AllListsExport); an empty list as its title
// line, so the folder holds one logbook's set. Without a logbook read (the
// logbook list has not even its totals row) nothing is asked or written.
// What to tell the pilot, if anything.
std::optional<UserMessage> ExportAllLists(const LogbookLists& lists, char separator,
                                          SettingsStore& settings, ExportPlatform& platform);

} // namespace quill
