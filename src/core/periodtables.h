#pragma once

#include "datefilter.h"
#include "flightrecord.h"
#include "result.h"
#include "texttable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace quill {

enum class Period { Month, Year };

// The sums of the flights of one period, each taken as the totals row takes
// its own: hours in double precision in file order (a NaN, once reached,
// kept), counts wrapping at 32 bits.
struct PeriodFigures {
    std::uint32_t flights = 0;
    double hours = 0;
    double night = 0;
    double instrument = 0;
    double multiEngine = 0;
    std::uint32_t landings = 0;

    void Add(const FlightRecord& flight);
};

// Periods by number: a month as year * 256 + month, a year as itself, so that
// ascending keys are ascending years, then months.
using PeriodFiguresByKey = std::map<std::uint32_t, PeriodFigures>;

// The figures per month and per year of the flights added.
class PeriodTotals {
public:
    PeriodTotals() = default;
    // The cached periods point into the maps, whose entries a move keeps
    // but a copy would not.
    PeriodTotals(const PeriodTotals&) = delete;
    PeriodTotals& operator=(const PeriodTotals&) = delete;
    PeriodTotals(PeriodTotals&& other) noexcept { *this = std::move(other); }
    PeriodTotals& operator=(PeriodTotals&& other) noexcept;

    void Add(const FlightRecord& flight);

    // What the logbook's format records: the figures of the rest show empty.
    RecordedFields recorded;

    const PeriodFiguresByKey& Figures(Period period) const {
        return period == Period::Month ? m_months : m_years;
    }

private:
    // Flights mostly come in date order: the period of the last one is
    // looked up again without a search.
    PeriodFigures& At(PeriodFiguresByKey& periods, std::uint32_t key, std::uint32_t& lastKey,
                      PeriodFigures*& last);

    PeriodFiguresByKey m_months;
    PeriodFiguresByKey m_years;
    std::uint32_t m_lastMonthKey = 0;
    std::uint32_t m_lastYearKey = 0;
    PeriodFigures* m_lastMonth = nullptr;
    PeriodFigures* m_lastYear = nullptr;
};

std::uint32_t PeriodKey(Period period, const FlightRecord& flight);
// "%04d-%02d" of the year and month of a month, "%04d" of a year.
std::string PeriodLabel(Period period, std::uint32_t key);

// "Month" or "Year", "Flights", "Hours", "Day", "Night", "IFR", "Multi", "Landings".
std::vector<ColumnSpec> PeriodColumns(Period period);
// One row per period that has flights, in ascending order; no totals row.
TextTable MakePeriodTable(const PeriodTotals& totals, Period period);

} // namespace quill
