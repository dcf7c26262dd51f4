// The sun's altitude and flights' night hours against PyEphem (python3-ephem,
// sunreference.py), which takes the sun from the full planetary theory and
// the aircraft's way from a formula of its own: within a minute of night up
// to 72 degrees of latitude, within ten beyond, as NOAA's equations promise.
#include "places/nighthours.h"
#include "places/sunposition.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace quill;

namespace {

// Unix seconds of a UTC calendar time: the chrono calendar turns the date into days since
// 1970-01-01, and the hours and minutes are added to that. Utc(2024, 1, 1, 0, 0) is 19723 days,
// which is 1704067200 seconds.
std::int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / month / day;
    // Dividing a duration by one second gives a plain integer count, whatever the duration's own
    // unit.
    return (date + hours{hour} + minutes{minute}).time_since_epoch() / seconds{1};
}

// The reference's answers to the requests, one a line.
std::vector<double> AskEphem(const std::string& requests) {
    // The requests go in through a file in a fresh temporary directory, and the script's standard
    // output goes to another file, so the shell does all the piping.
    TempDir dir;
    WriteFile(dir / "requests.txt", requests);
    // The script's path is a string literal joined to the rest at compile time; the two file paths
    // are put in single quotes for the shell.
    const std::string command = "/usr/bin/python3 " QUILL_SUN_REFERENCE " < '" +
                                (dir / "requests.txt").string() + "' > '" +
                                (dir / "answers.txt").string() + "'";
    const int status = std::system(command.c_str());
    // A failing script only marks the test as failed. The answers read below may then be empty or
    // short, which the callers' size assertions catch.
    EXPECT_EQ(status, 0) << "sunreference.py failed: it needs python3-ephem (./dev deps)";
    std::istringstream answers(ReadFile(dir / "answers.txt"));
    std::vector<double> figures;
    // Answers are numbers separated by whitespace; reading stops at the end or at the first token
    // that is not a number.
    for (double figure; answers >> figure;)
        figures.push_back(figure);
    return figures;
}

// Airports by latitude and longitude in degrees, with south and west negative. NZSP is the pole
// itself, and ENSB, ENAS and CYLT lie beyond 72 degrees north, where the night tolerance widens.
const LatLon kKJFK{40.6398, -73.7789};
const LatLon kEGLL{51.4706, -0.4619};
const LatLon kKSEA{47.4490, -122.3090};
const LatLon kRJAA{35.7647, 140.3864};
const LatLon kNFFN{-17.7554, 177.4430};
const LatLon kPHNL{21.3187, -157.9220};
const LatLon kKLAX{33.9425, -118.4081};
const LatLon kENSB{78.2461, 15.4656};
const LatLon kENAS{78.9275, 11.8743};
const LatLon kENTC{69.6833, 18.9189};
const LatLon kBIKF{63.9850, -22.6056};
const LatLon kBGSF{67.0122, -50.7116};
const LatLon kPANC{61.1744, -149.9964};
const LatLon kEFHK{60.3172, 24.9633};
const LatLon kBGTL{76.5312, -68.7032};
const LatLon kCYLT{82.5178, -62.2806};
const LatLon kSAEZ{-34.8222, -58.5358};
const LatLon kFAOR{-26.1392, 28.2460};
const LatLon kWSSS{1.3502, 103.9940};
const LatLon kWIII{-6.1256, 106.6559};
const LatLon kYSSY{-33.9461, 151.1772};
const LatLon kKDFW{32.8968, -97.0380};
const LatLon kEDDF{50.0333, 8.5706};
const LatLon kLEMD{40.4719, -3.5626};
const LatLon kLFPG{49.0128, 2.5500};
const LatLon kNZSP{-90, 0};
const LatLon kSAWH{-54.8433, -68.2958};

// A point on the earth at one Unix time, for one altitude request.
struct Place {
    LatLon place;
    std::int64_t utc;
};

TEST(SunAltitude, AgreesWithEphem) {
    const Place places[] = {
        {kEGLL, Utc(2024, 6, 21, 12, 0)},  {kEGLL, Utc(2024, 12, 21, 16, 0)},
        {kKSEA, Utc(1990, 3, 1, 3, 17)},   {kYSSY, Utc(2035, 9, 23, 7, 45)},
        {kNZSP, Utc(2024, 1, 1, 0, 0)},    {kENSB, Utc(2024, 12, 21, 0, 0)},
        {kWSSS, Utc(2024, 3, 20, 4, 0)},   {kPHNL, Utc(2001, 7, 4, 23, 59)},
        {kNFFN, Utc(2024, 2, 29, 18, 30)}, {kSAWH, Utc(2060, 11, 11, 11, 11)},
    };
    // One request a line, 'altitude latitude longitude utc'. std::to_string writes the degrees to
    // six decimals, more than the table holds, so no place is rounded.
    std::string requests;
    for (const Place& p : places) {
        requests += "altitude " + std::to_string(p.place.latitude) + " " +
                    std::to_string(p.place.longitude) + " " + std::to_string(p.utc) + "\n";
    }
    const std::vector<double> reference = AskEphem(requests);
    // The answers must pair with the places one for one, or every index below would be off.
    ASSERT_EQ(reference.size(), std::size(places));
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const double altitude = SunAltitude(places[i].place, static_cast<double>(places[i].utc));
        EXPECT_NEAR(altitude, reference[i], 0.02) << "place " << i;
    }
}

// What the reference must report for a flight, so that the table itself is checked: no night, only
// night, or some of each.
enum class Sky { Day, Night, Both };

struct Flight {
    const char* name;
    LatLon from;
    LatLon to;
    std::int64_t departure;
    // Flight time after departure; the arrival is the departure plus minutes times 60.
    int minutes;
    // Whether the route goes past 72 degrees, which widens the allowed gap from one minute to ten.
    bool beyond72;
    Sky sky;
};

// The last entry leaves and arrives at one place, a whole day on the ground, so its night is the
// night of a single point.
const Flight kFlights[] = {
    {"KJFK-EGLL overnight into the sunrise", kKJFK, kEGLL, Utc(2024, 3, 10, 23, 0), 420, false,
     Sky::Both},
    {"EGLL-KJFK after the sun at midsummer", kEGLL, kKJFK, Utc(2024, 6, 21, 17, 0), 480, false,
     Sky::Day},
    {"KSEA-RJAA over the date line", kKSEA, kRJAA, Utc(2024, 11, 5, 23, 0), 660, false, Sky::Both},
    {"NFFN-PHNL over the date line and midnight UTC", kNFFN, kPHNL, Utc(2024, 1, 15, 22, 30), 390,
     false, Sky::Both},
    {"KLAX-KJFK over midnight UTC into the night", kKLAX, kKJFK, Utc(2024, 2, 1, 22, 0), 300, false,
     Sky::Both},
    {"ENSB-ENAS in the polar day", kENSB, kENAS, Utc(2024, 6, 21, 23, 0), 40, true, Sky::Day},
    {"ENSB-ENAS in the polar night", kENSB, kENAS, Utc(2024, 12, 21, 12, 0), 40, true, Sky::Night},
    {"ENSB-ENTC out of the polar night", kENSB, kENTC, Utc(2024, 12, 21, 10, 0), 100, true,
     Sky::Both},
    {"BIKF-BGSF at dusk", kBIKF, kBGSF, Utc(2024, 9, 15, 19, 30), 210, false, Sky::Both},
    {"PANC-EFHK over the pole in winter", kPANC, kEFHK, Utc(2024, 1, 10, 2, 0), 540, true,
     Sky::Both},
    {"BGTL-CYLT in the March twilight", kBGTL, kCYLT, Utc(2024, 3, 1, 20, 0), 150, true, Sky::Both},
    {"SAEZ-FAOR across the southern Atlantic", kSAEZ, kFAOR, Utc(2024, 7, 20, 20, 0), 600, false,
     Sky::Both},
    {"WSSS-WIII over the equator at sunset", kWSSS, kWIII, Utc(2024, 4, 1, 10, 30), 110, false,
     Sky::Both},
    {"YSSY-KDFW over the date line", kYSSY, kKDFW, Utc(2024, 8, 10, 2, 0), 1020, false, Sky::Both},
    {"EDDF-LEMD in 1995", kEDDF, kLEMD, Utc(1995, 10, 29, 15, 45), 140, false, Sky::Both},
    {"LEMD-EDDF in 2035", kLEMD, kEDDF, Utc(2035, 6, 1, 19, 30), 140, false, Sky::Both},
    {"LFPG a whole day on the ground at the equinox", kLFPG, kLFPG, Utc(2024, 3, 20, 0, 0), 1440,
     false, Sky::Both},
};

TEST(NightHours, AgreesWithEphem) {
    std::string requests;
    for (const Flight& f : kFlights) {
        // Each request is 'night fromLat fromLon toLat toLon departure arrival', with the times in
        // Unix seconds.
        requests += "night " + std::to_string(f.from.latitude) + " " +
                    std::to_string(f.from.longitude) + " " + std::to_string(f.to.latitude) + " " +
                    std::to_string(f.to.longitude) + " " + std::to_string(f.departure) + " " +
                    std::to_string(f.departure + f.minutes * 60) + "\n";
    }
    const std::vector<double> reference = AskEphem(requests);
    ASSERT_EQ(reference.size(), std::size(kFlights));
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const Flight& f = kFlights[i];
        SCOPED_TRACE(f.name);
        const std::optional<double> night =
            NightHours(f.from, f.to, f.departure, f.departure + f.minutes * 60);
        // Every flight in the table must get an answer; a missing one ends the whole test at this
        // point.
        ASSERT_TRUE(night);
        // The table keeps its day, night and mixed flights.
        const double hours = f.minutes / 60.0;
        switch (f.sky) {
        case Sky::Day:
            EXPECT_EQ(reference[i], 0);
            break;
        case Sky::Night:
            EXPECT_NEAR(reference[i], hours, 1e-6);
            break;
        case Sky::Both:
            // A mixed flight needs at least 0.05 hours, which is three minutes, of both day and
            // night. For 420 minutes the reference must fall between 0.05 and 6.95 hours.
            EXPECT_GT(reference[i], 0.05);
            EXPECT_LT(reference[i], hours - 0.05);
            break;
        }
        // The values are compared in hours, so the tolerance is 1/60 hour, one minute, or 10/60
        // beyond 72 degrees.
        EXPECT_NEAR(*night, reference[i], (f.beyond72 ? 10.0 : 1.0) / 60);
    }
}

} // namespace
