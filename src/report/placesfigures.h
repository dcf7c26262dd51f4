#pragma once

#include "core/flightrecord.h"
#include "core/logbooksummary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill {

// The flights of each departure and arrival pair, the codes as the logbook
// spells them: one hashed lookup of a number a flight, the airports resolved
// later once a pair. Landing entries are not legs and are not counted here.
class RouteTally {
public:
    void Add(const FlightRecord& flight);
    // Keyed by the departure's four bytes (zeros after a shorter code) and
    // then the arrival's, the first byte highest: the keys sort as the codes.
    const std::unordered_map<std::uint64_t, std::uint64_t>& Counts() const { return m_counts; }
    static std::string Departure(std::uint64_t key);
    static std::string Arrival(std::uint64_t key);

private:
    std::unordered_map<std::uint64_t, std::uint64_t> m_counts;
};

// An airport of the bundled table that the flights used, and its figures
// summed over every spelling of its code.
struct VisitedAirport {
    std::size_t index = 0; // in the bundled table
    std::int64_t landings = 0;
    std::int64_t takeOffs = 0;
};

// Flights between two known airports, either way, drawn as one line.
struct FlownRoute {
    std::size_t from = 0; // bundled table indexes, from < to
    std::size_t to = 0;
    std::uint64_t flights = 0;
    double nauticalMiles = 0;
};

struct CountryFigures {
    std::string code; // ISO 3166-1 alpha-2
    std::size_t airports = 0;
    std::int64_t landings = 0;
    std::int64_t takeOffs = 0;
};

struct LongestFlight {
    std::size_t from = 0; // bundled table indexes, as flown
    std::size_t to = 0;
    double nauticalMiles = 0;
};

// Where the flights went: what the report's Places section shows.
struct PlacesFigures {
    std::vector<VisitedAirport> airports;     // most landings first, then by code
    std::vector<std::string> unknownCodes;    // the logbook's bytes, ascending
    std::vector<FlownRoute> routes;           // most flights first
    std::vector<CountryFigures> countries;    // most landings first, then by code
    double nauticalMiles = 0;                 // flown between known airports
    std::uint64_t flightsWithoutDistance = 0; // an airport unknown or missing
    std::optional<LongestFlight> longest;
};

PlacesFigures MakePlacesFigures(const LogbookSummary& summary, const RouteTally& routes);

} // namespace quill
