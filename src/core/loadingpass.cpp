#include "loadingpass.h"

#include "flightrows.h"
#include "logbookreader.h"

#include <algorithm>
#include <system_error>

namespace quill {

namespace {

FlightRowText& ThreadRowText() {
    static thread_local FlightRowText row;
    return row;
}

// A handler that passes on the flights range keeps.
FlightBodyHandler KeptOnly(const DateRange& range, const FlightHandler& handler) {
    return [&range, &handler](std::span<const unsigned char>, const FlightRecord& flight) {
        if (range.Keeps(flight))
            handler(flight);
    };
}

// The most flight rows a logbook file of its size can give, each flight
// record taking at least its header and its fixed fields; none for a file
// whose size is not known. Capped, so that a large file that is not a
// logbook does not take memory it will never use.
std::size_t MostFlightRows(const std::filesystem::path& path) {
    constexpr std::uintmax_t kSmallestFlightRecord = 4 + kFlightFixedBytes;
    constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 23;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error)
        return 0;
    return static_cast<std::size_t>(std::min(bytes / kSmallestFlightRecord, kMostReserved));
}

} // namespace

Result ReadKeptFlights(const std::filesystem::path& path, const DateRange& range,
                       const FlightHandler& handler) {
    return ReadFlightBodies(path, KeptOnly(range, handler));
}

void ReadKeptFlightsAgain(LogbookFile& file, std::uint64_t bytes, const DateRange& range,
                          const FlightHandler& handler) {
    ReadFlightBodiesAgain(file, bytes, KeptOnly(range, handler));
}

void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight) {
    AddPlaneHours(summary, flight.title, flight.totalHours);
    if (!flight.departure.empty())
        CountAirport(summary, flight.departure, AirportEvent::TakeOff);
    if (!flight.arrival.empty())
        CountAirport(summary, flight.arrival, AirportEvent::Landings, 1);
    summary.hoursTotal = AddHours(summary.hoursTotal, flight.totalHours);
    summary.hoursNight = AddHours(summary.hoursNight, flight.nightHours);
    summary.hoursInstrument = AddHours(summary.hoursInstrument, flight.instrumentHours);
    if (flight.multiEngine())
        summary.hoursMultiEngine = AddHours(summary.hoursMultiEngine, flight.totalHours);
    for (const LandingEntry& landing : flight.landings) {
        if (!landing.airport.empty())
            CountAirport(summary, landing.airport, AirportEvent::Landings, landing.count);
    }
    summary.landingTotal += flight.landingCount();
}

void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight) {
    AccumulateFlight(summary, flight);
    FlightRowText& row = ThreadRowText();
    row.BuildCells(flight);
    lists.logbook.AppendJoinedRow(row.Text(), row.CellEnds().data(), row.CellEnds().size());
}

Result LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, const DateRange& range) {
    ResetSummary(summary, lists);
    // The row handles of a million flights are 8 MB: reserved once, they
    // are not copied at each doubling, nor their pages faulted in twice;
    // the pages of handles never written are never faulted in.
    lists.logbook.ReserveRows(MostFlightRows(path) + 1);
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    file.ReadAll([&](std::span<const unsigned char>, const FlightRecord& flight) {
        if (range.Keeps(flight))
            AddFlightRow(lists, summary, flight);
    });
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists);
    return {};
}

std::uint64_t CountLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                           const DateRange& range, const FlightHandler& eachFlight) {
    return CountKeptFlights(file, lists, summary, range, [&](const FlightRecord& flight) {
        if (eachFlight)
            eachFlight(flight);
    });
}

} // namespace quill
