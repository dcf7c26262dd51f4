/*
 * Reads a logbook into ReportData, renders it as HTML and writes the page atomically.
 * WriteFlightReport chains these steps, so a read failure returns before the target is touched.
 * ReportTimeText formats the moment given to the heading.
 */
#include "reportfile.h"

#include "core/pathtext.h"
#include "export/atomicfile.h"
#include "htmlreport.h"

#include <memory>

namespace quill {

Result MakeFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                        const std::string& madeAt, std::string& html, std::size_t flightRows) {
    // Held on the heap: the lists' blocks and the recent flights are large.
    auto data = std::make_unique<ReportData>();
    // On failure, html is left as it was.
    if (Result read = ReadReportData(logbook, range, *data, flightRows); !read)
        return read;
    const ReportHeading heading{PathToUtf8(logbook), range, madeAt};
    html = MakeHtmlReport(*data, heading);
    return {};
}

Result WriteReportFile(const std::filesystem::path& target, std::string_view html) {
    AtomicFile file;
    Result written = file.Open(target);
    // Each step runs only after the one before it succeeded, so the first failure is the one
    // returned and Commit is never reached after an error.
    if (written)
        written = file.Write(html);
    if (written)
        written = file.Commit();
    return written;
}

Result WriteFlightReport(const std::filesystem::path& logbook, const DateRange& range,
                         const std::filesystem::path& target, const std::string& madeAt) {
    std::string html;
    // Uses the default flight list length of kReportFlightRows.
    if (Result made = MakeFlightReport(logbook, range, madeAt, html); !made)
        return made;
    return WriteReportFile(target, html);
}

std::string ReportTimeText(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    // The reentrant forms fill a caller's struct; the Windows form takes its arguments in the
    // opposite order.
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    char text[32];
    // The text is 16 characters with a four-digit year. strftime returns 0 when the text does not
    // fit, which gives an empty string.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string(text, length);
}

} // namespace quill
