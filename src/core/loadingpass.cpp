#include "loadingpass.h"

#include "flightrows.h"
#include "logbookreader.h"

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

} // namespace

Result ReadKeptFlights(const std::filesystem::path& path, const DateRange& range,
                       const FlightHandler& handler) {
    return ReadFlightBodies(path, KeptOnly(range, handler));
}

std::uint64_t ReadKeptFlightsOnce(LogbookFile& file, const DateRange& range,
                                  const FlightHandler& handler) {
    return ReadFlightBodiesOnce(file, KeptOnly(range, handler));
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
    Result opened = ReadKeptFlights(
        path, range, [&](const FlightRecord& flight) { AddFlightRow(lists, summary, flight); });
    if (!opened)
        return opened;
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists);
    return {};
}

std::uint64_t CountLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                           const DateRange& range, const FlightHandler& eachFlight) {
    ResetSummary(summary, lists);
    std::size_t flights = 0;
    const std::uint64_t bytes = ReadKeptFlightsOnce(file, range, [&](const FlightRecord& flight) {
        AccumulateFlight(summary, flight);
        ++flights;
        if (eachFlight)
            eachFlight(flight);
    });
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists, flights);
    return bytes;
}

} // namespace quill
