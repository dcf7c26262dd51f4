/*
 * Lists the window commands for the list menus, enabling report and export only after a logbook
 * was read, and runs a command's work so that anything it throws becomes a message.
 */
#include "windowcommands.h"

namespace quill {

std::vector<WindowMenuEntry> ListMenuCommands(bool logbookRead) {
    return {
        {kOpenLogbookCommand, kOpenLogbookItemText, true},
        {kFlightReportCommand, kFlightReportItemText, logbookRead},
        {kExportWorkbookCommand, kExportWorkbookItemText, logbookRead},
        {kAboutCommand, kAboutItemText, true},
    };
}

std::optional<UserMessage> RunWindowCommand(const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (...) {
        return CommandStopped(CurrentExceptionReason());
    }
}

} // namespace quill
