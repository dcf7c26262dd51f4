/*
 * Renders the whole flight report as one standalone HTML page in a single string. The page opens
 * with a head holding a security policy and the stylesheet. Then come the heading, statistics with
 * the day, night and instrument chart, period charts, year and month tables, planes, places with
 * the route map, the flight list and credits. Every helper appends straight to the same output in
 * page order, so reordering the calls reorders the page. Logbook cells go through
 * AppendHtmlLogbookText with their table's encoding, while notes, captions and figure text go in
 * as built here.
 */
#include "htmlreport.h"

#include "core/numbertext.h"
#include "core/rowsort.h"
#include "htmltext.h"
#include "places/airportnames.h"
#include "places/airports.h"
#include "routemap.h"
#include "svgchart.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// Several rules pick columns by position. The .flights nth-child numbers follow the logbook list's
// column order, and #airports left-aligns every column from the fourth on. Changing those lists'
// columns means changing these selectors. In print, the flight list and footer use the landscape
// page named wide.
constexpr std::string_view kStyle = R"(
:root{font-family:"DejaVu Sans","Segoe UI",Arial,sans-serif;font-size:10pt;color:#000;background:#fff}
body{margin:1.5em auto;max-width:64em;padding:0 1em}
h1{font-size:1.7em;margin:0 0 .3em}
h2{font-size:1.25em;border-bottom:1.5px solid #000;margin:1.6em 0 .5em;break-after:avoid}
header p{margin:.15em 0}
.logbook{font-weight:bold}
table{border-collapse:collapse;margin:.3em 0 .6em}
th,td{padding:.12em .6em;text-align:left;vertical-align:top}
thead th{border-bottom:1px solid #000}
tbody tr:nth-child(even){background:#eee}
.figures td+td,.figures th+th{text-align:right}
.flights{font-size:7.5pt}
.flights th,.flights td{padding:.1em .3em;white-space:nowrap}
.flights td:nth-child(3),.flights td:nth-child(13),.flights td:nth-child(15){white-space:normal}
.flights td:nth-child(13){overflow-wrap:anywhere}
.flights :is(td,th):nth-child(n+7):nth-child(-n+10),.flights :is(td,th):nth-child(14){text-align:right}
tr.totals td{border-top:1.5px solid #000;font-weight:bold;background:#fff}
.note{font-style:italic}
figure{margin:.5em 0;break-inside:avoid}
figcaption{font-weight:bold;margin-bottom:.2em}
svg{width:100%;height:auto;display:block}
.tables{display:flex;flex-wrap:wrap;gap:0 3em;align-items:flex-start}
figure.map svg{box-sizing:border-box;max-width:100%}
#airports td:nth-child(n+4),#airports th:nth-child(n+4){text-align:left}
footer{margin-top:2em;border-top:1px solid #000;padding-top:.4em;font-size:8pt}
@page{size:A4;margin:14mm 12mm}
@page wide{size:A4 landscape;margin:10mm}
@media print{
body{margin:0;max-width:none;padding:0}
thead{display:table-header-group}
tr,figure{break-inside:avoid}
p.note{break-after:avoid}
section.flightlist,footer{page:wide}
footer{break-before:avoid}
}
)";

// FlightDay packs the year above bit 16, the month in bits 8 to 15 and the day in bits 0 to 7.
// Each part is zero padded to 4, 2 and 2 digits, so month 3 prints as 03.
void AppendFlightDay(std::string& out, FlightDay day) {
    AppendZeroPadded(out, day >> 16, 4);
    out += '-';
    AppendZeroPadded(out, (day >> 8) & 0xFF, 2);
    out += '-';
    AppendZeroPadded(out, day & 0xFF, 2);
}

void AppendCount(std::string& out, std::size_t count) {
    out += std::to_string(count);
}

// An escaped copy of a list cell, for chart bars that take finished text rather than an output
// string.
std::string Escaped(std::string_view text, TextEncoding encoding) {
    std::string escaped;
    AppendHtmlLogbookText(escaped, text, encoding);
    return escaped;
}

// A table's header and rows, from first to end; totals marks the last row
// shown as a totals row.
void AppendTable(std::string& out, std::string_view id, std::string_view kind,
                 const TextTable& table, std::size_t first, std::size_t end, bool totals) {
    // Rows run from first up to but not including end. An empty range writes only the header, and
    // then no row is marked as totals.
    out += "<table id=\"";
    out += id;
    out += "\" class=\"";
    out += kind;
    out += "\"><thead><tr>";
    for (const ColumnSpec& column : table.Columns()) {
        out += "<th>";
        // Column titles are escaped without an encoding, unlike the cells, which follow the
        // table's encoding.
        AppendHtmlLogbookText(out, column.title);
        out += "</th>";
    }
    out += "</tr></thead><tbody>";
    for (std::size_t r = first; r < end; ++r) {
        out += totals && r + 1 == end ? "<tr class=\"totals\">" : "<tr>";
        const TextTable::RowView row = table.Row(r);
        for (std::size_t k = 0; k < table.ColumnCount(); ++k) {
            out += "<td>";
            AppendHtmlLogbookText(out, row.Cell(k), table.Encoding());
            out += "</td>";
        }
        out += "</tr>";
    }
    out += "</tbody></table>";
}

// text goes in unescaped, so every caller passes text built from counts and fixed words.
void AppendNote(std::string& out, const std::string& text) {
    out += "<p class=\"note\">";
    out += text;
    out += "</p>";
}

void AppendHeading(std::string& out, const ReportData& data, const ReportHeading& heading) {
    out += "<header><h1>Flight report</h1><p class=\"logbook\">";
    AppendHtmlText(out, heading.logbookName);
    out += "</p><p id=\"covered\">";
    // firstDay and lastDay are expected to be set together: lastDay is read whenever firstDay
    // holds a value.
    if (data.firstDay) {
        out += "Flights from ";
        AppendFlightDay(out, *data.firstDay);
        out += " to ";
        AppendFlightDay(out, *data.lastDay);
    } else {
        out += "No flights";
    }
    out += "</p><p id=\"range\">";
    if (heading.range.KeepsAll()) {
        out += "Every flight of the logbook";
    } else {
        // An open end of the range is simply left out, as in "Only the flights to D, both days
        // included".
        out += "Only the flights";
        if (heading.range.from) {
            out += " from ";
            AppendFlightDay(out, *heading.range.from);
        }
        if (heading.range.to) {
            out += " to ";
            AppendFlightDay(out, *heading.range.to);
        }
        out += ", both days included";
    }
    out += "</p><p id=\"made\">Made ";
    AppendHtmlText(out, heading.madeAt);
    out += "</p></header>";
}

// The periods of one kind, the last `most` of them, as bars.
std::vector<ChartBar> PeriodBars(const PeriodTotals& periods, Period period, std::size_t most) {
    const PeriodFiguresByKey& figures = periods.Figures(period);
    const std::size_t shown = std::min(figures.size(), most);
    auto from = figures.begin();
    // Skips all but the last shown entries in the container's order. With 30 months and a cap of
    // 24, it starts at the seventh.
    std::advance(from, figures.size() - shown);
    // Many months are named by their year, under each January.
    const bool byYear = period == Period::Month && shown > 24;
    std::vector<ChartBar> bars;
    for (auto it = from; it != figures.end(); ++it) {
        std::string label = PeriodLabel(period, it->first);
        std::string axisLabel = label;
        // With more than 24 months, only keys whose low byte is 1 get an axis label, cut by its
        // last three characters. The rest get an empty axis label, while the bar label keeps the
        // full text.
        if (byYear)
            axisLabel = (it->first & 0xFF) == 1 ? label.substr(0, label.size() - 3) : "";
        bars.push_back({std::move(label), FixedText(it->second.hours, 1), it->second.hours,
                        std::move(axisLabel)});
    }
    return bars;
}

std::string PeriodChartTitle(const char* title, std::size_t shown, std::size_t all,
                             const char* unit) {
    std::string text = title;
    // Hours per month with 24 of 30 shown reads "Hours per month, the last 24 of 30 months". When
    // all are shown, the title stays bare.
    if (shown < all)
        text += ", the last " + std::to_string(shown) + " of " + std::to_string(all) + " " + unit;
    return text;
}

// The first rows of a sorted list as bars: name in column 0, value in column 1.
std::vector<ChartBar> TopBars(const TextTable& list, bool integers) {
    std::vector<ChartBar> bars;
    // Treats the list as already sorted. Only its first kReportTopBars rows become bars, and each
    // row needs columns 0 and 1.
    for (std::size_t r = 0; r < std::min(list.RowCount(), kReportTopBars); ++r) {
        const std::string_view value = list.GetItemText(r, 1);
        // The bar length is parsed from the leading number of the value cell, as an integer for
        // counts. The shown text is the escaped cell itself.
        bars.push_back(
            {Escaped(list.GetItemText(r, 0), list.Encoding()),
             Escaped(value, list.Encoding()),
             integers ? static_cast<double>(LeadingInteger(value)) : LeadingDouble(value),
             {}});
    }
    return bars;
}

std::vector<ChartBar> SplitBars(const LogbookSummary& summary) {
    const double total = summary.hoursTotal;
    // Day is what remains after night, so Day and Night add up to the total. Instrument hours
    // overlap them, so their percentage adds on top.
    const double day = total - summary.hoursNight;
    const auto bar = [&](const char* name, double hours) {
        std::string text = FixedText(hours, 1) + " h";
        // A percentage is added only for a finite, positive total and finite hours. A total of 10
        // with night 2.5 gives Night "2.5 h (25 %)"; a zero total leaves only the hours.
        if (std::isfinite(total) && total > 0 && std::isfinite(hours)) {
            text += " (";
            AppendFixed(text, 100.0 * hours / total, 0);
            text += " %)";
        }
        return ChartBar{name, text, hours, {}};
    };
    return {bar("Day", day), bar("Night", summary.hoursNight),
            bar("Instrument", summary.hoursInstrument)};
}

void AppendFigure(std::string& out, std::string_view id, const std::string& caption) {
    // Opens a figure and its caption but leaves the figure open: each caller appends the chart and
    // then "</figure>". The caption goes in unescaped.
    out += "<figure id=\"";
    out += id;
    out += "\"><figcaption>";
    out += caption;
    out += "</figcaption>";
}

void AppendCharts(std::string& out, const ReportData& data) {
    out += "<section><h2>Charts</h2>";
    // The month and year counts feed both the chart titles and the caps, so a title mentions a cut
    // only when there are more periods than bars.
    const std::size_t months = data.periods.Figures(Period::Month).size();
    const std::size_t years = data.periods.Figures(Period::Year).size();
    const std::string monthTitle =
        PeriodChartTitle("Hours per month", std::min(months, kReportMonthBars), months, "months");
    AppendFigure(out, "chart-months", monthTitle);
    AppendColumnChart(out, monthTitle, PeriodBars(data.periods, Period::Month, kReportMonthBars));
    out += "</figure>";

    const std::string yearTitle =
        PeriodChartTitle("Hours per year", std::min(years, kReportYearBars), years, "years");
    AppendFigure(out, "chart-years", yearTitle);
    AppendColumnChart(out, yearTitle, PeriodBars(data.periods, Period::Year, kReportYearBars));
    out += "</figure>";

    const std::string planesTitle = "Hours per aircraft, the ten with most hours";
    AppendFigure(out, "chart-planes", planesTitle);
    AppendBarChart(out, planesTitle, TopBars(data.lists.planes, false));
    out += "</figure>";

    const std::string airportsTitle = "Landings per airport, the ten busiest";
    AppendFigure(out, "chart-airports", airportsTitle);
    AppendBarChart(out, airportsTitle, TopBars(data.lists.airports, true));
    out += "</figure>";
    out += "</section>";
}

// A list shown up to kReportTableRows rows, with a line for the rest.
void AppendCappedTable(std::string& out, std::string_view id, const TextTable& table,
                       const char* more) {
    // With 40 rows and a cap of 30, rows 0 to 29 are shown and a note says 10 more are left out.
    const std::size_t shown = std::min(table.RowCount(), kReportTableRows);
    AppendTable(out, id, "figures", table, 0, shown, false);
    if (shown < table.RowCount())
        AppendNote(out, std::to_string(table.RowCount() - shown) + " " + more + " left out.");
}

// A period table's last `most` rows, as its chart shows them, with a line for
// the earlier ones.
void AppendLastPeriods(std::string& out, std::string_view id, const TextTable& table,
                       std::size_t most, const char* earlier) {
    // This cannot go below zero, because it subtracts the smaller of the row count and most. The
    // note comes before the table it refers to.
    const std::size_t first = table.RowCount() - std::min(table.RowCount(), most);
    if (first > 0)
        AppendNote(out, "The " + std::to_string(first) + " " + earlier +
                            " are left out; the totals count them.");
    AppendTable(out, id, "figures", table, first, table.RowCount(), false);
}

void AppendSummaryTables(std::string& out, const ReportData& data) {
    // The year and month tables use the same caps as their charts, so each table shows the periods
    // its chart draws.
    const TextTable years = MakePeriodTable(data.periods, Period::Year);
    const TextTable months = MakePeriodTable(data.periods, Period::Month);
    out += "<section><h2>Years</h2>";
    AppendLastPeriods(out, "years", years, kReportYearBars, "earlier years");
    out += "</section><section><h2>Months</h2>";
    AppendLastPeriods(out, "months", months, kReportMonthBars, "earlier months");
    out += "</section><section><h2>Planes by hours</h2>";
    AppendCappedTable(out, "planes", data.lists.planes, "planes with fewer hours");
    out += "</section>";
}

std::string NauticalMiles(double miles) {
    return FixedText(miles, 1) + " NM";
}

// The figures of where the flights went, as a two-column table.
TextTable PlacesFigureTable(const PlacesFigures& places) {
    TextTable table({{"Places", 0}, {"", 0}});
    table.AppendRow({"Distance flown", NauticalMiles(places.nauticalMiles)});
    std::string longest = "none";
    // The longest flight's from and to are table indices for AirportAt, so they must be below
    // AirportTableSize().
    if (places.longest) {
        // An en dash in the lists' code page.
        longest = std::string(AirportAt(places.longest->from).code) + " \x96 " +
                  std::string(AirportAt(places.longest->to).code) + ", " +
                  NauticalMiles(places.longest->nauticalMiles);
    }
    table.AppendRow({"Longest flight", longest});
    table.AppendRow({"Airports visited", std::to_string(places.airports.size())});
    table.AppendRow({"Countries visited", std::to_string(places.countries.size())});
    table.AppendRow({"Flights without a distance", std::to_string(places.flightsWithoutDistance)});
    return table;
}

TextTable CountryTable(const PlacesFigures& places) {
    TextTable table({{"Country", 0}, {"Airports", 0}, {"Landings", 0}, {"Take Off", 0}});
    // One row per country, in the order places.countries holds them; no sorting happens here.
    for (const CountryFigures& country : places.countries)
        table.AppendRow({country.code, std::to_string(country.airports),
                         std::to_string(country.landings), std::to_string(country.takeOffs)});
    return table;
}

// At most this many unknown codes are named under the map.
constexpr std::size_t kUnknownCodesNamed = 1'000;

void AppendUnknownAirports(std::string& out, const PlacesFigures& places, TextEncoding encoding) {
    // Writes nothing when no code was unknown.
    if (places.unknownCodes.empty())
        return;
    out += "<p class=\"note\" id=\"unknown-airports\">Not on the map, their codes unknown: ";
    // With 1,200 unknown codes, the first 1,000 are listed, escaped in the airports list's
    // encoding, followed by " and 200 more".
    const std::size_t named = std::min(places.unknownCodes.size(), kUnknownCodesNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            out += ", ";
        AppendHtmlLogbookText(out, places.unknownCodes[i], encoding);
    }
    if (named < places.unknownCodes.size()) {
        out += " and ";
        AppendCount(out, places.unknownCodes.size() - named);
        out += " more";
    }
    out += ".</p>";
}

void AppendPlaces(std::string& out, const ReportData& data) {
    const PlacesFigures& places = data.places;
    out += "<section id=\"places\"><h2>Places</h2>";
    // No known airport means no map, but the unknown-code note and the figure and country tables
    // still follow.
    if (places.airports.empty()) {
        AppendNote(out, "No airport of these flights is one the report knows: there is no map.");
    } else {
        std::string title = "Routes flown";
        // The caption states how many of all routes appear only when there are more than
        // kMapRoutes.
        if (places.routes.size() > kMapRoutes)
            title += ", the " + std::to_string(kMapRoutes) + " flown most of " +
                     std::to_string(places.routes.size());
        out += "<figure id=\"map\" class=\"map\"><figcaption>";
        out += title;
        out += "</figcaption>";
        AppendRouteMap(out, title, places);
        out += "</figure>";
    }
    AppendUnknownAirports(out, places, data.lists.airports.Encoding());
    const TextTable figures = PlacesFigureTable(places);
    AppendTable(out, "places-figures", "figures", figures, 0, figures.RowCount(), false);
    // Adds airport name, city and country columns to the landings list before it is capped and
    // shown.
    const TextTable airports = AirportListWithNames(data.lists.airports);
    out += "<div class=\"tables\"><section><h2>Airports by landings</h2>";
    AppendCappedTable(out, "airports", airports, "airports with fewer landings");
    out += "</section><section><h2>Countries</h2>";
    AppendCappedTable(out, "countries", CountryTable(places), "countries with fewer landings");
    out += "</section></div></section>";
}

void AppendCredits(std::string& out) {
    out += "<footer id=\"credits\"><p>Airport names and places: the airports package of mwgg "
           "(MIT licence, copyright 2014 mwgg). Land outline: Natural Earth, public domain, "
           "by the world-atlas package (ISC licence, copyright 2013-2019 Michael "
           "Bostock).</p></footer>";
}

void AppendFlightList(std::string& out, const ReportData& data) {
    out += "<section class=\"flightlist\"><h2>Flights</h2>";
    // The note appears only when flights were dropped from the list. It tells how many were
    // dropped, how many rows remain, and that the totals elsewhere still count every flight.
    if (data.FlightsLeftOut() > 0) {
        std::string note = "The first ";
        AppendCount(note, data.FlightsLeftOut());
        note += " flights are left out; the list shows the last ";
        AppendCount(note, data.FlightRows());
        note += " in file order. The totals, charts and tables count all ";
        AppendCount(note, data.flights);
        note += ".";
        out += "<p class=\"note\" id=\"left-out\">" + note + "</p>";
    }
    const TextTable& list = data.lists.logbook;
    // totals is true, so the logbook list's last row is styled as the totals row.
    AppendTable(out, "flights", "flights", list, 0, list.RowCount(), true);
    out += "</section>";
}

} // namespace

std::string MakeHtmlReport(const ReportData& data, const ReportHeading& heading) {
    std::string out;
    // A size hint of 320 bytes per flight row plus a fixed part; the string still grows past it if
    // needed.
    out.reserve(4096 + data.lists.logbook.RowCount() * 320);
    // The policy blocks every load and script and allows inline styles, so the page needs nothing
    // beyond its own markup and style element.
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" "
           "content=\"default-src 'none'; style-src 'unsafe-inline'\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>Flight report \xE2\x80\x93 ";
    AppendHtmlText(out, heading.logbookName);
    out += "</title><style>";
    out += kStyle;
    out += "</style></head><body>";
    AppendHeading(out, data, heading);

    out += "<section><h2>Statistics</h2>";
    AppendTable(out, "statistics", "figures", data.lists.statistics, 0,
                data.lists.statistics.RowCount(), false);
    const std::string splitTitle = "Day, night and instrument hours";
    AppendFigure(out, "chart-split", splitTitle);
    // The three fills follow the order of SplitBars: Day light, Night solid, Instrument hatched.
    AppendBarChart(out, splitTitle, SplitBars(data.summary),
                   {BarFill::Light, BarFill::Solid, BarFill::Hatched});
    out += "</figure></section>";

    AppendCharts(out, data);
    AppendSummaryTables(out, data);
    AppendPlaces(out, data);
    AppendFlightList(out, data);
    AppendCredits(out);
    out += "</body></html>\n";
    return out;
}

} // namespace quill
