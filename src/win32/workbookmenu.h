#pragma once

#include "workbook/workbookcommand.h"

#include "commandfeedback.h"

namespace quill {

// The workbook command's save dialog, message box and wait cursor with the
// Win32 API, owned by the main window.
class Win32WorkbookPlatform : public Win32CommandFeedback<WorkbookPlatform> {
public:
    using Win32CommandFeedback::Win32CommandFeedback;

    std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) override;
};

} // namespace quill
