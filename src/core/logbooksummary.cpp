/*
 * Builds the summary of a loading pass and writes it out as the planes, airports and statistics
 * lists. ResetSummary clears the figures and those three lists; AccumulateFlight then adds each
 * flight's hours, take-offs and landings to maps keyed by title and airport and to the totals;
 * FillSummaryLists sorts the map entries by key and appends their rows, then the statistics.
 * Counts wrap at 32 bits.
 */
#include "logbooksummary.h"

#include "hugepages.h"
#include "numbertext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace quill {

namespace {

// Ascending by unsigned bytes, as the sets of titles and airports are listed.
// The entries are sorted as copies: a comparison then reads the two key
// texts and nothing else.
template <typename Value>
std::pmr::vector<typename TextKeyMap<Value>::Entry> SortedEntries(const TextKeyMap<Value>& map) {
    // Keys within one map are distinct, so sorting by key alone gives one order whatever the map's
    // iteration order.
    std::pmr::vector<typename TextKeyMap<Value>::Entry> entries(map.begin(), map.end(),
                                                                HugePageResource());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

std::int32_t Signed(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

// Adds as unsigned 32-bit values and reads the result back as signed, so 2147483647 + 1 gives
// -2147483648 instead of overflowing.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return Signed(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void FillStatistics(const LogbookSummary& summary, LogbookLists& lists, std::size_t flightCount) {
    // A count above 2147483647 keeps only its low 32 bits, as the wrapped counters do.
    const auto flights = static_cast<std::int32_t>(flightCount);
    const auto add = [&](std::string_view label, const std::string& value) {
        lists.statistics.AppendRow({label, value});
    };
    add("Flights", IntText(flights));
    add("Planes used", IntText(static_cast<std::int32_t>(summary.PlaneCount())));
    add("Airports used", IntText(static_cast<std::int32_t>(summary.AirportCount())));
    add("Take Off", IntText(Signed(summary.takeOffTotal)));
    add("Landing", IntText(Signed(summary.landingTotal)));
    add("Hours", FixedText(summary.hoursTotal, 1));
    const RecordedFields& recorded = summary.recorded;
    add("Night", recorded.night ? FixedText(summary.hoursNight, 1) : std::string());
    add("IFR", recorded.instrument ? FixedText(summary.hoursInstrument, 1) : std::string());
    add("Multi", recorded.multiEngine ? FixedText(summary.hoursMultiEngine, 1) : std::string());

    // Without flights there is no average to divide out; show zero rather
    // than a division by zero.
    std::string average;
    if (flights > 0) {
        // For 7.5 hours over 3 flights, hours is 2.5 and minutes is trunc(150) = 150; trunc cuts
        // toward zero, also for negative hours.
        const double hours = summary.hoursTotal / flights;
        const double minutes = std::trunc(hours * 60.0);
        AppendFixed(average, hours, 2);
        average += " hours (";
        // Out-of-range minutes (absurd hours in a damaged file) show as
        // INT_MIN, as the conversion of the file's original tools gave.
        const bool fits = minutes >= -2147483648.0 && minutes <= 2147483647.0;
        AppendInt(average, fits ? static_cast<std::int32_t>(minutes) : INT32_MIN);
        average += " min)";
    } else {
        average = "0.00 hours (0 min)";
    }
    add("Avg Flight Time", average);
}

} // namespace

void ResetSummary(LogbookSummary& summary, LogbookLists& lists) {
    // Assigning a new summary also makes a new key-text block; the logbook list is not cleared
    // here.
    summary = LogbookSummary{};
    lists.planes.DeleteAllItems();
    lists.airports.DeleteAllItems();
    lists.statistics.DeleteAllItems();
}

void CountAirport(LogbookSummary& summary, std::string_view airport, AirportEvent what,
                  int landings) {
    AirportFigures& figures = summary.airports.FigureOf(airport, *summary.keyTexts);
    // A take-off adds one to the airport and to takeOffTotal; landings add to the airport only,
    // since landingTotal is summed per flight by AccumulateFlight.
    if (what == AirportEvent::TakeOff) {
        figures.takeOffs = WrappingAdd(figures.takeOffs, 1);
        ++summary.takeOffTotal;
    } else {
        figures.landings = WrappingAdd(figures.landings, landings);
    }
}

void AddPlaneHours(LogbookSummary& summary, std::string_view title, float hours) {
    double& sum = summary.hoursByPlane.FigureOf(title, *summary.keyTexts);
    sum = AddHours(sum, hours);
}

void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight) {
    AddPlaneHours(summary, flight.title, flight.totalHours);
    if (!flight.departure.empty())
        CountAirport(summary, flight.departure, AirportEvent::TakeOff);
    if (flight.LandingAtArrival())
        CountAirport(summary, flight.arrival, AirportEvent::Landings, 1);
    // Each hours figure goes through AddHours, so a NaN in the running sum stays that NaN from
    // then on.
    summary.hoursTotal = AddHours(summary.hoursTotal, flight.totalHours);
    summary.hoursNight = AddHours(summary.hoursNight, flight.nightHours);
    summary.hoursInstrument = AddHours(summary.hoursInstrument, flight.instrumentHours);
    // Multi-engine time counts the flight's total hours.
    if (flight.multiEngine())
        summary.hoursMultiEngine = AddHours(summary.hoursMultiEngine, flight.totalHours);
    for (const LandingEntry& landing : flight.landings) {
        // An entry with an empty airport adds nothing to the airport figures.
        if (!landing.airport.empty())
            CountAirport(summary, landing.airport, AirportEvent::Landings, landing.count);
    }
    // landingTotal takes flight.landingCount() instead of the counts added to airports above, and
    // wraps at 32 bits.
    summary.landingTotal += flight.landingCount();
}

void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists) {
    // The flights are counted from the logbook list, less its totals row.
    const std::size_t rows = lists.logbook.RowCount();
    // For a list of 4 rows, 3 flights and the totals row, this gives 3; an empty list gives 0
    // rather than wrapping.
    FillSummaryLists(summary, lists, rows > 0 ? rows - 1 : 0);
}

void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists, std::size_t flights) {
    std::string value;
    // Each fill sorts the maps again; the planes rows show the summed hours to one decimal.
    for (const auto& plane : SortedEntries(summary.hoursByPlane)) {
        value.clear();
        AppendFixed(value, plane.value, 1);
        lists.planes.AppendRow({plane.key, value});
    }
    std::string takeOffs;
    for (const auto& airport : SortedEntries(summary.airports)) {
        value.clear();
        takeOffs.clear();
        AppendInt(value, airport.value.landings);
        AppendInt(takeOffs, airport.value.takeOffs);
        lists.airports.AppendRow({airport.key, value, takeOffs});
    }
    // The statistics come last and read the plane and airport counts from the maps.
    FillStatistics(summary, lists, flights);
}

} // namespace quill
