#pragma once

#include "core/datefilter.h"
#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "core/periodtables.h"
#include "core/result.h"
#include "placesfigures.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace quill {

// The flight list of a report shows the last flights: this many unless asked
// otherwise, so that the report prints on a few dozen pages whatever the
// logbook holds; kEveryFlight shows them all.
constexpr std::size_t kReportFlightRows = 1'000;
constexpr std::size_t kEveryFlight = std::numeric_limits<std::size_t>::max();

// What a report shows of the flights a range keeps, gathered in one reading.
struct ReportData {
    // The logbook list holds the rows of the last flights asked for and the
    // totals row of all; the statistics, planes (by hours, most
    // first) and airports (by landings, most first) lists describe all.
    LogbookLists lists;
    LogbookSummary summary;
    PeriodTotals periods;
    std::size_t flights = 0;
    // Lines of the logbook that were not flights.
    std::uint64_t leftOut = 0;
    // The earliest and latest stored date among the flights.
    std::optional<FlightDay> firstDay;
    std::optional<FlightDay> lastDay;
    RouteTally routes;
    PlacesFigures places;

    std::size_t FlightRows() const { return lists.logbook.RowCount() - 1; }
    std::size_t FlightsLeftOut() const { return flights - FlightRows(); }
};

// Fails when the logbook cannot be opened. flightRows is at least 1.
Result ReadReportData(const std::filesystem::path& logbook, const DateRange& range,
                      ReportData& data, std::size_t flightRows = kReportFlightRows);

} // namespace quill
