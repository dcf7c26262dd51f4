/*
 * Builds the user-facing texts for export results, each a UserMessage pairing an icon with a
 * sentence. Warnings are used for failures and a busy folder, information notices for exports that
 * write nothing. FailureOf rewrites a Failure to name a given path; CouldNotWrite then puts that
 * path and reason into its text.
 */
#include "usermessage.h"

#include "core/messagepath.h"

namespace quill {

// Paths are compared as MessagePath shows them. When they match, the reason is kept as it is;
// otherwise the reason becomes FailureText of the whole failure.
Failure FailureOf(const std::filesystem::path& path, const Failure& failure) {
    if (MessagePath(failure.path) == MessagePath(path))
        return {path, failure.reason};
    return {path, FailureText(failure)};
}

UserMessage CouldNotWrite(const Failure& failure) {
    return {MessageIcon::Warning,
            "Could not write " + MessagePath(failure.path) + ":\n" + failure.reason};
}

UserMessage FolderBusy(const std::filesystem::path& folder) {
    return {MessageIcon::Warning,
            MessagePath(folder) + " is busy: another export into this folder is under way."};
}

UserMessage ListIsEmpty() {
    return {MessageIcon::Information, "Nothing was written: the list is empty."};
}

UserMessage NoLogbookShown() {
    return {MessageIcon::Information, "Nothing was written: no logbook is shown."};
}

UserMessage CommandStopped(std::string_view reason) {
    return {MessageIcon::Warning, "Could not carry out the command:\n" + std::string(reason)};
}

UserMessage BrowserNotStarted(const std::filesystem::path& report, std::string_view reason) {
    return {MessageIcon::Warning, "The report was written to " + MessagePath(report) +
                                      ", but no browser could be started:\n" + std::string(reason)};
}

} // namespace quill
