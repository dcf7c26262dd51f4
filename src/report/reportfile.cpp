#include "reportfile.h"

#include "core/messagepath.h"
#include "core/pathtext.h"
#include "export/atomicfile.h"
#include "htmlreport.h"

#include <memory>

namespace quill {

bool MakeFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                      const std::string& madeAt, std::string& html, std::string* error) {
    // Held on the heap: the lists' blocks and the recent flights are large.
    auto data = std::make_unique<ReportData>();
    std::string readError;
    if (!ReadReportData(logbook, range, *data, &readError)) {
        if (error)
            *error = MessagePath(logbook) + ": " + readError;
        return false;
    }
    const ReportHeading heading{PathToUtf8(logbook), range, madeAt};
    html = MakeHtmlReport(*data, heading);
    return true;
}

ReportOutcome WriteFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                                const std::filesystem::path& target, const std::string& madeAt,
                                std::string* error) {
    std::string html;
    if (!MakeFlightReport(logbook, range, madeAt, html, error))
        return ReportOutcome::LogbookNotRead;
    AtomicFile file;
    if (!file.Open(target) || !file.Write(html) || !file.Commit()) {
        if (error)
            *error = file.Error();
        return ReportOutcome::NotWritten;
    }
    return ReportOutcome::Written;
}

std::string ReportTimeText(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, length);
}

} // namespace quill
