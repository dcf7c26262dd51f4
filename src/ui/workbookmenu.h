#pragma once

#include "commandfeedback.h"
#include "workbook/workbookcommand.h"

namespace quill {

// The workbook command's save dialog, message box and wait cursor, with Qt,
// owned by the main window.
class QtWorkbookPlatform : public QtCommandFeedback<WorkbookPlatform> {
public:
    using QtCommandFeedback::QtCommandFeedback;

    std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) override;
};

} // namespace quill
