/*
 * Carries out the right-click export menu. ShowExportMenu shows the menu through ExportPlatform
 * and returns a chosen window command without running it. Any other choice runs through
 * RunExportCommand under a wait cursor, and the resulting message is shown only after the cursor
 * is gone. A per-list export asks for a file and an all-lists export asks for a folder; both
 * remember the choice in the main settings section, so the next dialog opens there. Failures come
 * back as a UserMessage rather than being shown where they occur.
 */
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
    // On entry, path holds the proposed name, so it is copied before being replaced by the
    // remembered path, which the dialog opens at. For exportName Logbook, the key is CSVLogbook
    // and the proposed name is logbook.
    const std::string proposedName = path;
    const std::string key = ExportFileKey(exportName);
    path = settings.GetProfileString(kMainSection, key, "");
    const std::optional<std::string> chosen = platform.AskSaveFile(proposedName, path);
    // On cancel, nothing is saved and path is left holding the remembered value.
    if (!chosen)
        return false;
    path = *chosen;
    settings.WriteProfileString(kMainSection, key, path);
    return true;
}

bool ChooseExportFolder(std::string& folder, SettingsStore& settings, ExportPlatform& platform) {
    // The incoming folder is the fallback when no folder has been remembered yet.
    folder = settings.GetProfileString(kMainSection, kExportPathKey, folder);
    const std::optional<std::string> chosen = platform.BrowseForFolder(folder);
    if (!chosen)
        return false;
    folder = *chosen;
    settings.WriteProfileString(kMainSection, kExportPathKey, folder);
    return true;
}

std::optional<UserMessage> ExportAllLists(const LogbookLists& lists, char separator,
                                          SettingsStore& settings, ExportPlatform& platform) {
    // Checked before any dialog, so nothing is asked when no logbook is shown.
    if (lists.logbook.Empty())
        return NoLogbookShown();
    std::string folder;
    if (!ChooseExportFolder(folder, settings, platform))
        return std::nullopt;
    // Another export into the folder (a second window, quillmere-cli) is
    // waited for; one that goes on for too long makes this one give up.
    AllListsExport files(PathFromUtf8(folder), separator);
    // The lock is taken before anything is written; a failure reports the path the lock returned.
    if (Result locked = files.Lock(); !locked)
        return FolderBusy(locked.GetFailure().path);
    if (Result written = files.Finish(lists); !written)
        return CouldNotWrite(written.GetFailure());
    return std::nullopt;
}

namespace {

// The list written to a file the save dialog asks for.
std::optional<UserMessage> ExportList(const LogbookLists& lists, ListKind kind, char separator,
                                      SettingsStore& settings, ExportPlatform& platform) {
    std::string path = ProposedFileName(ExportName(kind));
    if (!AskExportFile(path, ExportName(kind), settings, platform))
        return std::nullopt;
    const TextTable& list = lists.List(kind);
    // The empty check comes after the save dialog, so the pilot chooses a file, then is told the
    // list is empty and nothing is written.
    if (list.Empty())
        return ListIsEmpty();
    const std::filesystem::path file = PathFromUtf8(path);
    if (Result written = WriteDelimitedList(list, &file, LastRowOf(kind), nullptr, separator);
        !written)
        return CouldNotWrite(FailureOf(file, written.GetFailure()));
    return std::nullopt;
}

std::optional<UserMessage> RunExportCommand(int id, LogbookLists& lists, ListKind clicked,
                                            SettingsStore& settings, ExportPlatform& platform) {
    switch (id) {
    case kExportListComma:
    case kExportListSemicolon:
        return ExportList(lists, clicked, id == kExportListComma ? ',' : ';', settings, platform);
    case kExportAllComma:
    case kExportAllSemicolon:
        return ExportAllLists(lists, id == kExportAllComma ? ',' : ';', settings, platform);
    case kCopyToClipboard: {
        // An empty list writes nothing, and the clipboard then gets an empty text.
        std::string text;
        (void)WriteDelimitedList(lists.List(clicked), nullptr, LastRowOf(clicked), &text, ',');
        // The Result is ignored: with no file, the text is the only output.
        platform.CopyTextToClipboard(text, lists.List(clicked).Encoding());
        return std::nullopt;
    }
    default:
        // kMenuDismissed and any unknown id do nothing.
        return std::nullopt;
    }
}

} // namespace

int ShowExportMenu(LogbookLists& lists, ListKind clicked, SettingsStore& settings,
                   ExportPlatform& platform, std::span<const WindowMenuEntry> windowCommands) {
    const int id = platform.TrackExportMenu(windowCommands);
    for (const WindowMenuEntry& command : windowCommands)
        if (id == command.id)
            return command.enabled ? id : kMenuDismissed;
    std::optional<UserMessage> message;
    {
        // The scope ends the wait cursor before any message is shown.
        PlatformWaitCursor wait(platform);
        message = RunExportCommand(id, lists, clicked, settings, platform);
    }
    if (message)
        platform.ShowMessage(*message);
    return kMenuDismissed;
}

} // namespace quill
