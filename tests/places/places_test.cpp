// The bundled data against the packages it was made from (entries copied by
// hand from airports.json), the lookup's exactness, and the distances against
// hand calculations.
#include "core/utf8text.h"
#include "places/airportnames.h"
#include "places/airports.h"
#include "places/distance.h"
#include "places/landoutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace quill;

namespace {

// One airport as the package lists it, with strings as raw UTF-8 bytes.
struct PackageEntry {
    const char* code;
    const char* name;
    const char* city;
    const char* country;
    double latitude;
    double longitude;
};

// From @williamkapke/airports 1.0.0, airports.json, as the package has them.
const PackageEntry kPackageEntries[] = {
    {"00AK", "Lowell Field", "Anchor Point", "US", 59.94919968, -151.695999146},
    {"KSEA", "Seattle Tacoma International Airport", "Seattle", "US", 47.4490013123,
     -122.3089981079},
    {"LFPG", "Charles de Gaulle International Airport", "Paris", "FR", 49.0127983093, 2.5499999523},
    {"YSSY", "Sydney Kingsford Smith International Airport", "Sydney", "AU", -33.9460983276,
     151.1770019531},
    {"BITE", "\xC3\x9Eingeyri Airport", "\xC3\x9Eingeyri", "IS", 65.870300293, -23.5599994659},
    {"01OR", "Red & White Flying Service Airport", "Silver Lake", "US", 43.1193008423,
     -121.0449981689},
    {"SPGP", "Gueppi\xC2\xAD Airport", "", "PE", -0.1190560013, -75.2479019165},
    {"EK_2", "Femo Airfield", "Femo", "DK", 54.9841151907, 11.5376615524},
    {"00IS", "Hayenga's Cant Find Farms Airport", "Kings", "US", 40.0256004333, -89.1229019165},
    {"EDGW", "Wolfhagen \xE2\x80\x9EGraner Berg\xE2\x80\x9C Airport", "Wolfhagen", "DE",
     51.307220459, 9.17527771},
    {"NFFN", "Nadi International Airport", "Nadi", "FJ", -17.755399704, 177.4429931641},
    {"ZYYY", "Shenyang Dongta Airport", "Shenyang", "CN", 41.7844009399, 123.4960021973},
};

// The table keeps coordinates to 1e-5 degree.
constexpr double kCoordinateTolerance = 0.5e-5;

// The count is pinned, so an entry added or dropped fails. The hand-copied entries include a Þ, an
// ampersand, a soft hyphen with no city, an underscore in the code, an apostrophe, German quotes
// and one next to the date line. Each must come back byte for byte, with coordinates within half
// of the table's 1e-5 step.
TEST(AirportTable, HoldsThePackagesEntriesAsTheyAre) {
    EXPECT_EQ(AirportTableSize(), 28'814u);
    for (const PackageEntry& entry : kPackageEntries) {
        SCOPED_TRACE(entry.code);
        const std::optional<Airport> airport = FindAirport(entry.code);
        ASSERT_TRUE(airport);
        EXPECT_EQ(airport->code, entry.code);
        EXPECT_EQ(airport->name, entry.name);
        EXPECT_EQ(airport->city, entry.city);
        EXPECT_EQ(airport->country, entry.country);
        EXPECT_NEAR(airport->latitude, entry.latitude, kCoordinateTolerance);
        EXPECT_NEAR(airport->longitude, entry.longitude, kCoordinateTolerance);
    }
}

// Each code's lookup must return its own index, and codes must strictly ascend, which also rules
// out duplicates. Every country must be two characters and every coordinate within the world.
TEST(AirportTable, EveryCodeIsFoundAtItsOwnPlaceInAscendingOrder) {
    for (std::size_t i = 0; i < AirportTableSize(); ++i) {
        const Airport airport = AirportAt(i);
        ASSERT_EQ(FindAirportIndex(airport.code), i) << airport.code;
        if (i > 0) {
            ASSERT_LT(AirportAt(i - 1).code, airport.code);
        }
        ASSERT_EQ(airport.country.size(), 2u);
        ASSERT_LE(std::abs(airport.latitude), 90.0);
        ASSERT_LE(std::abs(airport.longitude), 180.0);
    }
}

// The expected code is the input uppercased with an ASCII-only fold, so "ek_2" must find "EK_2"
// and the underscore is left alone.
TEST(AirportLookup, MatchesExactlyButForLetterCase) {
    for (const char* code : {"KSEA", "ksea", "kSeA", "ek_2", "Lfpg"}) {
        SCOPED_TRACE(code);
        const std::optional<Airport> airport = FindAirport(code);
        ASSERT_TRUE(airport);
        std::string upper(code);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
        EXPECT_EQ(airport->code, upper);
    }
    // Near codes, other lengths and bytes that only fold outside ASCII.
    for (const char* code :
         {"S43", "KSE", "KSEAX", "", "KSEA ", " KSE", "KSE\xC1", "0000", "ZZZZ", "K\0EA"}) {
        // As a const char*, "K\0EA" ends at its NUL and tests the one-letter code "K". "KSE\xC1"
        // ends in a byte that no ASCII fold turns into 'A'.
        EXPECT_FALSE(FindAirportIndex(code)) << code;
    }
    // An explicit length carries the trailing NUL, so an exact code followed by a NUL must still
    // miss.
    EXPECT_FALSE(FindAirportIndex(std::string_view("KSEA\0", 5)));
}

// Name, city and country are joined with ", ", and empty parts are left out: SPGP has no city, and
// AYOM has neither a name nor a city.
TEST(AirportLookup, DescriptionNamesTheCityAndCountry) {
    EXPECT_EQ(AirportDescription(*FindAirport("KSEA")),
              "Seattle Tacoma International Airport, Seattle, US");
    EXPECT_EQ(AirportDescription(*FindAirport("SPGP")), "Gueppi\xC2\xAD Airport, PE");
    // The one entry the package has without a name.
    EXPECT_EQ(AirportDescription(*FindAirport("AYOM")), "PG");
}

// U+00DE and the soft hyphen keep their code point as the byte, while the quotes and the euro sign
// go to their slots in 0x80-0x9F. Each character the code page lacks becomes one '?', whatever its
// UTF-8 length. A bad sequence also gives one '?', and the byte after it is not swallowed:
// "\xC3(x" keeps "(x".
TEST(AirportNames, Utf8BecomesTheListsCodePageAndWhatItLacksAQuestionMark) {
    const std::pair<const char*, const char*> cases[] = {
        {"Red & White", "Red & White"},
        {"\xC3\x9Eingeyri", "\xDEingeyri"},                   // U+00DE
        {"Gueppi\xC2\xAD", "Gueppi\xAD"},                     // soft hyphen
        {"\xE2\x80\x9EGraner\xE2\x80\x9C", "\x84Graner\x93"}, // quotes of 0x80-0x9F
        {"\xE2\x82\xAC 5", "\x80 5"},                         // euro sign
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                   // outside the code page
        {"\xF0\x9F\x9B\xA9!", "?!"},                          // outside the plane
        {"\xC3", "?"},                                        // cut short
        {"\xC3(x", "?(x"},                                    // not followed by a continuation
        {"\x9E", "?"},                                        // a lone continuation byte
    };
    for (const auto& [utf8, expected] : cases) {
        std::string out;
        AppendUtf8AsWindows1252(out, utf8);
        EXPECT_EQ(out, expected) << utf8;
    }
}

// The lookup ignores case, so "ksea" is found, while the code cell stays as typed. The unknown
// "S43" gets three empty cells, and found names are converted to Windows-1252, so Þ becomes 0xDE.
TEST(AirportNames, TheAirportListGainsThreeColumnsAndKeepsItsRows) {
    TextTable airports({{"Airport", 60}, {"Landings", 60}, {"Take Off", 60}});
    airports.AppendRow({"ksea", "3", "1"});
    airports.AppendRow({"S43", "1", "0"});
    airports.AppendRow({"BITE", "0", "2"});
    const TextTable named = AirportListWithNames(airports);
    ASSERT_EQ(named.ColumnCount(), 6u);
    EXPECT_EQ(named.Column(3).title, "Name");
    EXPECT_EQ(named.Column(4).title, "City");
    EXPECT_EQ(named.Column(5).title, "Country");
    ASSERT_EQ(named.RowCount(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"ksea", "3", "1", "Seattle Tacoma International Airport", "Seattle", "US"},
        {"S43", "1", "0", "", "", ""},
        {"BITE", "0", "2", "\xDEingeyri Airport", "\xDEingeyri", "IS"},
    };
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(named.GetItemText(r, k), expected[r][k]) << r << "," << k;
}

struct DistanceCase {
    const char* name;
    double latitude1, longitude1, latitude2, longitude2;
    // The expected distance in nautical miles, and how far the result may stray from it.
    double nauticalMiles; // by hand
    double tolerance;
};

TEST(GreatCircle, AgreesWithHandCalculations) {
    // The Earth's mean radius in nautical miles, so one degree of arc is kR * pi / 180, about
    // 60.04 nm.
    constexpr double kR = 3440.065;
    const DistanceCase cases[] = {
        {"same point", 47.5, -122.3, 47.5, -122.3, 0, 0},
        {"one degree of a meridian", 10, 20, 11, 20, kR * std::numbers::pi / 180, 1e-9},
        {"pole to equator", 90, 0, 0, 77, kR * std::numbers::pi / 2, 1e-9},
        {"antipodes", 0, 0, 0, 180, kR * std::numbers::pi, 1e-9},
        {"across the date line, the short way", 0, 179.5, 0, -179.5, kR * std::numbers::pi / 180,
         1e-9},
        // The haversine formula worked through in a calculator with the
        // package's coordinates.
        {"KSEA to KLAX", 47.4490013123, -122.3089981079, 33.94250107, -118.4079971, 829.8649, 1e-3},
        {"NFFN to PHNL", -17.755399704, 177.4429931641, 21.3187007904, -157.9219970703, 2757.4512,
         1e-3},
        {"LFPG to YSSY", 49.0127983093, 2.5499999523, -33.9460983276, 151.1770019531, 9149.2045,
         1e-3},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GreatCircleNm(c.latitude1, c.longitude1, c.latitude2, c.longitude2),
                    c.nauticalMiles, c.tolerance);
        // Swapping the ends must give the same distance. The date-line case must come out as one
        // degree, not 359.
        EXPECT_NEAR(GreatCircleNm(c.latitude2, c.longitude2, c.latitude1, c.longitude1),
                    c.nauticalMiles, c.tolerance);
    }
}

TEST(GreatCircle, BundledSeattleToLosAngelesIs830Miles) {
    const Airport seattle = *FindAirport("KSEA");
    const Airport losAngeles = *FindAirport("KLAX");
    // Uses the bundled table's rounded coordinates, so the hand figure of 829.86 nm is met only to
    // within a mile.
    EXPECT_NEAR(GreatCircleNm(seattle.latitude, seattle.longitude, losAngeles.latitude,
                              losAngeles.longitude),
                830, 1);
}

// Even-odd rule over every ring, each ring also shifted a turn either way.
bool OnLand(double latitude, double longitude) {
    // A single flag flips over all rings together, so a point inside two rings counts as outside.
    bool inside = false;
    for (std::size_t r = 0; r < LandRingCount(); ++r) {
        const std::span<const OutlinePoint> ring = LandRing(r);
        // The ±360 copies catch a point such as -172 against a ring whose longitudes run on past
        // 180 to 188.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            // j trails i and starts at the last point, so the closing edge from the last point
            // back to the first is tested too.
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                // Ring points are stored in tenths of a degree.
                const double xi = ring[i].longitude / 10.0 + shift;
                const double yi = ring[i].latitude / 10.0;
                const double xj = ring[j].longitude / 10.0 + shift;
                const double yj = ring[j].latitude / 10.0;
                // The half-open test skips horizontal edges, so yj - yi is never zero in the
                // division, and a vertex on the ray counts once. A crossing counts only when it
                // lies east of the point.
                if ((yi > latitude) != (yj > latitude) &&
                    longitude < (xj - xi) * (latitude - yi) / (yj - yi) + xi)
                    inside = !inside;
            }
        }
    }
    return inside;
}

TEST(LandOutline, PutsLandAndSeaWhereTheyAre) {
    // More than 100 rings guards against empty or cut-short outline data.
    ASSERT_GT(LandRingCount(), 100u);
    struct Place {
        const char* name;
        double latitude, longitude;
        bool land;
    };
    // Anadyr, Chukotka, Viti Levu, the Pacific at 180 and the Bering Strait all lie near the date
    // line, where the shifted copies decide the answer.
    const Place places[] = {
        {"Paris", 48.85, 2.35, true},
        {"Denver", 39.7, -105, true},
        {"Alice Springs", -23.7, 133.9, true},
        {"Anadyr, east of the date line's ring edge", 64.7, 177.5, true},
        {"Chukotka past 180", 66.0, -172.0, true},
        {"Viti Levu", -17.8, 178.0, true},
        {"Antarctica", -80, 40, true},
        {"North Atlantic", 35, -40, false},
        {"Pacific at the date line", 10, 180, false},
        {"Tasman Sea", -38, 160, false},
        {"Bering Strait", 65.8, -169.0, false},
    };
    for (const Place& place : places)
        EXPECT_EQ(OnLand(place.latitude, place.longitude), place.land) << place.name;
}

TEST(LandOutline, RingsAreWholeAndWithinTheWorld) {
    for (std::size_t r = 0; r < LandRingCount(); ++r) {
        const std::span<const OutlinePoint> ring = LandRing(r);
        // A ring needs at least three points to enclose anything.
        ASSERT_GE(ring.size(), 3u);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            ASSERT_LE(std::abs(ring[i].latitude), 900);
            // Longitudes run on past the 180th meridian rather than jump over
            // it, but for the ring around the pole.
            const OutlinePoint& next = ring[(i + 1) % ring.size()];
            // A step of more than 180 degrees, in tenths, is allowed only where the point's
            // latitude is below -80, which keeps it to the ring around the pole.
            if (std::abs(next.longitude - ring[i].longitude) > 1800) {
                ASSERT_LT(ring[i].latitude, -800) << "ring " << r;
            }
        }
    }
}

} // namespace
