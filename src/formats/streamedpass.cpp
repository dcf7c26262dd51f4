/*
 * Writes each kept flight as a delimited line into a FlushBuffer while CountKeptFlights builds the
 * summary and the totals row. StreamLogbookFile opens the path itself, and StreamLogbook takes a
 * file already opened.
 */
#include "streamedpass.h"

#include "loadingpass.h"

#include "core/flightrows.h"

namespace quill {

namespace {

void WriteLine(FlushBuffer& lines, const FlightRecord& flight, char separator) {
    // Room is reserved for the longest line this flight can make; Commit takes the length
    // WriteFlightLine actually wrote.
    char* const at = lines.Reserve(MostFlightLineBytes(flight));
    lines.Commit(WriteFlightLine(at, flight, separator));
    lines.FlushWhenFull();
}

} // namespace

Result StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                         LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                         const DateRange& range) {
    ResetSummary(summary, lists); // also when the file cannot be opened
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    // Flushed after every line: the sink gets each line on its own.
    FlushBuffer lines(flightLines, 0);
    StreamLogbook(file, lists, summary, separator, lines, range);
    return {};
}

void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   FlushBuffer& lines, const DateRange& range) {
    CountKeptFlights(file, lists, summary, range,
                     [&](const FlightRecord& flight) { WriteLine(lines, flight, separator); });
    // Close does nothing when the walk has already closed the stream.
    file.Close();
}

} // namespace quill
