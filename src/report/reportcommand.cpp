#include "reportcommand.h"

#include "core/pathtext.h"

#include <ctime>

namespace quill {

std::string ProposedReportPath(std::string_view lastReport) {
    if (lastReport.empty())
        return kReportFileName;
    return PathToUtf8(PathFromUtf8(lastReport).parent_path() / kReportFileName);
}

std::optional<ReportOutcome> MakeFlightReport(const std::filesystem::path& logbook,
                                              SettingsStore& settings, ReportPlatform& platform) {
    const std::string last = settings.GetProfileString(kMainSection, kReportPathKey, "");
    const std::optional<std::string> chosen = platform.AskReportFile(ProposedReportPath(last));
    if (!chosen)
        return std::nullopt;
    settings.WriteProfileString(kMainSection, kReportPathKey, *chosen);

    const std::filesystem::path target = PathFromUtf8(*chosen);
    std::string error;
    const ReportOutcome outcome = [&] {
        const PlatformWaitCursor wait(platform);
        return WriteFlightReport(logbook, {}, target, ReportTimeText(std::time(nullptr)), &error);
    }();
    if (outcome != ReportOutcome::Written) {
        platform.ShowMessage(CouldNotWrite(FailureOf(target, error)));
        return outcome;
    }
    std::string reason;
    if (!platform.OpenReport(*chosen, reason))
        platform.ShowMessage(BrowserNotStarted(target, reason));
    return outcome;
}

} // namespace quill
