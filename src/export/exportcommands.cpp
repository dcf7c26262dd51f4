#include "exportcommands.h"

#include "alllistsexport.h"
#include "core/asciicase.h"
#include "core/pathtext.h"
#include "delimitedwriter.h"

#include <filesystem>

namespace quill {

std::string ExportFileKey(std::string_view exportName) {
    return "CSV" + std::string(exportName);
}

std::string ProposedFileName(std::string_view exportName) {
    return AsciiLower(exportName);
}

bool AskExportFile(std::string& path, std::string_view exportName, SettingsStore& settings,
                   ExportPlatform& platform) {
    const std::string proposedName = path;
    const std::string key = ExportFileKey(exportName);
    path = settings.GetProfileString(kMainSection, key, "");
    const std::optional<std::string> chosen = platform.AskSaveFile(proposedName, path);
    if (!chosen)
        return false;
    path = *chosen;
    settings.WriteProfileString(kMainSection, key, path);
    return true;
}

bool ChooseExportFolder(std::string& folder, SettingsStore& settings, ExportPlatform& platform) {
    folder = settings.GetProfileString(kMainSection, kExportPathKey, folder);
    const std::optional<std::string> chosen = platform.BrowseForFolder(folder);
    if (!chosen)
        return false;
    folder = *chosen;
    settings.WriteProfileString(kMainSection, kExportPathKey, folder);
    return true;
}

void ExportAllLists(const LogbookLists& lists, char separator, SettingsStore& settings,
                    ExportPlatform& platform) {
    std::string folder;
    if (!ChooseExportFolder(folder, settings, platform))
        return;
    // Another export into the folder (a second window, quillmere-cli) is
    // waited for; one that goes on for too long makes this one skip, as
    // silently as any other failure. An empty list is left alone, and a
    // file that fails is skipped: the window reports nothing.
    AllListsExport files(PathFromUtf8(folder), separator, false);
    if (files.Lock() == FolderLock::Outcome::Busy)
        return;
    files.Finish(lists);
}

void ShowExportMenu(LogbookLists& lists, ListKind clicked, SettingsStore& settings,
                    ExportPlatform& platform) {
    const int id = platform.TrackExportMenu();
    PlatformWaitCursor wait(platform);
    const std::string_view exportName = ExportName(clicked);
    std::string path = ProposedFileName(exportName);
    std::string text;
    const TextTable& list = lists.List(clicked);
    switch (id) {
    case kExportListComma:
    case kExportListSemicolon:
        if (AskExportFile(path, exportName, settings, platform)) {
            const std::filesystem::path file = PathFromUtf8(path);
            WriteDelimitedList(list, &file, &lists.logbook, nullptr,
                               id == kExportListComma ? ',' : ';');
        }
        break;
    case kExportAllComma:
    case kExportAllSemicolon:
        ExportAllLists(lists, id == kExportAllComma ? ',' : ';', settings, platform);
        break;
    case kCopyToClipboard:
        // An empty list writes nothing, and the clipboard then gets an empty text.
        WriteDelimitedList(list, nullptr, &lists.logbook, &text, ',');
        platform.CopyTextToClipboard(text);
        break;
    default:
        break;
    }
}

} // namespace quill
