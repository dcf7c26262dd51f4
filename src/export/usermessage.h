#pragma once

#include "core/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// What a window tells the pilot when a command they asked for did not do
// what they asked: one box titled kMessageTitle, with an icon and one OK
// button. A cancelled dialog, the search for the logbook, settings writes and
// reloads say nothing.
inline constexpr char kMessageTitle[] = "Quillmere";

enum class MessageIcon { Warning, Information };

struct UserMessage {
    MessageIcon icon = MessageIcon::Warning;
    std::string text;

    friend bool operator==(const UserMessage&, const UserMessage&) = default;
};

// The failure of writing the file at path, as its message tells it: about
// path, the reason alone; about another path (the logbook the file was to
// be made from), "PATH: REASON" of that one as the reason.
Failure FailureOf(const std::filesystem::path& path, const Failure& failure);

// "Could not write PATH:" and the reason on the next line.
UserMessage CouldNotWrite(const Failure& failure);
// Another export into the folder went on for too long.
UserMessage FolderBusy(const std::filesystem::path& folder);
// A per-list export of an empty list writes no file.
UserMessage ListIsEmpty();
// An export of all lists while no logbook is shown writes no file.
UserMessage NoLogbookShown();
// A window command stopped by what its work threw (memory running out):
// "Could not carry out the command:" and the reason on the next line.
UserMessage CommandStopped(std::string_view reason);
// The report is written but could not be shown.
UserMessage BrowserNotStarted(const std::filesystem::path& report, std::string_view reason);

// How a window shows a message: the seam the commands tell the pilot through,
// so tests read the message instead of a box.
class MessagePlatform {
public:
    virtual ~MessagePlatform() = default;
    // Returns once the pilot has closed the box.
    virtual void ShowMessage(const UserMessage& message) = 0;
};

} // namespace quill
