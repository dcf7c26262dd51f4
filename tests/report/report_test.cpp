// The flight report read back: its structure, its escaping of whatever the
// logbook holds, and its figures against the tables the rest of the program
// makes of the same flights.
#include "core/periodtables.h"
#include "core/rowsort.h"
#include "core/windows1252.h"
#include "formats/loadingpass.h"
#include "htmlreader.h"
#include "places/airportnames.h"
#include "report/htmlreport.h"
#include "report/reportfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quill;
using quill::testing::Dated;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;
using quill::testing::ReadHtmlReport;
using quill::testing::ReadReport;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A table as the report shows it: the title row, then every row.
Rows Shown(const TextTable& table, std::size_t first = 0) {
    // Row 0 holds the column titles. Titles and cells go through AppendWindows1252AsUtf8 because
    // the table keeps Windows-1252 text while the HTML reader yields UTF-8, so both sides compare
    // as UTF-8.
    Rows rows(1);
    for (const ColumnSpec& column : table.Columns()) {
        std::string title;
        AppendWindows1252AsUtf8(title, column.title);
        rows[0].push_back(title);
    }
    // Starting at `first` skips that many leading rows but keeps the title row. This lets a full
    // list be compared with a report whose flight list left its first flights out.
    for (std::size_t r = first; r < table.RowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t k = 0; k < table.ColumnCount(); ++k) {
            std::string cell;
            AppendWindows1252AsUtf8(cell, table.GetItemText(r, k));
            rows.back().push_back(cell);
        }
    }
    return rows;
}

// Keeps the raw page for searches in the markup beside its parsed form.
struct Made {
    std::string html;
    ReadReport read;
};

// Reads the range's data, builds the page with a fixed made-time so the "made" text can be checked
// word for word, and parses the page back. Both checks use EXPECT rather than ASSERT, so a test
// goes on to its own checks even when reading or parsing went wrong.
Made Report(const std::filesystem::path& logbook, const DateRange& range = {},
            const std::string& name = "logbook.bin", std::size_t flightRows = kReportFlightRows) {
    ReportData data;
    EXPECT_TRUE(ReadReportData(logbook, range, data, flightRows));
    Made made;
    made.html = MakeHtmlReport(data, {name, range, "2026-12-12 17:30"});
    made.read = ReadHtmlReport(made.html);
    EXPECT_EQ(made.read.problems, std::vector<std::string>{});
    return made;
}

// Generates `flights` flights from `seed` and saves the result into `dir`.
std::filesystem::path GeneratedLogbook(const TempDir& dir, std::size_t flights,
                                       std::uint32_t seed) {
    quill::testing::GeneratorOptions options;
    options.flights = flights;
    options.seed = seed;
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, options);
    return dir.Save(writer);
}

// A style sheet's declarations by selector, those inside "@media print" apart.
struct StyleRules {
    // Rules outside any @media block land here, and so do rules inside any @media block other than
    // exactly "@media print", since inPrint is false there.
    std::map<std::string, std::map<std::string, std::string>> screen; // and paper
    std::map<std::string, std::map<std::string, std::string>> print;
};

// Trims only spaces and newlines, not tabs. An all-blank text gives "". For " a b\n", first is 1
// and last is 3, so the length is 3 - 1 + 1 = 3, giving "a b".
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \n");
    const auto last = text.find_last_not_of(" \n");
    return first == std::string_view::npos ? "" : std::string(text.substr(first, last - first + 1));
}

// Parts of text split at `separator` outside parentheses.
std::vector<std::string> SplitOutsideParentheses(std::string_view text, char separator) {
    // Starts with one empty part, so empty text gives {""} and a trailing separator leaves an
    // empty last part. Depth counts parentheses, so a separator inside "(...)" does not split.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : text) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == separator && depth == 0)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

StyleRules ParseStyle(const std::string& css) {
    StyleRules rules;
    bool inPrint = false;
    // Each pass looks for the next '{' and the next '}' from `at`; the loop ends when no '{' is
    // left.
    for (std::size_t at = 0;;) {
        const std::size_t open = css.find('{', at);
        const std::size_t close = css.find('}', at);
        // Ordinary rules are consumed whole below, including their '}'. So a '}' met before any
        // '{' can only close an @media block, which ends the print section.
        if (close != std::string::npos && (open == std::string::npos || close < open)) {
            inPrint = false; // the end of an @media block
            at = close + 1;
            continue;
        }
        if (open == std::string::npos)
            break;
        // The prelude is the text since the last brace consumed: either a selector list or an
        // @media query.
        const std::string prelude = Trimmed(std::string_view(css).substr(at, open - at));
        // An @media block is entered without consuming its '}', which the branch above meets
        // later. Only the exact query "@media print" routes rules into `print`.
        if (prelude.starts_with("@media")) {
            inPrint = prelude == "@media print";
            at = open + 1;
            continue;
        }
        // A rule's body runs from its '{' to the first '}' after it.
        const std::size_t end = css.find('}', open);
        auto& target = inPrint ? rules.print : rules.screen;
        // Every selector in a comma list gets every declaration of the body. A later declaration
        // of the same property for the same selector overwrites the earlier one. Parts without a
        // colon, such as the empty part after a trailing ';', are skipped.
        for (const std::string& selector : SplitOutsideParentheses(prelude, ',')) {
            for (const std::string& declaration : SplitOutsideParentheses(
                     std::string_view(css).substr(open + 1, end - open - 1), ';')) {
                const auto colon = declaration.find(':');
                if (colon != std::string::npos)
                    target[Trimmed(selector)][Trimmed(declaration.substr(0, colon))] =
                        Trimmed(declaration.substr(colon + 1));
            }
        }
        // Goes on after the rule's closing brace.
        at = end + 1;
    }
    return rules;
}

} // namespace

TEST(Report, HoldsEverySectionAndNothingThatLoadsOrRuns) {
    TempDir dir;
    // Three hundred generated flights are enough to fill every table and chart the test looks for.
    const Made made = Report(GeneratedLogbook(dir, 300, 3));
    for (const char* id : {"statistics", "years", "months", "planes", "airports", "flights",
                           "places-figures", "countries"})
        EXPECT_TRUE(made.read.tables.contains(id)) << id;
    // The map needs at least two paths, one for the land and one for a route, and at least one
    // circle.
    EXPECT_GT(made.read.figureElements.at("map").at("path"), 1) << "the land and a route";
    EXPECT_GT(made.read.figureElements.at("map").at("circle"), 0);
    for (const char* id :
         {"chart-split", "chart-months", "chart-years", "chart-planes", "chart-airports"})
        EXPECT_GT(made.read.figureElements.at(id).at("rect"), 0) << id;
    // Nothing fetched: no links, no imports, no references but to the page's
    // own hatching pattern; the one URL is SVG's namespace name.
    EXPECT_EQ(made.read.style.find("url("), std::string::npos);
    EXPECT_EQ(made.read.style.find("@import"), std::string::npos);
    // Works on a copy so the allowed references can be erased before searching for banned text.
    // Each search starts again from the beginning because an erase shifts what follows.
    std::string rest = made.html;
    for (const char* allowed :
         {"xmlns=\"http://www.w3.org/2000/svg\"", "url(#hatch)", "url(#map-frame)"})
        for (std::size_t at = rest.find(allowed); at != std::string::npos; at = rest.find(allowed))
            rest.erase(at, std::string(allowed).size());
    // "//" also catches a URL written without a scheme.
    for (const char* banned : {"http:", "https:", "url(", "//", "<script", "<link", "<img"})
        EXPECT_EQ(rest.find(banned), std::string::npos) << banned;
    // The print rules must exist, since the next test reads them.
    EXPECT_NE(made.read.style.find("@page"), std::string::npos);
    EXPECT_NE(made.read.style.find("@media print"), std::string::npos);
    // The "made" text comes from the fixed time that Report passes in. The range text is the one
    // shown for an empty DateRange.
    EXPECT_EQ(made.read.texts.at("made"), "Made 2026-12-12 17:30");
    EXPECT_EQ(made.read.texts.at("range"), "Every flight of the logbook");
}

// What keeps the printed pages whole, read from the page's own style sheet
// and markup: no row split across pages, the header row on every page, each
// heading and note kept with what follows, the footer on the flight list's
// last page rather than on a page of its own.
TEST(Report, PrintsWithoutSplitRowsLoneHeadingsOrALoneFooter) {
    TempDir dir;
    // With 1200 flights the list exceeds the default 1000 rows, so the page also carries the
    // left-out note checked at the end.
    const Made made = Report(GeneratedLogbook(dir, 1200, 5));
    const StyleRules style = ParseStyle(made.read.style);
    EXPECT_EQ(style.print.at("tr").at("break-inside"), "avoid");
    EXPECT_EQ(style.print.at("figure").at("break-inside"), "avoid");
    EXPECT_EQ(style.print.at("thead").at("display"), "table-header-group");
    // The h2 rule is looked up among the screen rules because it sits outside "@media print", so
    // it applies on paper as well.
    EXPECT_EQ(style.screen.at("h2").at("break-after"), "avoid");
    EXPECT_EQ(style.print.at("p.note").at("break-after"), "avoid");
    EXPECT_EQ(style.print.at("footer").at("break-before"), "avoid");
    // The same named page: a change of page would start a new sheet.
    EXPECT_EQ(style.print.at("footer").at("page"), style.print.at("section.flightlist").at("page"));
    // The footer must follow the flight list's section directly, with nothing between them, so it
    // can share that section's last page.
    EXPECT_NE(made.html.find("</table></section><footer id=\"credits\">"), std::string::npos);
    EXPECT_TRUE(made.html.ends_with("</footer></body></html>\n"));

    // Each heading is followed, within its section, by what it heads; each
    // note before a table by that table.
    std::size_t headings = 0;
    // The loop's increment also counts the heading just checked.
    for (std::size_t at = made.html.find("</h2>"); at != std::string::npos;
         at = made.html.find("</h2>", at + 1), ++headings) {
        // Adding 5 skips the five characters of "</h2>". Forty characters are enough for the
        // prefixes tested, and substr stops short at the end of the page.
        const std::string next = made.html.substr(at + 5, 40);
        const bool heads = next.starts_with("<table") || next.starts_with("<figure") ||
                           next.starts_with("<p class=\"note\"") || next.starts_with("<div");
        EXPECT_TRUE(heads) << next;
    }
    // The page has exactly nine headings.
    EXPECT_EQ(headings, 9u);
    // Present because 1200 flights exceed the 1000 rows the list shows.
    EXPECT_TRUE(made.read.texts.contains("left-out"));
}

TEST(Report, LogbookTextIsDecodedAndShownAsTextNeverAsMarkup) {
    // Fields hold markup, entity text, quotes, bytes outside ASCII and control characters, so that
    // every path from logbook text to page is exercised.
    const FlightToWrite hostile =
        Dated(2008, 3, 5,
              {.title = "<script>alert(\"x\")</script>",
               .registration = "N&lt;1\"",
               .departure = "<a>",
               .arrival = "&#",
               .totalHours = 1.5f,
               .landings = std::vector<LandingToWrite>{{"'on", 2}},
               .comment = "\"quoted\" & <b>bold</b> 'single' caf\xE9 \x80 tab\there\x01"});
    TempDir dir;
    const auto logbook = dir.Save(LogbookWriter().Flight(hostile).Flight(
        Dated(2008, 3, 6, {.title = "</td>", .totalHours = 1})));
    // The file name mixes markup characters with a byte that is not valid UTF-8.
    const Made made = Report(logbook, {}, "my <logbook> & \"co\" \xFF.bin");

    const auto& flights = made.read.tables.at("flights");
    ASSERT_EQ(flights.size(), 4u); // titles, two flights, totals
    EXPECT_EQ(flights[1][2], "<script>alert(\"x\")</script>");
    // The entity text shows as literal characters, so its '&' was escaped rather than passed
    // through as markup.
    EXPECT_EQ(flights[1][3], "N&lt;1\"");
    EXPECT_EQ(flights[1][4], "<a>");
    EXPECT_EQ(flights[1][5], "&#");
    // The expected text joins the written landing with the arrival counted once, separated by a
    // comma.
    EXPECT_EQ(flights[1][12], "'on/2,&#/1");
    // The tab and the control byte each become a space, and the non-ASCII bytes are converted from
    // Windows-1252 to their UTF-8 forms.
    EXPECT_EQ(flights[1][14],
              "\"quoted\" & <b>bold</b> 'single' caf\xC3\xA9 \xE2\x82\xAC tab here ");
    EXPECT_EQ(flights[2][2], "</td>");
    EXPECT_EQ(made.read.tables.at("planes")[1][0], "<script>alert(\"x\")</script>");
    EXPECT_EQ(made.read.tables.at("airports")[1][0], "'on");
    // The file name is UTF-8 already; a byte that is not becomes U+FFFD.
    const std::string header = made.read.texts.at("covered");
    EXPECT_EQ(header, "Flights from 2008-03-05 to 2008-03-06");
    // The file name is escaped in the page, and its invalid byte becomes U+FFFD written as UTF-8.
    EXPECT_NE(made.html.find("my &lt;logbook&gt; &amp; &quot;co&quot; \xEF\xBF\xBD.bin"),
              std::string::npos);
    // Only the report's own elements, whatever the texts said.
    for (const std::string& element : made.read.elements) {
        EXPECT_NE(element, "script");
        EXPECT_NE(element, "b");
        EXPECT_NE(element, "a");
    }
}

// X-Plane's names are UTF-8 already: shown as the characters they are,
// still as text, never as markup.
TEST(Report, AnXPlaneLogbooksUtf8NamesShowAsTheirCharacters) {
    TempDir dir;
    const auto logbook = dir / "X-Plane Pilot.txt";
    // The names are UTF-8 already and must pass through unchanged, unlike the Windows-1252 logbook
    // above, while still being escaped.
    WriteFile(logbook, "I\n1100 Version\n"
                       "2 230101 \xE6\x9D\xB1 RJAA 1 1.5 0.5 0.0 1.5 JA01  "
                       "Caf\xC3\xA9 <b>\xE3\x83\x9C</b>\n99\n");
    const Made made = Report(logbook, {}, "X-Plane Pilot.txt");
    const auto& flights = made.read.tables.at("flights");
    // The title row, the single flight and the totals row.
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_EQ(flights[1][2], "Caf\xC3\xA9 <b>\xE3\x83\x9C</b>");
    EXPECT_EQ(flights[1][4], "\xE6\x9D\xB1");
    EXPECT_EQ(made.read.tables.at("planes")[1][0], "Caf\xC3\xA9 <b>\xE3\x83\x9C</b>");
    for (const std::string& element : made.read.elements)
        EXPECT_NE(element, "b");
}

TEST(Report, FiguresAreThoseOfTheTablesForTheSameRange) {
    TempDir dir;
    const auto logbook = GeneratedLogbook(dir, 2500, 17);
    // Checks the whole logbook, a closed range and a range open at its end.
    const DateRange ranges[] = {{},
                                {MakeFlightDay(2007, 6, 1), MakeFlightDay(2008, 6, 30)},
                                {MakeFlightDay(2030, 1, 1), {}}};
    for (const DateRange& range : ranges) {
        // The trace shows the range's start as a day number, or "all" when the range has no start.
        SCOPED_TRACE(range.from ? std::to_string(*range.from) : "all");
        // kEveryFlight keeps the list uncut so it can equal lists.logbook in full.
        const Made made = Report(logbook, range, "logbook.bin", kEveryFlight);

        LogbookLists lists;
        LogbookSummary summary;
        ASSERT_TRUE(LoadLogbookFile(logbook, lists, summary, range));
        // The report must order planes and airports as this sort on column 1 does, since the
        // tables are compared row for row.
        SortListRows(lists.planes, ListKind::Planes, 1, false);
        SortListRows(lists.airports, ListKind::Airports, 1, false);
        PeriodTotals periods;
        // The period totals are built from each flight the range keeps, the same source the year
        // and month tables use.
        ASSERT_TRUE(
            ReadKeptFlights(logbook, range, [&](const FlightRecord& f) { periods.Add(f); }));

        EXPECT_EQ(made.read.tables.at("statistics"), Shown(lists.statistics));
        EXPECT_EQ(made.read.tables.at("planes"), Shown(lists.planes));
        // The airports table is compared after AirportListWithNames has added the place names.
        EXPECT_EQ(made.read.tables.at("airports"), Shown(AirportListWithNames(lists.airports)));
        EXPECT_EQ(made.read.tables.at("flights"), Shown(lists.logbook));
        EXPECT_EQ(made.read.tables.at("years"), Shown(MakePeriodTable(periods, Period::Year)));
        EXPECT_EQ(made.read.tables.at("months"), Shown(MakePeriodTable(periods, Period::Month)));
        EXPECT_EQ(made.read.texts.contains("left-out"), false);

        // Each month's bar carries its hours as the table shows them.
        const auto& months = made.read.tables.at("months");
        const std::string& chart = made.read.texts.at("chart-months");
        // Column 0 is the month and column 2 its hours, so each bar's text must contain "month:
        // hours".
        for (std::size_t r = 1; r < months.size(); ++r)
            EXPECT_NE(chart.find(months[r][0] + ": " + months[r][2]), std::string::npos);
        const auto& statistics = made.read.tables.at("statistics");
        // Row 7 of the statistics table is expected to be the night hours.
        ASSERT_EQ(statistics[7][0], "Night");
        // The split chart puts the hours right after the word "Night", followed by " h".
        EXPECT_NE(made.read.texts.at("chart-split").find("Night" + statistics[7][1] + " h"),
                  std::string::npos);
    }
}

TEST(Report, TheListShowsTheLastFlightsAskedForAndSaysSo) {
    TempDir dir;
    // 1057 flights exceed the default 1000 rows by 57.
    const auto logbook = GeneratedLogbook(dir, 1057, 23);
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(logbook, lists, summary));
    // For each row limit, the flights left out and the note expected.
    const struct {
        std::size_t flightRows;
        std::size_t leftOut;
        const char* note; // "" when none is left out
    } cases[] = {
        {kReportFlightRows, 57,
         "The first 57 flights are left out; the list shows the last 1000 in file order. "
         "The totals, charts and tables count all 1057."},
        {1, 1056,
         "The first 1056 flights are left out; the list shows the last 1 in file order. "
         "The totals, charts and tables count all 1057."},
        {1057, 0, ""},
        {kEveryFlight, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flightRows);
        const Made made = Report(logbook, {}, "logbook.bin", c.flightRows);
        // The last flights and the totals of all.
        EXPECT_EQ(made.read.tables.at("flights"), Shown(lists.logbook, c.leftOut));
        // An empty note means that no note may appear.
        EXPECT_EQ(made.read.texts.contains("left-out"), *c.note != 0);
        if (*c.note != 0) {
            EXPECT_EQ(made.read.texts.at("left-out"), c.note);
        }
        // The count of flights covers all 1057, whatever number of rows the list shows.
        EXPECT_EQ(made.read.tables.at("statistics")[1][1], "1057");
    }
}

TEST(Report, HoursAreSummedInDoublePrecisionLikeTheTables) {
    TempDir dir;
    const Made made = Report(dir.Save(DriftingHoursLogbook()));
    // Every total is expected to print the same figure with one decimal, whether it appears in the
    // statistics, the planes table or the flight list's totals row.
    EXPECT_EQ(made.read.tables.at("statistics")[6],
              (std::vector<std::string>{"Hours", "100030.0"}));
    EXPECT_EQ(made.read.tables.at("planes")[1], (std::vector<std::string>{"Cub", "100030.0"}));
    const auto& years = made.read.tables.at("years");
    // The title row and three more rows.
    ASSERT_EQ(years.size(), 4u);
    EXPECT_EQ(years[1][2], "100010.0");
    // The totals row is the last row of the flight list.
    const auto& totals = made.read.tables.at("flights").back();
    EXPECT_EQ(totals[6], "100030.0");
    EXPECT_EQ(totals[7], "100000.0");
}

TEST(Report, ChartsStaySmallWhateverTheLogbookHolds) {
    // Every flight in a month and a plane of its own: the planes table lists
    // them all, the months and years charts and tables only the last 120
    // months and the last 60 years, the planes chart ten bars.
    LogbookWriter writer;
    // Flight i falls in year 1000 + i / 12 and month 1 + i % 12, so 3000 flights fill 3000 months
    // across the years 1000 to 1249. The last 120 months run from 1240-01 to 1249-12, and the last
    // 60 years start at 1190. That leaves 3000 - 120 = 2880 earlier months out.
    for (int i = 0; i < 3000; ++i)
        writer.Flight(Dated(
            1000 + i / 12, 1 + i % 12, 1,
            {.title = "Plane " + std::to_string(i), .totalHours = 1.0f + static_cast<float>(i)}));
    TempDir dir;
    const Made made = Report(dir.Save(writer));
    // One row per plane plus the title row: 3000 + 1 = 3001.
    EXPECT_EQ(made.read.tables.at("planes").size(), 3001u);
    const auto& months = made.read.tables.at("months");
    ASSERT_EQ(months.size(), 121u);
    EXPECT_EQ(months[1][0], "1240-01");
    EXPECT_EQ(months.back()[0], "1249-12");
    EXPECT_EQ(made.read.tables.at("years").size(), 61u);
    EXPECT_EQ(made.read.tables.at("years")[1][0], "1190");
    EXPECT_NE(made.html.find("The 2880 earlier months are left out; the totals count them."),
              std::string::npos);
    EXPECT_EQ(made.read.figureElements.at("chart-months").at("rect"), 120);
    EXPECT_EQ(made.read.figureElements.at("chart-years").at("rect"), 60);
    EXPECT_EQ(made.read.figureElements.at("chart-planes").at("rect"), 10);
    EXPECT_NE(made.read.texts.at("chart-months").find("the last 120 of 3000 months"),
              std::string::npos);
    // The page must stay under 2 << 20 = 2097152 bytes.
    EXPECT_LT(made.html.size(), std::size_t{2} << 20);
}

TEST(Report, NonFiniteAndNegativeHoursDrawNoBarButShowTheirText) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogbookWriter writer;
    // Negating a quiet NaN gives a NaN with its sign bit set, which is shown as "-nan".
    writer.Flight(Dated(2008, 1, 1, {.title = "Lost", .totalHours = -nan}));
    writer.Flight(Dated(2009, 1, 1, {.title = "Negative", .totalHours = -3.0f}));
    writer.Flight(Dated(
        2010, 1, 1, {.title = "Endless", .totalHours = std::numeric_limits<float>::infinity()}));
    TempDir dir;
    const Made made = Report(dir.Save(writer));
    const std::string& years = made.read.texts.at("chart-years");
    EXPECT_NE(years.find("2008: -nan"), std::string::npos);
    EXPECT_NE(years.find("2009: -3.0"), std::string::npos);
    EXPECT_NE(years.find("2010: inf"), std::string::npos);
    // The NaN in the sum keeps the total hours NaN.
    EXPECT_EQ(made.read.tables.at("statistics")[6][1], "-nan");
}

TEST(Report, IsWrittenLikeTheExports) {
    TempDir dir;
    const auto logbook = GeneratedLogbook(dir, 50, 4);
    const auto target = dir / "report.html";
    // "now" is the made-time text, checked two lines below.
    ASSERT_TRUE(WriteFlightReport(logbook, {}, target, "now"));
    const std::string written = ReadFile(target);
    EXPECT_EQ(ReadHtmlReport(written).problems, std::vector<std::string>{});
    EXPECT_NE(written.find("Made now"), std::string::npos);

    // A logbook that cannot be read and a target that cannot be written both
    // leave the older report as it was, and nothing beside it.
    // The failure names the file that failed: the logbook, or the target.
    EXPECT_EQ(WriteFlightReport(dir / "missing.bin", {}, target, "later"),
              Result(Failure{dir / "missing.bin", "No such file or directory"}));
    // A directory stands where the target file would go.
    std::filesystem::create_directory(dir / "folder.html");
    EXPECT_EQ(WriteFlightReport(logbook, {}, dir / "folder.html", "later"),
              Result(Failure{dir / "folder.html", "Is a directory"}));
    EXPECT_EQ(WriteFlightReport(logbook, {}, dir / "no" / "such" / "r.html", "later"),
              Result(Failure{dir / "no" / "such" / "r.html", "No such file or directory"}));
    // None of the failed calls touched the earlier report.
    EXPECT_EQ(ReadFile(target), written);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    // Only these three entries are left, so no partial or temporary file remains beside the
    // report.
    EXPECT_EQ(entries, 3u); // logbook.bin, report.html, folder.html
}
