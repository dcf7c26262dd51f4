#pragma once

#include "report/reportcommand.h"

#include "commandfeedback.h"

namespace quill {

// The flight report's save dialog, browser and wait cursor with the Win32
// API, owned by the main window.
class Win32ReportPlatform : public Win32CommandFeedback<ReportPlatform> {
public:
    using Win32CommandFeedback::Win32CommandFeedback;

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override;
    // The report in the program the shell opens .html files with.
    Result OpenReport(const std::string& path) override;
};

} // namespace quill
