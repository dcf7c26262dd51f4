#include "reportdata.h"

#include "core/flightrows.h"
#include "core/rowsort.h"
#include "formats/loadingpass.h"
#include "formats/logbookfile.h"

#include <algorithm>
#include <vector>

namespace quill {

namespace {

constexpr int kHoursColumn = 1;
constexpr int kLandingsColumn = 1;

// The last `most` flights seen, in a ring whose records keep their storage,
// so a long logbook costs copies into it but no allocation per flight.
class RecentFlights {
public:
    explicit RecentFlights(std::size_t most) : m_most(most) {}

    void Add(const FlightRecord& flight) {
        if (m_ring.size() < m_most)
            m_ring.emplace_back(flight);
        else
            m_ring[m_next] = flight;
        m_next = (m_next + 1) % m_most;
    }

    // In the order they were added.
    template <typename Visit> void ForEach(const Visit& visit) const {
        const std::size_t oldest = m_ring.size() < m_most ? 0 : m_next;
        for (std::size_t i = 0; i < m_ring.size(); ++i)
            visit(m_ring[(oldest + i) % m_ring.size()]);
    }

private:
    std::size_t m_most;
    std::vector<KeptFlight> m_ring;
    std::size_t m_next = 0;
};

} // namespace

Result ReadReportData(const std::filesystem::path& logbook, const DateRange& range,
                      ReportData& data, std::size_t flightRows) {
    ResetSummary(data.summary, data.lists);
    data.lists.logbook.DeleteAllItems();
    data.periods = {};
    data.flights = 0;
    data.firstDay.reset();
    data.lastDay.reset();
    data.routes = {};
    // Every flight's row is made as it is read rather than kept as a copy.
    const bool every = flightRows == kEveryFlight;
    RecentFlights recent(every ? 1 : flightRows);
    LogbookSummary rowsOnly; // the rows alone: their figures are in the summary
    LogbookFile file;
    if (Result opened = file.Open(logbook); !opened)
        return opened;
    PrepareFor(file, data.lists, data.summary);
    data.periods.recorded = file.Recorded();
    WalkKeptFlights(file, range, [&](const FlightRecord& flight) {
        AccumulateFlight(data.summary, flight);
        data.periods.Add(flight);
        if (every)
            AddFlightRow(data.lists, rowsOnly, flight);
        else
            recent.Add(flight);
        data.routes.Add(flight);
        const FlightDay day = FlightDayOf(flight);
        data.firstDay = std::min(data.firstDay.value_or(day), day);
        data.lastDay = std::max(data.lastDay.value_or(day), day);
        ++data.flights;
    });
    data.leftOut = file.LeftOut();

    if (!every) {
        recent.ForEach(
            [&](const FlightRecord& flight) { AddFlightRow(data.lists, rowsOnly, flight); });
    }
    AddTotalsRow(data.lists, data.summary);
    FillSummaryLists(data.summary, data.lists, data.flights);
    SortListRows(data.lists.planes, ListKind::Planes, kHoursColumn, false);
    SortListRows(data.lists.airports, ListKind::Airports, kLandingsColumn, false);
    data.places = MakePlacesFigures(data.summary, data.routes);
    return {};
}

} // namespace quill
