#include "loadingpass.h"

#include "flightrows.h"
#include "logbookreader.h"

namespace quill {

namespace {

FlightRowText& ThreadRowText() {
    static thread_local FlightRowText row;
    return row;
}

} // namespace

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

bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary, std::string* error, const DateRange& range) {
    ResetSummary(summary, lists);
    const bool opened = ReadFlightRecords(
        path,
        [&](const FlightRecord& flight) {
            if (range.Keeps(flight))
                AddFlightRow(lists, summary, flight);
        },
        error);
    if (!opened)
        return false;
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists);
    return true;
}

} // namespace quill
