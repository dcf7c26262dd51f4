#pragma once

#include "commandfeedback.h"
#include "report/reportcommand.h"

namespace quill {

// The report command's save dialog, browser and wait cursor, with Qt, owned
// by the main window.
class QtReportPlatform : public QtCommandFeedback<ReportPlatform> {
public:
    using QtCommandFeedback::QtCommandFeedback;

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override;
    Result OpenReport(const std::string& path) override;
};

} // namespace quill
