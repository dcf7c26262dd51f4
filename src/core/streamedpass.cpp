#include "streamedpass.h"

#include "flightrows.h"
#include "loadingpass.h"
#include "logbookreader.h"

namespace quill {

Result StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                         LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                         const DateRange& range) {
    ResetSummary(summary, lists); // also when the file cannot be opened
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    StreamLogbook(file, lists, summary, separator, flightLines, range);
    return {};
}

void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   const FlightLineSink& flightLines, const DateRange& range) {
    FlightRowText row;
    CountLogbook(file, lists, summary, range, [&](const FlightRecord& flight) {
        row.BuildLine(flight, separator);
        flightLines(row.Text());
    });
    file.Close();
}

} // namespace quill
