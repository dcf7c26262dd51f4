// The month and year tables and the date range, checked against a plain
// version of the same sums (number texts worked out digit by digit, std::map,
// one double addition per flight) over logbooks written to disk and read back.
#include "core/datefilter.h"
#include "core/periodtables.h"
#include "decimalreference.h"
#include "formats/logbookfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

using namespace quill;
using quill::testing::ExactFixed;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

using Rows = std::vector<std::string>; // each row's cells joined by '|'

template <typename... Args> std::string Format(const char* format, Args... args) {
    char buffer[512];
    // The fixed 512-byte buffer is ample for the short labels and counts built here.
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

struct PlainDate {
    // Plain integers, compared as given, with no calendar check.
    int year, month, day;
};

// The period rows as the tables' rules state them, straight from the flights
// as written, without the reader.
Rows PlainPeriodRows(const std::vector<FlightToWrite>& flights, Period period,
                     std::optional<PlainDate> from, std::optional<PlainDate> to) {
    // Flight and landing counts, and hour sums in double with one addition per flight in file
    // order.
    struct Sums {
        std::uint32_t flights = 0, landings = 0;
        double hours = 0, night = 0, ifr = 0, multi = 0;
    };
    // A sum that has become NaN is no longer added to, so the first NaN, with its sign, is what
    // the row shows; infinities are still added.
    const auto add = [](double& sum, float hours) {
        if (!std::isnan(sum))
            sum += static_cast<double>(hours);
    };
    // Tuples compare year, then month, then day as numbers, so a month byte of 13 or 255 sorts
    // after December and no date is checked against the calendar.
    const auto tupleOf = [](PlainDate d) { return std::make_tuple(d.year, d.month, d.day); };
    std::map<std::pair<int, int>, Sums> periods;
    for (const FlightToWrite& f : flights) {
        const auto day = std::make_tuple(int{f.year}, int{f.month}, int{f.day});
        if ((from && day < tupleOf(*from)) || (to && day > tupleOf(*to)))
            continue;
        // Year tables key every flight with month 0; std::map keeps the rows in numeric order, so
        // 2008-255 comes after 2008-13.
        Sums& sums = periods[{f.year, period == Period::Month ? f.month : 0}];
        ++sums.flights;
        add(sums.hours, f.totalHours);
        add(sums.night, f.nightHours);
        add(sums.ifr, f.instrumentHours);
        // Flag bit 0x40 counts the flight's total hours as multi.
        if (f.flags & 0x40)
            add(sums.multi, f.totalHours);
        // A flight counts one landing for a non-empty arrival, plus the count of each listed
        // landing.
        sums.landings += f.arrival.empty() ? 0 : 1;
        for (const LandingToWrite& landing : f.landings.value_or(std::vector<LandingToWrite>{}))
            sums.landings += landing.count;
    }
    Rows rows;
    for (const auto& [key, s] : periods) {
        // %04d pads only up to four digits, so year 65535 prints in full and month 255 as three
        // digits.
        const std::string label = period == Period::Month
                                      ? Format("%04d-%02d", key.first, key.second)
                                      : Format("%04d", key.first);
        // The Day column is hours less night taken from the double sums, and every hour figure
        // goes through ExactFixed at one decimal.
        rows.push_back(label + "|" + Format("%d", static_cast<int>(s.flights)) + "|" +
                       ExactFixed(s.hours, 1) + "|" + ExactFixed(s.hours - s.night, 1) + "|" +
                       ExactFixed(s.night, 1) + "|" + ExactFixed(s.ifr, 1) + "|" +
                       ExactFixed(s.multi, 1) + "|" + Format("%d", static_cast<int>(s.landings)));
    }
    return rows;
}

Rows RowsOf(const TextTable& table) {
    Rows rows;
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        std::string row;
        for (std::size_t k = 0; k < table.ColumnCount(); ++k)
            row += (k ? "|" : "") + std::string(table.GetItemText(r, k));
        rows.push_back(row);
    }
    return rows;
}

FlightToWrite Flight(int year, int month, int day, float hours, float night = 0, float ifr = 0,
                     std::uint8_t flags = 0) {
    return quill::testing::Dated(
        year, month, day,
        {.totalHours = hours, .nightHours = night, .instrumentHours = ifr, .flags = flags});
}

float NaN(bool negative) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Negating the quiet NaN sets its sign bit, giving the -nan these cases expect.
    return negative ? -nan : nan;
}

struct PeriodCase {
    const char* name;
    std::vector<FlightToWrite> flights;
    std::optional<PlainDate> from, to;
    Rows months; // written out in full
    Rows years;
};

std::vector<PeriodCase> Cases() {
    // An empty arrival means only the listed 2 + 3 landings count for this flight, whatever their
    // airports.
    const FlightToWrite withLandings =
        quill::testing::Dated(2008, 3, 9,
                              {.arrival = "",
                               .totalHours = 0.3f,
                               .landings = std::vector<LandingToWrite>{{"AAAA", 2}, {"", 3}}});
    FlightToWrite multi = Flight(2008, 3, 20, 2.0f, 0.5f, 1.0f, 0x40);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // In one month, 1.2 + 2.0 + 0.3 gives 3.5 hours with 0.7 night, so 2.8 day; only the 0x40
    // flight adds multi 2.0; landings are the listed 2 + 3 plus one for each of the other two
    // flights. In the boundary case only 2008-12-31 and 2009-01-01 are kept, and night 0.25 shows
    // as 0.2 because the exact tie rounds to even.
    return {
        {"one month",
         {Flight(2008, 3, 1, 1.2f, 0.2f), multi, withLandings},
         {},
         {},
         {"2008-03|3|3.5|2.8|0.7|1.0|2.0|7"},
         {"2008|3|3.5|2.8|0.7|1.0|2.0|7"}},
        {"across a year boundary, kept by a range",
         {Flight(2009, 1, 2, 4.0f), Flight(2008, 12, 31, 1.5f), Flight(2009, 1, 1, 0.5f, 0.25f),
          Flight(2008, 12, 30, 8.0f), Flight(2008, 12, 31, 1.0f)},
         PlainDate{2008, 12, 31},
         PlainDate{2009, 1, 1},
         {"2008-12|2|2.5|2.5|0.0|0.0|0.0|2", "2009-01|1|0.5|0.2|0.2|0.0|0.0|1"},
         {"2008|2|2.5|2.5|0.0|0.0|0.0|2", "2009|1|0.5|0.2|0.2|0.0|0.0|1"}},
        {"month bytes out of range and odd years",
         {Flight(2008, 13, 1, 1.0f), Flight(2008, 0, 1, 2.0f), Flight(2008, 255, 0, 3.0f),
          Flight(0, 1, 1, 4.0f), Flight(65535, 200, 99, 5.0f), Flight(2008, 12, 1, 6.0f)},
         {},
         {},
         {"0000-01|1|4.0|4.0|0.0|0.0|0.0|1", "2008-00|1|2.0|2.0|0.0|0.0|0.0|1",
          "2008-12|1|6.0|6.0|0.0|0.0|0.0|1", "2008-13|1|1.0|1.0|0.0|0.0|0.0|1",
          "2008-255|1|3.0|3.0|0.0|0.0|0.0|1", "65535-200|1|5.0|5.0|0.0|0.0|0.0|1"},
         {"0000|1|4.0|4.0|0.0|0.0|0.0|1", "2008|4|12.0|12.0|0.0|0.0|0.0|4",
          "65535|1|5.0|5.0|0.0|0.0|0.0|1"}},
        {"the first NaN stays, sign included",
         {Flight(2008, 5, 1, NaN(true), 1.0f), Flight(2008, 5, 2, NaN(false), NaN(false)),
          Flight(2008, 6, 1, 1.0f, NaN(false), NaN(true)), Flight(2008, 6, 2, NaN(true), 0.5f),
          Flight(2008, 7, 1, kInf, 0, -kInf), Flight(2008, 7, 2, 1.0f)},
         {},
         {},
         {"2008-05|2|-nan|-nan|nan|0.0|0.0|2", "2008-06|2|-nan|-nan|nan|-nan|0.0|2",
          "2008-07|2|inf|inf|0.0|-inf|0.0|2"},
         {"2008|6|-nan|-nan|nan|-nan|0.0|6"}},
        {"a start after the end keeps nothing",
         {Flight(2008, 1, 1, 1.0f), Flight(2008, 6, 1, 1.0f)},
         PlainDate{2008, 6, 1},
         PlainDate{2008, 1, 1},
         {},
         {}},
        {"no calendar check on the range",
         {Flight(2008, 2, 29, 1.0f), Flight(2008, 2, 30, 2.0f), Flight(2008, 3, 1, 4.0f)},
         PlainDate{2008, 2, 30},
         {},
         {"2008-02|1|2.0|2.0|0.0|0.0|0.0|1", "2008-03|1|4.0|4.0|0.0|0.0|0.0|1"},
         {"2008|2|6.0|6.0|0.0|0.0|0.0|2"}},
    };
}

// An absent date leaves that end of the range open.
std::optional<FlightDay> DayOf(const std::optional<PlainDate>& date) {
    if (!date)
        return std::nullopt;
    return MakeFlightDay(static_cast<unsigned>(date->year), static_cast<unsigned>(date->month),
                         static_cast<unsigned>(date->day));
}

} // namespace

TEST(PeriodTables, CasesMatchThePlainSumsAndTheWrittenRows) {
    // One temporary directory serves all cases; each case writes its flights to a file and reads
    // them back through the record reader.
    TempDir dir;
    for (const PeriodCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        LogbookWriter writer;
        for (const FlightToWrite& flight : c.flights)
            writer.Flight(flight);
        const DateRange range{DayOf(c.from), DayOf(c.to)};
        PeriodTotals totals;
        // Only flights the range keeps reach the totals, in the order the file holds them.
        ASSERT_TRUE(ReadFlightRecords(dir.Save(writer), [&](const FlightRecord& flight) {
            if (range.Keeps(flight))
                totals.Add(flight);
        }));
        const TextTable months = MakePeriodTable(totals, Period::Month);
        const TextTable years = MakePeriodTable(totals, Period::Year);
        // Each table is held both to the plain sums and to the rows written out in the case, so an
        // error shared by both sums would still show.
        EXPECT_EQ(RowsOf(months), PlainPeriodRows(c.flights, Period::Month, c.from, c.to));
        EXPECT_EQ(RowsOf(years), PlainPeriodRows(c.flights, Period::Year, c.from, c.to));
        EXPECT_EQ(RowsOf(months), c.months);
        EXPECT_EQ(RowsOf(years), c.years);
    }
}

TEST(PeriodTables, ColumnTitles) {
    // Empty totals still give all eight titles and no rows.
    const PeriodTotals none;
    std::string months, years;
    const TextTable monthTable = MakePeriodTable(none, Period::Month);
    const TextTable yearTable = MakePeriodTable(none, Period::Year);
    // The year table's titles are read with the month table's column count; the expected texts
    // show both have eight.
    for (std::size_t k = 0; k < monthTable.ColumnCount(); ++k) {
        months += (k ? "," : "") + monthTable.Column(k).title;
        years += (k ? "," : "") + yearTable.Column(k).title;
    }
    EXPECT_EQ(months, "Month,Flights,Hours,Day,Night,IFR,Multi,Landings");
    EXPECT_EQ(years, "Year,Flights,Hours,Day,Night,IFR,Multi,Landings");
    EXPECT_TRUE(monthTable.Empty());
}

TEST(PeriodTables, GeneratedLogbookMatchesThePlainSumsInEveryRange) {
    // Thousands of flights over several years: sums of many small hours,
    // where an addition out of file order shows in the last digit.
    quill::testing::GeneratorOptions options;
    options.flights = 4000;
    options.seed = 5;
    LogbookWriter writer;
    // The fixed seed gives the same 4000 flights on each run.
    quill::testing::GenerateLogbook(writer, options);
    TempDir dir;
    const auto path = dir.Save(writer);
    // The flights are taken from the file as read, so the plain sums start from the same float
    // hours and landings as the totals do.
    std::vector<FlightToWrite> flights;
    ASSERT_TRUE(ReadFlightRecords(path, [&](const FlightRecord& f) {
        FlightToWrite copy =
            Flight(f.year, f.month, f.day, f.totalHours, f.nightHours, f.instrumentHours, f.flags);
        copy.arrival = f.arrival;
        std::vector<LandingToWrite> landings;
        for (const LandingEntry& landing : f.landings)
            landings.push_back(
                {std::string(landing.airport), static_cast<std::uint8_t>(landing.count)});
        copy.landings = landings;
        flights.push_back(copy);
    }));
    // Every generated flight must be read back before the sums are compared.
    ASSERT_EQ(flights.size(), options.flights);
    // Three ends give nine ranges: open ones, single days, and reversed ones such as 2009-01-01 to
    // 2007-06-15 that keep nothing.
    const std::optional<PlainDate> ends[] = {std::nullopt, PlainDate{2007, 6, 15},
                                             PlainDate{2009, 1, 1}};
    for (const auto& from : ends) {
        for (const auto& to : ends) {
            const DateRange range{DayOf(from), DayOf(to)};
            PeriodTotals totals;
            ASSERT_TRUE(ReadFlightRecords(path, [&](const FlightRecord& flight) {
                if (range.Keeps(flight))
                    totals.Add(flight);
            }));
            for (Period period : {Period::Month, Period::Year})
                EXPECT_EQ(RowsOf(MakePeriodTable(totals, period)),
                          PlainPeriodRows(flights, period, from, to));
        }
    }
}

TEST(DateFilter, ArgumentSyntax) {
    // The argument form is exactly four digits, dash, two digits, dash, two digits; the numbers
    // are not range-checked, so 0000-00-00 and 9999-99-99 parse, while one-digit fields, a sign,
    // spaces, a fullwidth digit and the empty string do not.
    const struct {
        const char* text;
        std::optional<FlightDay> day;
    } cases[] = {
        {"2008-03-05", MakeFlightDay(2008, 3, 5)},
        {"2008-02-30", MakeFlightDay(2008, 2, 30)},
        {"0000-00-00", MakeFlightDay(0, 0, 0)},
        {"9999-99-99", MakeFlightDay(9999, 99, 99)},
        {"2008-3-05", std::nullopt},
        {"08-03-05", std::nullopt},
        {"2008/03/05", std::nullopt},
        {"2008-03-05 ", std::nullopt},
        {" 2008-03-05", std::nullopt},
        {"2008-03-5x", std::nullopt},
        {"+008-03-05", std::nullopt},
        {"2008-0a-05", std::nullopt},
        {"20080-3-05", std::nullopt},
        {"", std::nullopt},
        {"２008-03-05", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFlightDay(c.text), c.day);
    }
}

TEST(DateFilter, ComparesYearThenMonthThenDayAsNumbers) {
    const DateRange range{MakeFlightDay(2008, 12, 31), MakeFlightDay(2009, 1, 1)};
    // Builds a record with only the date set and asks the range about it.
    const auto keeps = [&](int year, int month, int day) {
        FlightRecord flight;
        flight.year = static_cast<std::uint16_t>(year);
        flight.month = static_cast<std::uint8_t>(month);
        flight.day = static_cast<std::uint8_t>(day);
        return range.Keeps(flight);
    };
    EXPECT_TRUE(keeps(2008, 12, 31));
    EXPECT_TRUE(keeps(2009, 1, 1));
    EXPECT_TRUE(keeps(2008, 200, 1)); // month bytes beyond 12 sort after December
    EXPECT_FALSE(keeps(2008, 12, 30));
    EXPECT_FALSE(keeps(2009, 1, 2));
    EXPECT_TRUE(keeps(2009, 0, 255)); // month 0 of 2009 lies before its January
    // 65535 compares above 2009 as a number, so it falls after the range.
    EXPECT_FALSE(keeps(65535, 1, 1));
    // A default range, with both ends open, reports that it keeps all.
    EXPECT_TRUE(DateRange{}.KeepsAll());
}
