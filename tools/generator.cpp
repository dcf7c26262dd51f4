/*
 * Generates deterministic test logbooks from a seed. Generate walks a calendar and a current
 * airport, picks aircraft, times and hours from fixed tables, and hands each flight and each
 * optional other record to two callbacks. GenerateLogbook sends them to a LogbookWriter, while
 * GenerateFlights collects the flights; both draw the same random numbers, so they see the same
 * flights for equal options. XPlaneFlightLine and XPlaneLogbookText render flights as lines of an
 * X-Plane logbook, and MakePortable trims a flight to what those lines keep.
 */
#include "logbookwriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace quill::testing {

namespace {

// One row of the aircraft table. typicalHours scales each flight's duration, and prefix starts its
// registration.
struct Aircraft {
    const char* title;
    std::uint16_t category;
    bool multiEngine;
    float typicalHours;
    const char* prefix; // registration prefix
};

// The simulator's default aircraft, with a few categories it does not name.
constexpr std::array<Aircraft, 22> kAircraft{{
    {"Cessna Skyhawk 172SP", 2, false, 1.2f, "N"},
    {"Cessna Skyhawk 172SP Paint1", 2, false, 1.1f, "N"},
    {"Cessna C208B Grand Caravan", 2, false, 1.8f, "N"},
    {"Mooney Bravo", 2, false, 1.6f, "N"},
    {"Piper J-3 Cub", 2, false, 0.8f, "N"},
    {"Beechcraft Baron 58", 2, true, 1.9f, "N"},
    {"Beechcraft King Air 350", 2, true, 2.2f, "N"},
    {"Bombardier CRJ700", 2, true, 2.0f, "C-G"},
    {"Boeing 737-800", 2, true, 3.1f, "N"},
    {"Boeing 747-400", 2, true, 9.5f, "N"},
    {"Airbus A321", 2, true, 2.8f, "F-G"},
    {"Bombardier Learjet 45", 2, true, 1.7f, "N"},
    {"Douglas DC-3", 2, true, 2.4f, "N"},
    {"Extra 300S", 2, false, 0.6f, "D-E"},
    {"de Havilland Beaver DHC2", 2, false, 1.0f, "C-F"},
    {"de Havilland Beaver DHC2 Floats", 3, false, 1.0f, "C-F"},
    {"Maule M7 260C Orion Floats", 3, false, 1.1f, "N"},
    {"Grumman Goose G21A", 3, true, 1.5f, "N"},
    {"Bell 206B JetRanger", 4, false, 0.9f, "N"},
    {"Robinson R22 Beta II", 4, false, 0.7f, "G-"},
    {"Schweizer SGS 2-32", 1, false, 1.3f, "N"},
    {"Aircreation 582SL", 7, false, 0.5f, "F-J"},
}};

// Mostly four-letter codes, with a few three-character ones, picked uniformly for departures and
// arrivals.
constexpr std::array<const char*, 32> kAirports{{
    "KSEA", "KPDX", "KBFI", "KPAE", "KRNT", "KSFO", "KLAX", "KOAK", "KJFK", "KBOS", "KORD",
    "KDEN", "PHNL", "PANC", "CYVR", "CYYZ", "EGLL", "EGKK", "LFPG", "LFPO", "LFMN", "LFLL",
    "LSGG", "EDDF", "EDDM", "EHAM", "LEMD", "LIRF", "S43",  "W36",  "1S2",  "TNCM",
}};

constexpr std::array<const char*, 12> kComments{{
    "Nice approach, light crosswind",
    "ILS in low clouds",
    "Touch and go practice",
    "Vol de nuit au-dessus de Gen\xE8ve",
    "Engine failure on climb-out, returned",
    "Formation with Jim",
    "Icing above FL120",
    "First solo in type \x96 great day",
    "Mountain flying, \xAB"
    "turbulent\xBB",
    "Checkride passed",
    "Diverted: weather",
    "Sightseeing over the Sound",
}};

// Wraps a seeded mt19937, so equal seeds give equal logbooks.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // n must be nonzero; the result lies in 0 to n - 1.
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }
    bool Chance(std::uint32_t percent) { return Below(100) < percent; }
    // The top 24 bits divided by 2^24 give a float in [0, 1) that a float holds exactly. Even the
    // largest draw gives (2^24 - 1) / 2^24, which is below 1.
    float Unit() { return static_cast<float>(engine_() >> 8) / static_cast<float>(1u << 24); }

private:
    std::mt19937 engine_;
};

// The N prefix gets a digit from 1 to 9, two more digits and two letters, as in N123AB. Other
// prefixes are padded with letters to six characters, so "C-G" gains three letters and "G-" gains
// four.
std::string Registration(Random& random, const char* prefix) {
    std::string registration = prefix;
    if (registration == "N") {
        registration += static_cast<char>('1' + random.Below(9));
        for (int i = 0; i < 2; ++i)
            registration += static_cast<char>('0' + random.Below(10));
        registration += static_cast<char>('A' + random.Below(26));
        registration += static_cast<char>('A' + random.Below(26));
        return registration;
    }
    while (registration.size() < 6)
        registration += static_cast<char>('A' + random.Below(26));
    return registration;
}

// Truncates toward zero to hundredths: 1.239 gives 123.9, then 123, then 1.23.
float Round2(float hours) {
    return static_cast<float>(static_cast<int>(hours * 100.0f)) / 100.0f;
}

} // namespace

namespace {

// Keeps to what X-Plane's logbook holds too.
void MakePortable(FlightToWrite& flight) {
    // Rounds half up to tenths for non-negative hours: 1.26 gives 12.6 + 0.5 = 13.1, then 13, then
    // 1.3.
    const auto tenths = [](float hours) {
        return static_cast<float>(static_cast<int>(hours * 10.0f + 0.5f)) / 10.0f;
    };
    flight.totalHours = tenths(flight.totalHours);
    // Night hours are capped at the rounded total; instrument hours are not.
    flight.nightHours = std::min(tenths(flight.nightHours), flight.totalHours);
    flight.instrumentHours = tenths(flight.instrumentHours);
    // An empty arrival becomes the departure, and landings and comment are removed.
    if (flight.arrival.empty())
        flight.arrival = flight.departure;
    flight.landings.reset();
    flight.comment.reset();
}

// Every flight to onFlight, every record of another type to onOther.
template <typename OnFlight, typename OnOther>
void Generate(const GeneratorOptions& options, OnFlight onFlight, OnOther onOther) {
    Random random(options.seed);
    // A pilot flies a handful of aircraft, each with its registration.
    std::array<std::string, kAircraft.size()> registrations;
    for (std::size_t i = 0; i < kAircraft.size(); ++i)
        registrations[i] = Registration(random, kAircraft[i].prefix);

    int year = 2007, month = 1, day = 1, hour = 8;
    std::string position = "KSEA";
    for (std::size_t n = 0; n < options.flights; ++n) {
        // With otherRecords, flights 5, 102, 199 and so on are preceded by a record of type 1 or 6
        // holding 8 to 47 random bytes.
        if (options.otherRecords && n % 97 == 5) {
            std::string body(8 + random.Below(40), '\0');
            for (char& c : body)
                c = static_cast<char>(random.Below(256));
            onOther(static_cast<std::uint8_t>(random.Chance(50) ? 1 : 6), body);
        }
        // Each flight moves 0, 1 or 2 days. On the same day, an hour below 20 grows by 1 to 3;
        // otherwise a fresh hour from 5 to 22 is drawn. Hours therefore stay within 5 to 22.
        const int advance = static_cast<int>(random.Below(3));
        day += advance;
        // Later flights of the same day leave later.
        hour = advance == 0 && hour < 20 ? hour + 1 + static_cast<int>(random.Below(3))
                                         : 5 + static_cast<int>(random.Below(18));
        // Days never pass 28, so every generated date exists. Going past 28 starts the next month
        // on day 1 or 2.
        if (day > 28) {
            day = 1 + static_cast<int>(random.Below(2));
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        // Forty percent of flights use one of the first two aircraft and the rest use any of the
        // table, so a few aircraft dominate.
        const std::size_t pick =
            random.Below(100) < 40 ? random.Below(2) : random.Below(kAircraft.size());
        const Aircraft& aircraft = kAircraft[pick];

        FlightToWrite flight;
        flight.year = static_cast<std::uint16_t>(year);
        flight.month = static_cast<std::uint8_t>(month);
        flight.day = static_cast<std::uint8_t>(day);
        flight.hour = static_cast<std::uint8_t>(hour);
        flight.minute = static_cast<std::uint8_t>(random.Below(60));
        // Most departures start where the previous flight ended, so the logbook forms a chain of
        // positions.
        flight.departure = random.Chance(80) ? position : kAirports[random.Below(kAirports.size())];
        flight.arrival = kAirports[random.Below(kAirports.size())];
        if (random.Chance(15))
            flight.arrival = flight.departure; // a local flight
        if (random.Chance(2))
            flight.arrival.clear(); // the flight was ended in the air
        // Total hours are typicalHours times 0.4 to 1.6, plus 0.05, then truncated to hundredths.
        // For typicalHours 2.0 and a Unit of 0.5 that is 2.0 * 1.0 + 0.05, about 2.05 before
        // truncation.
        flight.totalHours = Round2(aircraft.typicalHours * (0.4f + 1.2f * random.Unit()) + 0.05f);
        // Night hours go with evening or early departures and with one flight in ten otherwise.
        // Instrument hours are likelier on multi-engine aircraft.
        if (flight.hour >= 19 || flight.hour < 6 || random.Chance(10))
            flight.nightHours = Round2(flight.totalHours * random.Unit());
        if (random.Chance(aircraft.multiEngine ? 45 : 12))
            flight.instrumentHours = Round2(flight.totalHours * random.Unit());
        // Scaling comes after rounding, so scaled hours need not be whole hundredths.
        flight.totalHours *= options.hoursScale;
        flight.nightHours *= options.hoursScale;
        flight.instrumentHours *= options.hoursScale;
        flight.category = aircraft.category;
        flight.flags = static_cast<std::uint8_t>((aircraft.multiEngine ? 0x40 : 0) |
                                                 (random.Chance(50) ? 0x01 : 0));
        flight.registration = registrations[pick];
        flight.title = aircraft.title;
        // The appended " #n" counts flights from 1, making each title distinct.
        if (options.uniqueTitles)
            flight.title += " #" + std::to_string(n + 1);
        // A landing list has 1 to 3 entries, the first at the departure airport, each with 1 to 6
        // landings.
        if (random.Chance(20)) {
            std::vector<LandingToWrite> landings;
            const std::uint32_t entries = 1 + random.Below(3);
            for (std::uint32_t e = 0; e < entries; ++e) {
                const char* airport =
                    e == 0 ? flight.departure.c_str() : kAirports[random.Below(kAirports.size())];
                landings.push_back({airport, static_cast<std::uint8_t>(1 + random.Below(6))});
            }
            flight.landings = landings;
        }
        if (random.Chance(25))
            flight.comment = kComments[random.Below(kComments.size())];
        // Trimming happens before the callback, so the position update below reads the arrival as
        // trimmed.
        if (options.portable)
            MakePortable(flight);
        onFlight(flight);
        // A flight ended in the air leaves the position unchanged.
        if (!flight.arrival.empty())
            position = flight.arrival;
    }
}

} // namespace

void GenerateLogbook(LogbookWriter& writer, const GeneratorOptions& options) {
    Generate(
        options, [&](const FlightToWrite& flight) { writer.Flight(flight); },
        [&](std::uint8_t type, const std::string& body) { writer.Record(type, body); });
}

// Other records are discarded, but the same random draws are made, so these flights equal those
// GenerateLogbook writes for the same options.
std::vector<FlightToWrite> GenerateFlights(const GeneratorOptions& options) {
    std::vector<FlightToWrite> flights;
    Generate(
        options, [&](const FlightToWrite& flight) { flights.push_back(flight); },
        [](std::uint8_t, const std::string&) {});
    return flights;
}

std::string XPlaneFlightLine(const FlightToWrite& flight, bool portable) {
    // The landing count is 1 for a flight that arrived, plus every listed landing.
    unsigned landings = flight.arrival.empty() ? 0 : 1;
    if (flight.landings)
        for (const LandingToWrite& landing : *flight.landings)
            landings += landing.count;
    // Cross-country hours equal the total unless the flight is local or portable output is asked
    // for.
    const float crossCountry =
        portable || flight.departure == flight.arrival ? 0.0f : flight.totalHours;
    char line[512];
    // The fields are: line type 2, YYMMDD from the year modulo 100, the two airports right-aligned
    // to 7 characters with "-" when empty, the landings, four hours to one decimal, the
    // registration, and the title after two spaces. 2024-02-29 gives 240229. Lines longer than 511
    // characters are cut short.
    std::snprintf(line, sizeof line, "2 %02u%02u%02u %7s %7s %3u %6.1f %6.1f %6.1f %6.1f %s  %s",
                  static_cast<unsigned>(flight.year % 100), static_cast<unsigned>(flight.month),
                  static_cast<unsigned>(flight.day),
                  flight.departure.empty() ? "-" : flight.departure.c_str(),
                  flight.arrival.empty() ? "-" : flight.arrival.c_str(), landings,
                  static_cast<double>(flight.totalHours), static_cast<double>(flight.nightHours),
                  static_cast<double>(flight.instrumentHours), static_cast<double>(crossCountry),
                  flight.registration.c_str(), flight.title.c_str());
    return line;
}

std::string XPlaneLogbookText(const std::vector<FlightToWrite>& flights, bool crlf, bool portable) {
    const char* end = crlf ? "\r\n" : "\n";
    // The lines "I" and "1100 Version" head the text and "99" ends it. Every line ends with CRLF
    // or LF, as crlf chooses.
    std::string text = std::string("I") + end + "1100 Version" + end;
    for (const FlightToWrite& flight : flights)
        text += XPlaneFlightLine(flight, portable) + end;
    return text + "99" + end;
}

} // namespace quill::testing
