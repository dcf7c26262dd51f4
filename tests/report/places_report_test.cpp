// The report's Places section: figures against distances worked out here
// from the package's coordinates, the map's view and its routes over the
// 180th meridian, and the names escaped like any text.
#include "htmlreader.h"
#include "report/htmlreport.h"
#include "report/routemap.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <sstream>

using namespace quill;
using quill::testing::Dated;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;
using quill::testing::ReadHtmlReport;
using quill::testing::ReadReport;

namespace {

// An airport's code as logged, with its latitude and longitude in degrees.
struct Place {
    const char* code;
    double latitude;
    double longitude;
};

// From @williamkapke/airports 1.0.0's airports.json.
constexpr Place kSeattle{"KSEA", 47.4490013123, -122.3089981079};
constexpr Place kLosAngeles{"KLAX", 33.94250107, -118.4079971};
constexpr Place kNadi{"NFFN", -17.755399704, 177.4429931641};
constexpr Place kHonolulu{"PHNL", 21.3187007904, -157.9219970703};
constexpr Place kSilverLake{"01OR", 43.1193008423, -121.0449981689};
constexpr Place kThingeyri{"BITE", 65.870300293, -23.5599994659};

// Worked out apart from the program: the spherical law of cosines.
double HandNm(const Place& a, const Place& b) {
    // Converts degrees to radians. c is the cosine of the central angle between the two points.
    const double r = std::numbers::pi / 180;
    const double c = std::sin(a.latitude * r) * std::sin(b.latitude * r) +
                     std::cos(a.latitude * r) * std::cos(b.latitude * r) *
                         std::cos((b.longitude - a.longitude) * r);
    // Rounding can carry c just past 1 for two equal points, where acos would give NaN; the clamp
    // makes that distance 0. The angle in radians times 3440.065 gives nautical miles.
    return 3440.065 * std::acos(std::clamp(c, -1.0, 1.0));
}

std::string Miles(double miles) {
    char text[32];
    // One decimal, as the report prints it: 830.04 becomes "830.0 NM".
    std::snprintf(text, sizeof text, "%.1f NM", miles);
    return text;
}

// A flight between two airports on 2009-05-day, so the tests can pick flights by date range.
FlightToWrite Leg(const Place& from, const Place& to, int day = 1) {
    return Dated(2009, 5, day, {.departure = from.code, .arrival = to.code});
}

// Reads the logbook's data for the range, renders it with a fixed file name and generation time,
// and parses the HTML back. Any problem the reader finds fails the calling test, and the HTML
// itself is handed back for checks on the raw text.
ReadReport Report(const std::filesystem::path& logbook, const DateRange& range, std::string* html) {
    ReportData data;
    EXPECT_TRUE(ReadReportData(logbook, range, data));
    *html = MakeHtmlReport(data, {"logbook.bin", range, "2026-12-13 01:00"});
    ReadReport read = ReadHtmlReport(*html);
    EXPECT_EQ(read.problems, std::vector<std::string>{});
    return read;
}

ReadReport Report(const std::filesystem::path& logbook, const DateRange& range = {}) {
    std::string html;
    return Report(logbook, range, &html);
}

// Maps label to value from the two-cell rows of the places-figures table; rows of other widths are
// skipped. at() throws if the table is missing.
std::map<std::string, std::string> FigureValues(const ReadReport& read) {
    std::map<std::string, std::string> values;
    for (const auto& row : read.tables.at("places-figures"))
        if (row.size() == 2)
            values[row[0]] = row[1];
    return values;
}

// The elements named element in the figure with id map, in document order, each with its
// attributes and its name under "".
std::vector<std::map<std::string, std::string>> Shapes(const ReadReport& read,
                                                       const std::string& element) {
    std::vector<std::map<std::string, std::string>> shapes;
    for (const auto& shape : read.figureShapes.at("map"))
        if (shape.at("") == element)
            shapes.push_back(shape);
    return shapes;
}

struct Pixel {
    double x, y;
};

// An SVG path of M and L commands as its polylines.
std::vector<std::vector<Pixel>> Polylines(const std::string& d) {
    // Each command letter is followed by x, a separator and y: 'M1,2L3,4M5,6' gives [(1,2),(3,4)]
    // and [(5,6)].
    std::vector<std::vector<Pixel>> lines;
    std::istringstream in(d);
    char command = 0;
    while (in >> command) {
        Pixel point{};
        char comma = 0;
        in >> point.x >> comma >> point.y;
        if (command == 'M')
            lines.emplace_back();
        lines.back().push_back(point);
    }
    return lines;
}

// The map's width and height, from its viewBox.
Pixel MapSize(const ReadReport& read) {
    // The viewBox holds origin x, origin y, width and height; the origin is read and then dropped.
    std::istringstream in(Shapes(read, "svg").at(0).at("viewBox"));
    Pixel origin{}, size{};
    in >> origin.x >> origin.y >> size.x >> size.y;
    return size;
}

// A logbook whose airports have landings in the order given, the first most.
std::filesystem::path BusiestFirst(const TempDir& dir, const std::vector<std::string>& codes,
                                   const std::string& name) {
    // Airport i is the arrival of 3 × (n − i) flights, each coming from the next code round the
    // list. With three codes A, B and C, A gets 9 arrivals, B gets 6 and C gets 3.
    LogbookWriter writer;
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (std::size_t k = 0; k < 3 * (codes.size() - i); ++k)
            writer.Flight(Dated(2009, 5, 1,
                                {.departure = codes[(i + 1) % codes.size()], .arrival = codes[i]}));
    return dir.Save(writer, name);
}

// The labels' boxes, from where each text starts, its baseline and its
// textLength, up to the capitals' height (three quarters of the font size at
// most in any usual font), the frame's inner edge, and the order of the map's
// elements: the frame drawn over the land, the routes and the dots, which are
// clipped to the map.
void ExpectLabelsInsideAndApart(const ReadReport& read, std::size_t airports) {
    // The svg element's attributes; its font size sets the height of the label boxes.
    const auto svg = Shapes(read, "svg").at(0);
    const double font = std::stod(svg.at("font-size"));
    const Pixel size = MapSize(read);
    const auto& shapes = read.figureShapes.at("map");
    // Indices, in document order, of the frame rectangle, the clipped group and the last path or
    // circle.
    std::size_t frame = 0, clip = 0, lastDrawn = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& shape = shapes[i];
        if (shape.at("") == "rect" && shape.contains("class") && shape.at("class") == "frame")
            frame = i;
        if (shape.at("") == "g" && shape.contains("clip-path"))
            clip = i;
        if (shape.at("") == "path" || shape.at("") == "circle")
            lastDrawn = i;
    }
    // The frame must come after every route and dot, so that it is drawn over them.
    ASSERT_GT(frame, lastDrawn);
    // clip stays 0 when no group has a clip-path, so this assertion requires one.
    ASSERT_GT(clip, 0u);
    EXPECT_EQ(shapes.at(clip).at("clip-path"), "url(#map-frame)");
    EXPECT_EQ(Shapes(read, "circle").size(), airports);
    // Half the frame's stroke width, which is how far the stroke reaches in from the frame's edge
    // and so the inner edge that labels must keep to.
    const double border = std::stod(shapes.at(frame).at("stroke-width")) / 2;

    struct Box {
        std::string code;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& text : Shapes(read, "text")) {
        const double x = std::stod(text.at("x"));
        const double y = std::stod(text.at("y"));
        // Each box runs from x to x + textLength, and from the baseline up three quarters of the
        // font size. With font 12 and y 100, the top is 91.
        boxes.push_back(
            {text.at("data-airport"), x, y - 0.75 * font, x + std::stod(text.at("textLength")), y});
        // spacingAndGlyphs makes the renderer fit the text to textLength, so the box's width holds
        // in any font.
        EXPECT_EQ(text.at("lengthAdjust"), "spacingAndGlyphs");
    }
    ASSERT_LE(boxes.size(), 10u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_GE(a.left, border) << a.code;
        EXPECT_GE(a.top, border) << a.code;
        EXPECT_LE(a.right, size.x - border) << a.code;
        EXPECT_LE(a.bottom, size.y - border) << a.code;
        for (std::size_t k = i + 1; k < boxes.size(); ++k) {
            const Box& b = boxes[k];
            // Two boxes are apart when one lies wholly to one side of the other on either axis;
            // touching edges count as apart.
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.code << " and " << b.code;
        }
    }
}

TEST(ReportPlaces, MapLabelsStayInsideTheFrameAndNeverOverlap) {
    TempDir dir;
    // Seattle's airports a few pixels apart, Rome at the map's east edge,
    // Lyon and Geneva close together.
    const std::vector<std::string> spread = {"KSEA", "KPAE", "LFLL", "LSGG", "LIRF", "KBFI",
                                             "KRNT", "EGLL", "LFPG", "KLAX", "EHAM"};
    // Eleven codes: KSEA is the arrival of 33 flights, and EHAM, the last, of 3.
    const ReadReport read = Report(BusiestFirst(dir, spread, "spread.bin"));
    ExpectLabelsInsideAndApart(read, spread.size());
    // The busiest airports find a place; only the ten busiest are named.
    std::set<std::string> named;
    for (const auto& text : Shapes(read, "text"))
        named.insert(text.at("data-airport"));
    for (const char* code : {"KSEA", "LFLL", "LIRF"})
        EXPECT_TRUE(named.contains(code)) << code;
    // EHAM, the eleventh busiest, falls outside the ten that may be named.
    EXPECT_FALSE(named.contains("EHAM"));
    EXPECT_GE(named.size(), 8u);

    // Ten airports of one small region and one far away: labels that find no
    // place are left out, their dots drawn all the same.
    const std::vector<std::string> crowded = {"KSEA", "KBFI", "KRNT", "KPAE", "KTIW", "KPWT",
                                              "KOLM", "KAWO", "KPLU", "KGRF", "LIRF"};
    // All but LIRF crowd one region, so several labels must give way. The helper still requires a
    // dot for each of the eleven airports.
    const ReadReport crowd = Report(BusiestFirst(dir, crowded, "crowded.bin"));
    ExpectLabelsInsideAndApart(crowd, crowded.size());
    const std::size_t labels = Shapes(crowd, "text").size();
    EXPECT_GE(labels, 2u);
    EXPECT_LT(labels, 10u);
}

TEST(ReportPlaces, FiguresAreTheDistancesWorkedOutByHand) {
    FlightToWrite first = Leg(kSeattle, kLosAngeles, 1);
    // A landing at an unknown code that holds markup; it must be escaped in the HTML and read back
    // whole.
    first.landings = std::vector<LandingToWrite>{{"<a>", 1}};
    TempDir dir;
    // The flights are Seattle to Los Angeles and back, Seattle to itself, Nadi to Honolulu over
    // the date line, an unknown S43 to ksea in lower case, and Silver Lake to Thingeyri, the
    // longest.
    const auto logbook =
        dir.Save(LogbookWriter()
                     .Flight(first)
                     .Flight(Leg(kLosAngeles, kSeattle, 2))
                     .Flight(Leg(kSeattle, kSeattle, 3))
                     .Flight(Leg(kNadi, kHonolulu, 4))
                     .Flight(Dated(2009, 5, 5, {.departure = "S43", .arrival = "ksea"}))
                     .Flight(Leg(kSilverLake, kThingeyri, 6)));
    std::string html;
    const ReadReport read = Report(logbook, {}, &html);

    // Seattle to itself adds no distance, and the S43 flight has none because S43 has no
    // coordinates.
    const double flown = 2 * HandNm(kSeattle, kLosAngeles) + HandNm(kNadi, kHonolulu) +
                         HandNm(kSilverLake, kThingeyri);
    const auto figures = FigureValues(read);
    EXPECT_EQ(figures.at("Distance flown"), Miles(flown));
    EXPECT_EQ(figures.at("Longest flight"),
              "01OR \xE2\x80\x93 BITE, " + Miles(HandNm(kSilverLake, kThingeyri)));
    // KSEA and ksea are one airport, and S43 and <a> are unknown, which leaves six airports in US,
    // FJ and IS.
    EXPECT_EQ(figures.at("Airports visited"), "6");
    EXPECT_EQ(figures.at("Countries visited"), "3");
    EXPECT_EQ(figures.at("Flights without a distance"), "1");
    EXPECT_EQ(read.texts.at("unknown-airports"), "Not on the map, their codes unknown: <a>, S43.");

    // One line a pair of airports, either way; none from an airport to itself.
    std::set<std::string> routes;
    for (const auto& path : Shapes(read, "path"))
        if (path.contains("data-route"))
            routes.insert(path.at("data-route"));
    EXPECT_EQ(routes, (std::set<std::string>{"01OR BITE", "KLAX KSEA", "NFFN PHNL"}));
    EXPECT_EQ(Shapes(read, "circle").size(), 6u);
    // The airports that had landings; ksea's and KSEA's are one airport's.
    EXPECT_EQ(Shapes(read, "text").size(), 4u);
    for (const char* code : {"KSEA", "KLAX", "PHNL", "BITE"})
        EXPECT_NE(read.texts.at("map").find(code), std::string::npos) << code;

    // Names as UTF-8, escaped; the code in its own cell as logged.
    std::map<std::string, std::vector<std::string>> airports;
    // Rows are keyed by the code in their first cell, as logged, so ksea and the header row get
    // keys of their own.
    for (const auto& row : read.tables.at("airports"))
        airports[row[0]] = row;
    EXPECT_EQ(
        read.tables.at("airports")[0],
        (std::vector<std::string>{"Airport", "Landings", "Take Off", "Name", "City", "Country"}));
    EXPECT_EQ(airports.at("BITE")[3], "\xC3\x9Eingeyri Airport");
    EXPECT_EQ(airports.at("BITE")[5], "IS");
    EXPECT_EQ(airports.at("01OR")[3], "Red & White Flying Service Airport");
    EXPECT_EQ(airports.at("ksea")[3], "Seattle Tacoma International Airport");
    // An unknown code still gets a row, with an empty name.
    EXPECT_EQ(airports.at("S43")[3], "");
    // In the raw HTML the name's ampersand is escaped, and the reader hands it back unescaped.
    EXPECT_NE(html.find("Red &amp; White"), std::string::npos);

    // Countries: the airports' own rows summed by a map of codes to countries.
    const std::map<std::string, std::string> countryOf{
        {"KSEA", "US"}, {"ksea", "US"}, {"KLAX", "US"}, {"PHNL", "US"},
        {"01OR", "US"}, {"NFFN", "FJ"}, {"BITE", "IS"}};
    // Expected landings and take-offs per country, summed from the airports table and checked
    // against the countries table. distinct counts airports with ksea folded into KSEA, so the US
    // has four.
    std::map<std::string, std::array<long, 3>> expected;
    std::map<std::string, std::set<std::string>> distinct;
    for (const auto& [code, row] : airports) {
        // S43 and the header row have no country and are skipped.
        if (!countryOf.contains(code))
            continue;
        auto& sums = expected[countryOf.at(code)];
        distinct[countryOf.at(code)].insert(code == "ksea" ? "KSEA" : code);
        sums[1] += std::stol(row[1]);
        sums[2] += std::stol(row[2]);
    }
    const auto& countries = read.tables.at("countries");
    // A header row plus the three countries US, FJ and IS.
    ASSERT_EQ(countries.size(), 4u);
    EXPECT_EQ(countries[0],
              (std::vector<std::string>{"Country", "Airports", "Landings", "Take Off"}));
    for (std::size_t r = 1; r < countries.size(); ++r) {
        const std::string& country = countries[r][0];
        ASSERT_TRUE(expected.contains(country)) << country;
        EXPECT_EQ(countries[r][1], std::to_string(distinct[country].size())) << country;
        EXPECT_EQ(countries[r][2], std::to_string(expected[country][1])) << country;
        EXPECT_EQ(countries[r][3], std::to_string(expected[country][2])) << country;
    }
    EXPECT_EQ(countries[1][0], "US"); // most landings first

    EXPECT_NE(read.texts.at("credits").find("mwgg"), std::string::npos);
    EXPECT_NE(read.texts.at("credits").find("Natural Earth"), std::string::npos);
}

TEST(ReportPlaces, TheDateRangeNarrowsThePlacesToo) {
    TempDir dir;
    const auto logbook = dir.Save(LogbookWriter()
                                      .Flight(Leg(kSeattle, kLosAngeles, 1))
                                      .Flight(Leg(kNadi, kHonolulu, 2))
                                      .Flight(Leg(kSilverLake, kThingeyri, 3)));
    // A single day, 2009-05-02, keeps only Nadi to Honolulu, which gives one distance and two
    // airports.
    const ReadReport read = Report(logbook, {MakeFlightDay(2009, 5, 2), MakeFlightDay(2009, 5, 2)});
    const auto figures = FigureValues(read);
    EXPECT_EQ(figures.at("Distance flown"), Miles(HandNm(kNadi, kHonolulu)));
    EXPECT_EQ(figures.at("Airports visited"), "2");
    EXPECT_EQ(Shapes(read, "circle").size(), 2u);

    // A range from 2030 with no end given takes in no flight, so there is no map figure at all,
    // the distance is zero and there is no longest flight.
    const ReadReport none = Report(logbook, {MakeFlightDay(2030, 1, 1), {}});
    EXPECT_FALSE(none.figureShapes.contains("map"));
    EXPECT_EQ(FigureValues(none).at("Distance flown"), "0.0 NM");
    EXPECT_EQ(FigureValues(none).at("Longest flight"), "none");
}

// The polylines of the one route the map draws.
std::vector<std::vector<Pixel>> RoutePixels(const ReadReport& read) {
    // The first path with a data-route. A report with none fails the test and gives no lines.
    for (const auto& path : Shapes(read, "path"))
        if (path.contains("data-route"))
            return Polylines(path.at("d"));
    ADD_FAILURE() << "no route";
    return {};
}

TEST(ReportPlaces, ARouteOverTheDateLineTakesTheShortWaySplitOnlyOnTheWholeWorld) {
    TempDir dir;
    const auto pacific = dir.Save(LogbookWriter().Flight(Leg(kNadi, kHonolulu)), "pacific.bin");
    const ReadReport cropped = Report(pacific);
    EXPECT_EQ(Shapes(cropped, "svg").at(0).at("data-view"), "crop");
    const auto lines = RoutePixels(cropped);
    ASSERT_EQ(lines.size(), 1u);
    const Pixel size = MapSize(cropped);
    // Eastwards over the meridian, inside the map from end to end.
    for (std::size_t i = 0; i < lines[0].size(); ++i) {
        EXPECT_GE(lines[0][i].x, 0);
        EXPECT_LE(lines[0][i].x, size.x);
        EXPECT_GE(lines[0][i].y, 0);
        EXPECT_LE(lines[0][i].y, size.y);
        // x rising from point to point means the line goes east and never jumps back at the
        // meridian.
        if (i > 0) {
            EXPECT_GT(lines[0][i].x, lines[0][i - 1].x);
        }
    }
    // The route covers more than a third of the width, so it is a long line across the crop and
    // not a stub.
    EXPECT_GT(lines[0].back().x - lines[0].front().x, size.x / 3);

    // Airports all round the world: the whole world, and the same route leaves
    // at the right edge and comes back at the left.
    const Place spread[] = {{"LFPG", 49.0, 2.55},    {"RJAA", 35.76, 140.39},
                            {"KJFK", 40.64, -73.78}, {"OMDB", 25.25, 55.36},
                            {"VIDP", 28.57, 77.10},  {"YSSY", -33.95, 151.18},
                            {"KSEA", 47.45, -122.31}};
    LogbookWriter world;
    world.Flight(Leg(kNadi, kHonolulu));
    // Each spread airport flies only to itself, which widens the map without adding a route, so
    // Nadi to Honolulu stays the only line.
    for (const Place& place : spread)
        world.Flight(Leg(place, place));
    const ReadReport whole = Report(dir.Save(world, "world.bin"));
    EXPECT_EQ(Shapes(whole, "svg").at(0).at("data-view"), "world");
    const auto split = RoutePixels(whole);
    const Pixel worldSize = MapSize(whole);
    ASSERT_EQ(split.size(), 2u);
    // The first piece ends at the right edge and the second starts at the left edge at the same
    // height, within 0.05 units.
    EXPECT_NEAR(split[0].back().x, worldSize.x, 0.05);
    EXPECT_NEAR(split[1].front().x, 0, 0.05);
    EXPECT_NEAR(split[0].back().y, split[1].front().y, 0.05);
    EXPECT_LT(split[1].back().x, worldSize.x / 2); // Honolulu, west of the middle
}

TEST(MapView, HoldsEveryAirportWithItsMargin) {
    struct Case {
        const char* name;
        std::vector<GeoPoint> airports;
        bool wholeWorld;
    };
    // Four points 90 degrees apart leave a widest gap of 90 and span 270; five points 72 apart
    // span 288. The last pair, at -135.5 and 135, are 89.5 apart across the meridian.
    const Case cases[] = {
        {"one airport", {{47.45, -122.31}}, false},
        {"the Pacific over the date line",
         {{-17.76, 177.44}, {21.32, -157.92}, {-37.0, 174.8}},
         false},
        {"at the meridian itself", {{-16.0, 180.0}, {-17.0, -179.9}}, false},
        {"Europe and the US", {{49.0, 2.55}, {40.64, -73.78}, {47.45, -122.31}}, false},
        {"near a pole", {{89.0, 10.0}, {78.25, 15.47}}, false},
        {"a quarter apart: 270 degrees, still cropped",
         {{0, 0}, {0, 90}, {0, 180}, {0, -90}},
         false},
        {"a fifth apart: 288 degrees", {{10, 0}, {10, 72}, {10, 144}, {10, -144}, {10, -72}}, true},
        {"89.5 degrees apart over the meridian", {{10, -135.5}, {10, 135}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapView view = ChooseMapView(c.airports);
        EXPECT_EQ(view.wholeWorld, c.wholeWorld);
        // west and east are unwrapped degrees, with west below east and never more than a full
        // turn apart.
        EXPECT_LT(view.west, view.east);
        EXPECT_LE(view.east - view.west, 360 + 1e-9);
        EXPECT_GE(view.south, -90);
        EXPECT_LE(view.north, 90);
        EXPECT_NEAR(view.middleLatitude, (view.south + view.north) / 2, 1e-9);
        if (view.wholeWorld) {
            EXPECT_EQ(view.centralLongitude, 0);
            EXPECT_EQ(view.middleLatitude, 0);
        }
        for (const GeoPoint& airport : c.airports) {
            // Unwrapped puts a longitude into the view's continuous range. In a crop, each airport
            // keeps the margin from every side, except that a latitude margin is waived where the
            // view reaches a pole.
            const double x = view.Unwrapped(airport.longitude);
            EXPECT_GE(x, view.west + (view.wholeWorld ? 0 : kMapMargin));
            EXPECT_LE(x, view.east - (view.wholeWorld ? 0 : kMapMargin));
            EXPECT_GE(airport.latitude, view.south + (view.south > -90 ? kMapMargin : 0));
            EXPECT_LE(airport.latitude, view.north - (view.north < 90 ? kMapMargin : 0));
        }
    }
}

TEST(MapView, RouteLinesFollowTheGreatCircleTheShorterWay) {
    const GeoPoint nadi{-17.76, 177.44};
    const GeoPoint honolulu{21.32, -157.92};
    const MapView crop = ChooseMapView({nadi, honolulu});
    const auto lines = RouteLines(crop, nadi, honolulu);
    ASSERT_EQ(lines.size(), 1u);
    // Around the view's centre, at -170.24: Nadi 12.32 degrees west of it,
    // Honolulu 12.32 east, the line eastwards between them.
    EXPECT_NEAR(crop.centralLongitude, -170.24, 1e-9);
    // Nadi's 177.44 shows as -182.56, below -180, so the line runs on without a break.
    EXPECT_NEAR(lines[0].front().longitude, 177.44 - 360, 1e-9);
    EXPECT_NEAR(lines[0].back().longitude, -157.92, 1e-9);
    for (std::size_t i = 1; i < lines[0].size(); ++i)
        EXPECT_GT(lines[0][i].longitude, lines[0][i - 1].longitude);
    EXPECT_NEAR(lines[0].back().latitude, 21.32, 1e-9);

    const MapView world;
    // A default-built view, as these assertions require, splits the same route at 180 and resumes
    // it at -180.
    const auto split = RouteLines(world, nadi, honolulu);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_DOUBLE_EQ(split[0].back().longitude, 180);
    EXPECT_DOUBLE_EQ(split[1].front().longitude, -180);
    EXPECT_NEAR(split[1].back().longitude, -157.92, 1e-9);

    // A great circle bends poleward of the straight line between its ends:
    // Seattle to Paris passes north of both.
    const auto arc = RouteLines(world, {47.45, -122.31}, {49.0, 2.55});
    ASSERT_EQ(arc.size(), 1u);
    double northmost = -90;
    for (const GeoPoint& point : arc[0])
        northmost = std::max(northmost, point.latitude);
    // The arc rises above 60 degrees, though both of its ends lie below 50.
    EXPECT_GT(northmost, 60);
}

} // namespace
