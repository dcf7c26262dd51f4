/*
 * Sums each added flight into two sets of figures, one for its month and one for its year, kept in
 * ordered maps keyed by PeriodKey. A cached pointer to the last period reached lets a run of
 * flights in the same month or year skip the map search. MakePeriodTable then turns one map into a
 * text table: one row per key in ascending order, with a label rebuilt from the key and empty
 * cells for fields the logbook format does not record.
 */
#include "periodtables.h"

#include "logbooksummary.h"
#include "numbertext.h"

#include <array>

namespace quill {

void PeriodFigures::Add(const FlightRecord& flight) {
    ++flights;
    hours = AddHours(hours, flight.totalHours);
    night = AddHours(night, flight.nightHours);
    instrument = AddHours(instrument, flight.instrumentHours);
    if (flight.multiEngine())
        multiEngine = AddHours(multiEngine, flight.totalHours);
    landings += flight.landingCount();
}

std::uint32_t PeriodKey(Period period, const FlightRecord& flight) {
    if (period == Period::Year)
        return flight.year;
    // Year in the high bits, month in the low eight: 2023 and month 5 give 2023 * 256 + 5 =
    // 517893, which sorts after every key of 2023's earlier months.
    return (std::uint32_t{flight.year} << 8) | flight.month;
}

PeriodFigures& PeriodTotals::At(PeriodFiguresByKey& periods, std::uint32_t key,
                                std::uint32_t& lastKey, PeriodFigures*& last) {
    // The null check is needed because a fresh cache holds key 0, which a real key could equal. A
    // pointer into a std::map stays valid while other entries are inserted, so the cache survives
    // later lookups.
    if (last == nullptr || key != lastKey) {
        last = &periods[key];
        lastKey = key;
    }
    return *last;
}

PeriodTotals& PeriodTotals::operator=(PeriodTotals&& other) noexcept {
    recorded = other.recorded;
    m_months = std::move(other.m_months);
    m_years = std::move(other.m_years);
    m_lastMonthKey = other.m_lastMonthKey;
    m_lastYearKey = other.m_lastYearKey;
    m_lastMonth = std::exchange(other.m_lastMonth, nullptr);
    m_lastYear = std::exchange(other.m_lastYear, nullptr);
    // A moved-from map is only valid but unspecified; clearing it leaves the other totals empty,
    // matching its now-null caches.
    other.m_months.clear();
    other.m_years.clear();
    return *this;
}

void PeriodTotals::Add(const FlightRecord& flight) {
    At(m_months, PeriodKey(Period::Month, flight), m_lastMonthKey, m_lastMonth).Add(flight);
    At(m_years, PeriodKey(Period::Year, flight), m_lastYearKey, m_lastYear).Add(flight);
}

std::string PeriodLabel(Period period, std::uint32_t key) {
    char text[32];
    char* end = text;
    if (period == Period::Year) {
        end = WriteZeroPadded(end, key, 4);
    } else {
        // Undoes PeriodKey: 517893 >> 8 is 2023 and 517893 & 0xFF is 5, giving "2023-05".
        end = WriteZeroPadded(end, key >> 8, 4);
        *end++ = '-';
        end = WriteZeroPadded(end, key & 0xFF, 2);
    }
    return std::string(text, end);
}

std::vector<ColumnSpec> PeriodColumns(Period period) {
    return {{period == Period::Month ? "Month" : "Year", 70},
            {"Flights", 50},
            {"Hours", 60},
            {"Day", 60},
            {"Night", 60},
            {"IFR", 60},
            {"Multi", 60},
            {"Landings", 60}};
}

TextTable MakePeriodTable(const PeriodTotals& totals, Period period) {
    TextTable table(PeriodColumns(period));
    for (const auto& [key, figures] : totals.Figures(period)) {
        const std::array<std::string, 8> cells{
            PeriodLabel(period, key),
            IntText(static_cast<std::int32_t>(figures.flights)),
            FixedText(figures.hours, 1),
            FixedText(figures.hours - figures.night, 1),
            totals.recorded.night ? FixedText(figures.night, 1) : std::string(),
            totals.recorded.instrument ? FixedText(figures.instrument, 1) : std::string(),
            totals.recorded.multiEngine ? FixedText(figures.multiEngine, 1) : std::string(),
            IntText(static_cast<std::int32_t>(figures.landings)),
        };
        // The views point into cells, which outlive AppendRow's call.
        std::array<std::string_view, 8> views;
        for (std::size_t i = 0; i < cells.size(); ++i)
            views[i] = cells[i];
        table.AppendRow(views.data(), views.size());
    }
    return table;
}

} // namespace quill
