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

} // namespace quill
