/*
 * Runs the window's report command. It proposes a path beside the last report and asks the
 * platform for a file. The choice is stored in the settings before anything is written. The report
 * is built and written under a wait cursor with a default DateRange, and then the platform is
 * asked to open it. Failures of either step are shown through the platform's messages.
 */
#include "reportcommand.h"

#include "core/pathtext.h"

#include <ctime>

namespace quill {

std::string ProposedReportPath(std::string_view lastReport) {
    if (lastReport.empty())
        return kReportFileName;
    return PathToUtf8(PathFromUtf8(lastReport).parent_path() / kReportFileName);
}

std::optional<Result> MakeFlightReport(const std::filesystem::path& logbook,
                                       SettingsStore& settings, ReportPlatform& platform) {
    const std::string last = settings.GetProfileString(kMainSection, kReportPathKey, "");
    const std::optional<std::string> chosen = platform.AskReportFile(ProposedReportPath(last));
    if (!chosen)
        return std::nullopt;
    // Stored even if writing then fails, so the next dialog starts at this choice.
    settings.WriteProfileString(kMainSection, kReportPathKey, *chosen);

    const std::filesystem::path target = PathFromUtf8(*chosen);
    // The lambda limits the wait cursor's lifetime, so it is gone before any message is shown.
    Result written = [&] {
        const PlatformWaitCursor wait(platform);
        return WriteFlightReport(logbook, {}, target, ReportTimeText(std::time(nullptr)));
    }();
    if (!written) {
        platform.ShowMessage(CouldNotWrite(FailureOf(target, written.GetFailure())));
        return written;
    }
    // A failure to open only shows a message; the returned result stays the successful write.
    if (Result opened = platform.OpenReport(*chosen); !opened)
        platform.ShowMessage(BrowserNotStarted(target, opened.GetFailure().reason));
    return written;
}

} // namespace quill
