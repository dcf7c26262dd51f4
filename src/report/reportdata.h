#pragma once

#include "core/datefilter.h"
#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "core/periodtables.h"
#include "core/result.h"
#include "placesfigures.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quill {

// The flight list of a report shows at most this many flights, the last ones.
constexpr std::size_t kReportFlightRows = 10'000;

// What a report shows of the flights a range keeps, gathered in one reading.
struct ReportData {
    // The logbook list holds the rows of the last kReportFlightRows flights
    // and the totals row of all; the statistics, planes (by hours, most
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

// Fails when the logbook cannot be opened.
Result ReadReportData(const std::filesystem::path& logbook, const DateRange& range,
                      ReportData& data);

} // namespace quill
