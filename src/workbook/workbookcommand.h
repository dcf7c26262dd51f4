#pragma once

#include "export/usermessage.h"
#include "export/waitcursor.h"
#include "settings/settingsstore.h"
#include "workbookfile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The file of the last workbook, remembered when the save dialog is confirmed.
inline constexpr std::string_view kWorkbookPathKey = "WORKBOOKPATH";
inline constexpr char kWorkbookFileName[] = "logbook.xlsx";

// What the window's workbook command asks a person through and how it tells
// what failed. Each window provides it with its toolkit; tests answer it from
// a script, so that no test opens a dialog or a message box.
class WorkbookPlatform : public WaitCursorPlatform, public MessagePlatform {
public:
    virtual ~WorkbookPlatform() = default;
    // The save dialog ("Excel Workbook (*.xlsx)", suffix "xlsx", asking
    // before it overwrites), starting on proposedPath. The chosen full path or
    // nothing.
    virtual std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) = 0;
};

// logbook.xlsx in the folder of the last workbook; alone when there is none.
std::string ProposedWorkbookPath(std::string_view lastWorkbook);

// The window's Export Workbook command on the logbook it shows: asks for the
// file and remembers it, reads the logbook again and writes the workbook of
// every flight under the wait cursor, the planes and airports in the orders
// given (as last sorted). A workbook not written is told to the pilot as the
// other exports tell theirs; a written one says nothing. None when the dialog
// was cancelled; otherwise whether the workbook was written.
std::optional<Result> ExportWorkbook(const std::filesystem::path& logbook,
                                     const std::vector<ListOrder>& orders, SettingsStore& settings,
                                     WorkbookPlatform& platform);

} // namespace quill
