#pragma once

#include "datefilter.h"
#include "flightrecord.h"
#include "flightrows.h"
#include "logbooklists.h"
#include "logbookreader.h"
#include "logbooksummary.h"

#include <cstdint>

#include <filesystem>
#include <string>

namespace quill {

// The walks every output makes over a logbook: the flights range keeps, in
// file order, the others left out here and in WalkKeptFlights only. As
// ReadFlightRecords and ReadFlightBodiesAgain.
Result ReadKeptFlights(const std::filesystem::path& path, const DateRange& range,
                       const FlightHandler& handler);
void ReadKeptFlightsAgain(LogbookFile& file, std::uint64_t bytes, const DateRange& range,
                          const FlightHandler& handler);

// The flight's part of the summary, in the order the figures are summed; what
// AddFlightRow adds to it.
void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight);

// Appends the flight's row to the logbook list and adds its figures to summary.
void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight);

// The loading pass once a path is known: resets the summary, reads the file
// into the logbook list, adds the totals row and fills the three summary
// lists. Fails when the file cannot be opened; the summary lists are then
// empty and the logbook list gets no row. Only the flights range keeps are
// read: the tables describe them alone.
Result LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, const DateRange& range = {});

// The loading pass without the flight rows, over a logbook opened before:
// resets the summary, counts the flights range keeps, each of which is then
// handed to eachFlight (when given), adds the totals row to the logbook list
// (its only row) and fills the summary lists. The file stays open for
// ReadFlightBodiesAgain; returns the bytes read.
std::uint64_t CountLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                           const DateRange& range, const FlightHandler& eachFlight = {});

// What WalkKeptFlights went through: the flights kept and the bytes read.
struct KeptWalk {
    std::size_t flights = 0;
    std::uint64_t bytes = 0;
};

// The walk of a logbook opened before that the passes below make: each
// flight range keeps to eachFlight, in file order, the file left open.
template <typename EachFlight>
KeptWalk WalkKeptFlights(LogbookFile& file, const DateRange& range, EachFlight&& eachFlight) {
    KeptWalk walk;
    walk.bytes = file.ReadOnce([&](std::span<const unsigned char>, const FlightRecord& flight) {
        if (!range.Keeps(flight))
            return;
        ++walk.flights;
        eachFlight(flight);
    });
    return walk;
}

// CountLogbook for a handler known where it is called (the export's): it is
// then made part of the walk's loop.
template <typename EachFlight>
std::uint64_t CountKeptFlights(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                               const DateRange& range, EachFlight&& eachFlight) {
    ResetSummary(summary, lists);
    const KeptWalk walk = WalkKeptFlights(file, range, [&](const FlightRecord& flight) {
        AccumulateFlight(summary, flight);
        eachFlight(flight);
    });
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists, walk.flights);
    return walk.bytes;
}

} // namespace quill
