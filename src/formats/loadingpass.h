#pragma once

#include "logbookfile.h"

#include "core/datefilter.h"
#include "core/flightrecord.h"
#include "core/flightrows.h"
#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "core/periodtables.h"

#include <cstdint>
#include <filesystem>

namespace quill {

// What WalkKeptFlights went through: the flights it kept.
struct KeptWalk {
    std::size_t flights = 0;
};

// The one walk over the flights every output makes: those range keeps, in
// file order, to eachFlight; the date range is applied here and nowhere
// else. With first, the file stays open for ReadKeptFlightsAgain and first
// notes what was read; without, the file is closed.
template <typename EachFlight>
KeptWalk WalkKeptFlights(LogbookFile& file, const DateRange& range, EachFlight&& eachFlight,
                         ReadingMark* first = nullptr) {
    KeptWalk walk;
    const auto kept = [&](const FlightRecord& flight) {
        if (!range.Keeps(flight))
            return;
        ++walk.flights;
        eachFlight(flight);
    };
    if (first)
        file.ReadOnce(kept, *first);
    else
        file.ReadAll(kept);
    return walk;
}

// The second walk over the bytes the first met, for a caller that must see
// every flight before it writes the first (the column widths of aligned
// text, the statistics sheet before the flights). False when the logbook
// changed in between: the caller then writes nothing.
template <typename EachFlight>
[[nodiscard]] bool ReadKeptFlightsAgain(LogbookFile& file, const ReadingMark& first,
                                        const DateRange& range, EachFlight&& eachFlight) {
    return file.ReadAgain(first, [&](const FlightRecord& flight) {
        if (range.Keeps(flight))
            eachFlight(flight);
    });
}

// WalkKeptFlights over the logbook at path. Fails when it cannot be opened.
Result ReadKeptFlights(const std::filesystem::path& path, const DateRange& range,
                       const FlightHandler& handler);

// The lists' encoding and the summary's recorded fields: the logbook's.
void PrepareFor(const LogbookFile& file, LogbookLists& lists, LogbookSummary& summary);

// The loading pass once a path is known: resets the summary, reads the file
// into the logbook list, adds the totals row and fills the three summary
// lists. Fails when the file cannot be opened; the summary lists are then
// empty and the logbook list gets no row. Only the flights range keeps are
// read: the tables describe them alone. leftOut, when given, gets the lines
// that were not flights.
Result LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, const DateRange& range = {},
                       std::uint64_t* leftOut = nullptr);

// The loading pass without the flight rows, over a logbook opened before:
// resets the summary, counts the flights range keeps, each of which is then
// handed to eachFlight, adds the totals row to the logbook list (its only
// row) and fills the summary lists. With first, as in WalkKeptFlights.
template <typename EachFlight>
void CountKeptFlights(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                      const DateRange& range, EachFlight&& eachFlight,
                      ReadingMark* first = nullptr) {
    ResetSummary(summary, lists);
    PrepareFor(file, lists, summary);
    const KeptWalk walk = WalkKeptFlights(
        file, range,
        [&](const FlightRecord& flight) {
            AccumulateFlight(summary, flight);
            eachFlight(flight);
        },
        first);
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists, walk.flights);
}

} // namespace quill
