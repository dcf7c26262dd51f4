/*
 * Runs the workbook export from the window. It proposes a file next to the last workbook, asks
 * through the platform and remembers the answer. It then writes the workbook under a wait cursor
 * and reports a failure as a message.
 */
#include "workbookcommand.h"

#include "core/pathtext.h"

namespace quill {

std::string ProposedWorkbookPath(std::string_view lastWorkbook) {
    if (lastWorkbook.empty())
        return kWorkbookFileName;
    return PathToUtf8(PathFromUtf8(lastWorkbook).parent_path() / kWorkbookFileName);
}

std::optional<Result> ExportWorkbook(const std::filesystem::path& logbook,
                                     const std::vector<ListOrder>& orders, SettingsStore& settings,
                                     WorkbookPlatform& platform) {
    const std::string last = settings.GetProfileString(kMainSection, kWorkbookPathKey, "");
    const std::optional<std::string> chosen = platform.AskWorkbookFile(ProposedWorkbookPath(last));
    if (!chosen)
        return std::nullopt;
    // The path is saved before writing, so even after a failed export the next proposal points to
    // this folder.
    settings.WriteProfileString(kMainSection, kWorkbookPathKey, *chosen);

    const std::filesystem::path target = PathFromUtf8(*chosen);
    Result result = [&] {
        // The cursor is scoped to the lambda, so it is restored before any failure message
        // appears.
        const PlatformWaitCursor wait(platform);
        LogbookFile file;
        Result opened = file.Open(logbook);
        return opened ? WriteLogbookWorkbook(file, {}, orders, target) : opened;
    }();
    if (!result)
        platform.ShowMessage(CouldNotWrite(FailureOf(target, result.GetFailure())));
    return result;
}

} // namespace quill
