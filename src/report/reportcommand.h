#pragma once

#include "export/usermessage.h"
#include "export/waitcursor.h"
#include "report/reportfile.h"
#include "settings/settingsstore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The file of the last report, remembered when the save dialog is confirmed.
inline constexpr std::string_view kReportPathKey = "REPORTPATH";
inline constexpr char kReportFileName[] = "report.html";

// What the window's report command asks a person through and how it shows
// what it made. Each window provides it with its toolkit; tests answer it
// from a script, so that no test opens a browser.
class ReportPlatform : public WaitCursorPlatform, public MessagePlatform {
public:
    virtual ~ReportPlatform() = default;
    // The save dialog ("HTML file (*.html)", suffix "html", asking before it
    // overwrites), starting on proposedPath. The chosen full path or nothing.
    virtual std::optional<std::string> AskReportFile(const std::string& proposedPath) = 0;
    // Shows a report in the default browser; fails when no browser could be
    // started.
    virtual Result OpenReport(const std::string& path) = 0;
};

// report.html in the folder of the last report; alone when there is none.
std::string ProposedReportPath(std::string_view lastReport);

// The window's Flight Report command on the logbook it shows: asks for the
// file and remembers it, reads the logbook again and writes its report of
// every flight under the wait cursor, then opens it. A report not written, or
// not shown, is told to the pilot. None when the dialog was cancelled;
// otherwise whether the report was written (and then opened).
std::optional<Result> MakeFlightReport(const std::filesystem::path& logbook,
                                       SettingsStore& settings, ReportPlatform& platform);

} // namespace quill
