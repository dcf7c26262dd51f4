/*
 * Loads logbooks written by LogbookWriter and checks the tables built from them: the logbook rows
 * with their TOTALS row, the planes, airports and statistics lists, and the year totals.
 * LoadLogbookFile stores every row. StreamLogbookFile and StreamLogbook instead hand each flight
 * line to a sink and keep only the totals row, and the tests check that both passes give the same
 * text. Row joins one table row with |. Load saves a writer into a temporary folder and loads it
 * back.
 */
#include "core/numbertext.h"
#include "core/periodtables.h"
#include "formats/loadingpass.h"
#include "formats/streamedpass.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

struct Loaded {
    LogbookLists lists;
    LogbookSummary summary;
};

std::unique_ptr<Loaded> Load(const LogbookWriter& writer) {
    TempDir dir;
    auto loaded = std::make_unique<Loaded>();
    EXPECT_TRUE(LoadLogbookFile(dir.Save(writer), loaded->lists, loaded->summary));
    return loaded;
}

std::string Row(const TextTable& table, std::size_t row) {
    std::string text;
    for (std::size_t k = 0; k < table.ColumnCount(); ++k)
        text += (k ? "|" : "") + std::string(table.GetItemText(row, k));
    return text;
}

std::string Stat(const Loaded& loaded, std::size_t row) {
    return std::string(loaded.lists.statistics.GetItemText(row, 1));
}

} // namespace

TEST(FlightRows, FlightRowAndTotalsRow) {
    FlightToWrite a;
    a.year = 2008;
    a.month = 3;
    a.day = 5;
    a.hour = 7;
    a.minute = 4;
    a.departure = "KSEA";
    a.arrival = "CCCC";
    a.totalHours = 1.5f;
    a.nightHours = 0.25f;
    a.instrumentHours = 0.1f;
    a.flags = 0x40;
    a.category = 3;
    a.registration = "N123";
    a.title = "Goose";
    a.landings = std::vector<LandingToWrite>{{"AAAA", 1}, {"BBBB", 2}};
    a.comment = "50% \"quoted\", done";
    FlightToWrite b;
    b.year = 7;
    b.month = 13; // printed as it stands
    b.day = 0;
    b.departure = "";
    b.arrival = "";
    b.totalHours = 0.5f;
    b.nightHours = 0.75f; // more night than total: a negative day
    b.category = 65535;
    b.title = "Goose";
    const auto loaded = Load(LogbookWriter().Flight(a).Flight(b));
    const TextTable& logbook = loaded->lists.logbook;
    ASSERT_EQ(logbook.RowCount(), 3u);
    // Day hours are total minus night: 1.50 - 0.25 = 1.25. Category 3 shows as Water and the 0x40
    // flag as Yes. The arrival is added to the landings as CCCC/1, which gives a count of 1 + 2 +
    // 1 = 4.
    EXPECT_EQ(Row(logbook, 0), "05/03/2008|07:04|Goose|N123|KSEA|CCCC|1.50|1.25|0.25|0.10|Yes|"
                               "Water|AAAA/1,BBBB/2,CCCC/1|4|50% \"quoted\", done");
    // The hour and registration left unset come out as 12:00 and N172SP. Year 7 is padded to four
    // digits, category 65535 shows as Unknown, and with no arrival there are no landings.
    EXPECT_EQ(Row(logbook, 1), "00/13/0007|12:00|Goose|N172SP|||0.50|-0.25|0.75|0.00||Unknown||0|");
    // The hour columns sum both flights: 1.5 + 0.5 = 2.0 total, 1.25 - 0.25 = 1.0 day, 0.25 + 0.75
    // = 1.0 night, and the flagged flight's 1.5 in the flag column.
    EXPECT_EQ(Row(logbook, 2), "TOTALS||1||1||2.0|1.0|1.0|0.1|1.5|||4|");
}

// Texts are copied by their length in pieces of several sizes: every
// length, each text's bytes distinct, both in the stored row and the line.
TEST(FlightRows, TextsOfEveryLengthAreCopiedWhole) {
    LogbookWriter writer;
    const auto text = [](char first, std::size_t length) {
        std::string made;
        for (std::size_t i = 0; i < length; ++i)
            made += static_cast<char>(first + i % 26);
        return made;
    };
    std::vector<std::string> expected;
    for (std::size_t length = 0; length <= 40; ++length) {
        FlightToWrite flight;
        flight.title = text('a', length);
        // Registrations are capped at 10 characters and departures at 4. The arrival is empty, so
        // no landing is added to the row.
        flight.registration = text('A', std::min<std::size_t>(length, 10));
        flight.departure = text('K', std::min<std::size_t>(length, 4));
        flight.arrival = "";
        flight.comment = text('0', length);
        writer.Flight(flight);
        expected.push_back(flight.title + "|" + flight.registration + "|" + flight.departure + "|" +
                           *flight.comment);
    }
    const auto loaded = Load(writer);
    LogbookLists lists;
    LogbookSummary summary;
    std::string lines;
    TempDir dir;
    ASSERT_TRUE(StreamLogbookFile(dir.Save(writer), lists, summary, ',',
                                  [&](std::string_view line) { lines += line; }));
    // The line's cells hold no comma here.
    std::vector<std::vector<std::string>> lineCells(1, std::vector<std::string>(1));
    // Splits the streamed text into lines at each CRLF and into cells at each comma.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines.compare(i, 2, "\r\n") == 0) {
            lineCells.emplace_back(1);
            ++i;
        } else if (lines[i] == ',') {
            lineCells.back().emplace_back();
        } else {
            lineCells.back().back() += lines[i];
        }
    }
    // The streamed lines have no TOTALS row, so this count is the number of flights plus one.
    ASSERT_EQ(lineCells.size(), expected.size() + 1); // and the empty one after the last
    const TextTable& logbook = loaded->lists.logbook;
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(std::string(logbook.GetItemText(row, 2)) + "|" +
                      std::string(logbook.GetItemText(row, 3)) + "|" +
                      std::string(logbook.GetItemText(row, 4)) + "|" +
                      std::string(logbook.GetItemText(row, 14)),
                  expected[row]);
        const std::vector<std::string>& cells = lineCells[row];
        // Every line has the logbook's 15 columns, with the comment at index 14.
        ASSERT_EQ(cells.size(), 15u) << "line " << row;
        EXPECT_EQ(cells[2] + "|" + cells[3] + "|" + cells[4] + "|" + cells[14], expected[row]);
    }
}

TEST(FlightRows, LandingsTextAndCountCases) {
    struct Case {
        std::string arrival;
        std::optional<std::vector<LandingToWrite>> landings;
        std::string text;
        std::string count;
    };
    // The cases are: nothing at all; landings without an arrival; an entry with no airport, shown
    // as /3 before the arrival's KPDX/1 for a count of 3 + 1 = 4; and an entry of zero landings
    // that is listed but adds nothing.
    const std::vector<Case> cases = {
        {"", std::nullopt, "", "0"},
        {"", std::vector<LandingToWrite>{{"AAAA", 2}}, "AAAA/2", "2"},
        {"KPDX", std::vector<LandingToWrite>{{"", 3}}, "/3,KPDX/1", "4"},
        {"KPDX", std::vector<LandingToWrite>{{"ZZZZ", 0}}, "ZZZZ/0,KPDX/1", "1"},
    };
    for (const Case& c : cases) {
        const auto loaded =
            Load(LogbookWriter().Flight({.arrival = c.arrival, .landings = c.landings}));
        EXPECT_EQ(loaded->lists.logbook.GetItemText(0, 12), c.text);
        EXPECT_EQ(loaded->lists.logbook.GetItemText(0, 13), c.count);
        // With a single flight, the TOTALS row (row 1) carries the same landing count.
        EXPECT_EQ(loaded->lists.logbook.GetItemText(1, 13), c.count); // landingTotal
    }
}

TEST(SummaryTables, PlanesAirportsAndStatistics) {
    LogbookWriter writer;
    writer.Flight({.title = "b", .departure = "AAAA", .arrival = "AAAA", .totalHours = 1.5f});
    writer.Flight({.title = "B", .departure = "KSEA", .arrival = "", .totalHours = 3.0f});
    writer.Flight({.title = "b",
                   .departure = "",
                   .arrival = "LFPG",
                   .totalHours = 0.5f,
                   .landings = std::vector<LandingToWrite>{{"EGLL", 0}, {"", 4}}});
    writer.Flight({.title = "", .departure = "", .arrival = "", .totalHours = 1.0f});
    writer.Flight({.title = "\xE9t\xE9", .departure = "", .arrival = "", .totalHours = 4.0f});
    const auto loaded = Load(writer);

    const TextTable& planes = loaded->lists.planes;
    // Planes are grouped by exact title and ordered by their bytes: the empty title, then B, then
    // b (1.5 + 0.5 = 2.0), then the title with high bytes.
    ASSERT_EQ(planes.RowCount(), 4u);
    EXPECT_EQ(Row(planes, 0), "|1.0");
    EXPECT_EQ(Row(planes, 1), "B|3.0");
    EXPECT_EQ(Row(planes, 2), "b|2.0");
    EXPECT_EQ(Row(planes, 3), "\xE9t\xE9|4.0"); // bytes above 127 after ASCII

    const TextTable& airports = loaded->lists.airports;
    // Empty airport codes get no row. EGLL is listed with zero landings, and AAAA counts one
    // take-off and one landing from the same flight.
    ASSERT_EQ(airports.RowCount(), 4u);
    EXPECT_EQ(Row(airports, 0), "AAAA|1|1");
    EXPECT_EQ(Row(airports, 1), "EGLL|0|0");
    EXPECT_EQ(Row(airports, 2), "KSEA|0|1");
    EXPECT_EQ(Row(airports, 3), "LFPG|1|0");

    const std::vector<std::string> labels = {
        "Flights", "Planes used", "Airports used", "Take Off", "Landing",
        "Hours",   "Night",       "IFR",           "Multi",    "Avg Flight Time"};
    ASSERT_EQ(loaded->lists.statistics.RowCount(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(loaded->lists.statistics.GetItemText(i, 0), labels[i]);
    EXPECT_EQ(Stat(*loaded, 0), "5");
    EXPECT_EQ(Stat(*loaded, 1), "4");
    EXPECT_EQ(Stat(*loaded, 2), "4");
    // Take-offs count the two flights that have a departure, AAAA and KSEA.
    EXPECT_EQ(Stat(*loaded, 3), "2");
    EXPECT_EQ(Stat(*loaded, 4), "6"); // the empty-airport entry counts here only
    // 10.0 hours over 5 flights gives row 9's average of 2.00 hours, or 120 minutes.
    EXPECT_EQ(Stat(*loaded, 5), "10.0");
    EXPECT_EQ(Stat(*loaded, 9), "2.00 hours (120 min)");
}

TEST(SummaryTables, AverageFlightTime) {
    struct Case {
        std::vector<float> hours;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{0.7f}, "0.70 hours (41 min)"}, // single-precision 0.7 is just below 0.7
        {{2.5f, 2.5f, 2.5f, 2.5f}, "2.50 hours (150 min)"},
        {{4.0f, 3.0f, 3.0f}, "3.33 hours (200 min)"},
        {{}, "0.00 hours (0 min)"},
    };
    for (const Case& c : cases) {
        LogbookWriter writer;
        // A record that is not a flight, present in every case, including the one with no flights.
        writer.Record(1, "x");
        for (float hours : c.hours)
            writer.Flight({.totalHours = hours});
        const auto loaded = Load(writer);
        EXPECT_EQ(Stat(*loaded, 9), c.text);
    }
}

TEST(SummaryTables, FileWithoutFlightsGivesTotalsRowAndZeroStatistics) {
    const auto loaded = Load(LogbookWriter().Record(3, "not a flight"));
    ASSERT_EQ(loaded->lists.logbook.RowCount(), 1u);
    EXPECT_EQ(Row(loaded->lists.logbook, 0), "TOTALS||0||0||0.0|0.0|0.0|0.0|0.0|||0|");
    EXPECT_TRUE(loaded->lists.planes.Empty());
    EXPECT_TRUE(loaded->lists.airports.Empty());
    // Rows 0 to 4 are counts and rows 5 to 8 are hours, so their zeros are shown without and with
    // a decimal.
    for (std::size_t row : {0, 1, 2, 3, 4})
        EXPECT_EQ(Stat(*loaded, row), "0");
    for (std::size_t row : {5, 6, 7, 8})
        EXPECT_EQ(Stat(*loaded, row), "0.0");
}

TEST(SummaryTables, HourSumsAreDoublePrecisionInFileOrder) {
    TempDir dir;
    const auto path = dir.Save(DriftingHoursLogbook());
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    const auto stat = [&](std::size_t row) {
        return std::string(lists.statistics.GetItemText(row, 1));
    };
    // The statistics, the TOTALS row and the single plane all show the same 100030.0 hours.
    EXPECT_EQ(stat(5), "100030.0");
    EXPECT_EQ(stat(6), "30.0");
    using enum LogbookColumn;
    const std::size_t totals = lists.logbook.RowCount() - 1;
    EXPECT_EQ(lists.logbook.GetItemText(totals, Index(Total)), "100030.0");
    EXPECT_EQ(lists.logbook.GetItemText(totals, Index(Day)), "100000.0");
    EXPECT_EQ(lists.logbook.GetItemText(totals, Index(Night)), "30.0");
    EXPECT_EQ(Row(lists.planes, 0), "Cub|100030.0");

    PeriodTotals periods;
    // Each flight read is added to PeriodTotals, and the year table is made from those totals.
    ASSERT_TRUE(ReadKeptFlights(path, {}, [&](const FlightRecord& f) { periods.Add(f); }));
    const TextTable years = MakePeriodTable(periods, Period::Year);
    // 2008 holds 1001 flights with 100000.0 day and 10.0 night hours; 2010 holds 1000 flights that
    // are all night.
    EXPECT_EQ(Row(years, 0), "2008|1001|100010.0|100000.0|10.0|0.0|0.0|1001");
    EXPECT_EQ(Row(years, 2), "2010|1000|10.0|0.0|10.0|0.0|0.0|1000");
    // The statistics agree with the years' figures, unrounded, summed again.
    double yearsHours = 0;
    for (const auto& [year, figures] : periods.Figures(Period::Year))
        yearsHours += figures.hours;
    EXPECT_EQ(FixedText(yearsHours, 1), stat(5));
    // The summary keeps the exact sum, which is 100030 to three decimals.
    EXPECT_EQ(FixedText(summary.hoursTotal, 3), "100030.000");
}

TEST(SummaryTables, UnopenableFileEmptiesSummaryListsAndAddsNoRows) {
    LogbookLists lists;
    LogbookSummary summary;
    // A stale row that the failed load must clear.
    lists.planes.AppendRow({"old", "1.0"});
    TempDir dir;
    EXPECT_FALSE(LoadLogbookFile(dir / "missing.bin", lists, summary));
    EXPECT_TRUE(lists.planes.Empty());
    EXPECT_TRUE(lists.statistics.Empty());
    EXPECT_TRUE(lists.logbook.Empty());
}

namespace {

// The CSV line a streamed pass should give for a stored row: the cells joined by the separator,
// with no quoting, ending in CRLF.
std::string JoinedLine(const TextTable& table, std::size_t row, char separator) {
    std::string line;
    for (std::size_t k = 0; k < table.ColumnCount(); ++k)
        (line += k ? std::string(1, separator) : "") += table.GetItemText(row, k);
    return line + "\r\n";
}

// A generated logbook of the flights given, saved in dir.
std::filesystem::path SaveGenerated(const TempDir& dir, std::size_t flights) {
    LogbookWriter writer;
    quill::testing::GeneratorOptions options;
    options.flights = flights;
    GenerateLogbook(writer, options);
    return dir.Save(writer);
}

std::vector<std::string> AllRows(const TextTable& table) {
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < table.RowCount(); ++r)
        rows.push_back(Row(table, r));
    return rows;
}

} // namespace

TEST(StreamedFlightRows, LinesAndSummaryListsAreThoseOfTheStoredPass) {
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GeneratorOptions options;
    options.flights = 9000; // past the reader's first megabyte
    options.seed = 11;
    GenerateLogbook(writer, options);
    writer.Flight(FlightToWrite{}); // and one of empty texts
    const auto path = dir.Save(writer);

    LogbookLists stored;
    LogbookSummary storedSummary;
    ASSERT_TRUE(LoadLogbookFile(path, stored, storedSummary));

    LogbookLists streamed;
    LogbookSummary summary;
    std::vector<std::string> lines;
    ASSERT_TRUE(StreamLogbookFile(path, streamed, summary, ';',
                                  [&](std::string_view line) { lines.emplace_back(line); }));

    // The stored logbook has one row more than the lines handed on, namely its TOTALS row.
    ASSERT_EQ(lines.size() + 1, stored.logbook.RowCount());
    for (std::size_t r = 0; r < lines.size(); ++r)
        ASSERT_EQ(lines[r], JoinedLine(stored.logbook, r, ';')) << "row " << r;
    // The logbook list keeps the totals row alone.
    ASSERT_EQ(streamed.logbook.RowCount(), 1u);
    EXPECT_EQ(Row(streamed.logbook, 0), Row(stored.logbook, stored.logbook.RowCount() - 1));
    // The summary lists built while streaming equal those built by the stored pass.
    EXPECT_EQ(AllRows(streamed.statistics), AllRows(stored.statistics));
    EXPECT_EQ(AllRows(streamed.planes), AllRows(stored.planes));
    EXPECT_EQ(AllRows(streamed.airports), AllRows(stored.airports));
}

TEST(StreamedFlightRows, FailuresReachTheCaller) {
    TempDir dir;
    const auto path = SaveGenerated(dir, 20000);

    // A sink that fails part way: the pass ends with its exception.
    LogbookLists lists;
    LogbookSummary summary;
    std::size_t calls = 0;
    // The 5000th call throws. The exception leaves StreamLogbookFile, and no further line is
    // handed on.
    EXPECT_THROW(StreamLogbookFile(path, lists, summary, ',',
                                   [&](std::string_view) {
                                       if (++calls == 5000)
                                           throw std::runtime_error("disk gone");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(calls, 5000u);

    // A file that cannot be opened hands on nothing.
    bool called = false;
    // A missing file gives a failed Result that carries the path, and the statistics list stays
    // empty.
    const Result streamed = StreamLogbookFile(dir / "missing.bin", lists, summary, ',',
                                              [&](std::string_view) { called = true; });
    EXPECT_FALSE(called);
    ASSERT_FALSE(streamed);
    EXPECT_EQ(streamed.GetFailure().path, dir / "missing.bin");
    EXPECT_EQ(lists.statistics.RowCount(), 0u);
}

TEST(StreamedFlightRows, ASinkThatFailsEndsThePass) {
    TempDir dir;
    const auto path = SaveGenerated(dir, 20000);
    {
        std::size_t calls = 0;
        LogbookFile file;
        ASSERT_TRUE(file.Open(path));
        // The FlushBuffer is given 64 << 10, that is 65536, as its size. Twenty thousand flights
        // make it call the sink several times, and the third call throws.
        FlushBuffer lines(
            [&](std::string_view) {
                if (++calls == 3)
                    throw std::runtime_error("disk gone");
            },
            64 << 10);
        LogbookLists lists;
        LogbookSummary summary;
        EXPECT_THROW(StreamLogbook(file, lists, summary, ',', lines, {}), std::runtime_error);
        // Nothing is handed on after the failure.
        EXPECT_EQ(calls, 3u);
    }
}
