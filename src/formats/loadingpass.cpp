#include "loadingpass.h"

#include <algorithm>
#include <system_error>

namespace quill {

namespace {

// The most flight rows a logbook file of its size can give, each flight
// taking at least its FSX record's header and fixed fields, or an X-Plane
// line's tokens; none for a file whose size is not known. Capped, so that a
// large file that is not a logbook does not take memory it will never use.
std::size_t MostFlightRows(const std::filesystem::path& path) {
    constexpr std::uintmax_t kSmallestFlight = 4 + kFlightFixedBytes;
    constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 23;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error)
        return 0;
    return static_cast<std::size_t>(std::min(bytes / kSmallestFlight, kMostReserved));
}

} // namespace

Result ReadKeptFlights(const std::filesystem::path& path, const DateRange& range,
                       const FlightHandler& handler) {
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    WalkKeptFlights(file, range, handler);
    return {};
}

void PrepareFor(const LogbookFile& file, LogbookLists& lists, LogbookSummary& summary) {
    lists.SetEncoding(file.Encoding());
    summary.recorded = file.Recorded();
}

Result LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, const DateRange& range, std::uint64_t* leftOut) {
    ResetSummary(summary, lists);
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    PrepareFor(file, lists, summary);
    // The row handles of a million flights are 8 MB: reserved once, they
    // are not copied at each doubling, nor their pages faulted in twice;
    // the pages of handles never written are never faulted in.
    lists.logbook.ReserveRows(MostFlightRows(path) + 1);
    WalkKeptFlights(file, range,
                    [&](const FlightRecord& flight) { AddFlightRow(lists, summary, flight); });
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists);
    if (leftOut)
        *leftOut = file.LeftOut();
    return {};
}

} // namespace quill
