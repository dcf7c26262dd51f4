/*
 * Turns a summary's per-code airport figures and a tally of departure and arrival pairs into the
 * Places figures. Airports are resolved against the bundled table, and codes that resolve to the
 * same index are merged. It also sums landings and take-offs per country, lists the codes that did
 * not resolve, and finds the total and longest great-circle distance. Each airport pair, flown in
 * either direction, becomes one line. RouteTally packs both codes of a flight into one 64-bit key,
 * and MakePlacesFigures unpacks each key once. Every list is built from an ordered map and then
 * stable-sorted by count, most first.
 */
#include "placesfigures.h"

#include "places/airports.h"
#include "places/distance.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace quill {

namespace {

// Bytes beyond the fourth are ignored when packing.
constexpr std::size_t kCodeBytes = 4;

// The first byte goes highest and missing bytes are zero, so "ABC" packs to 0x41424300 and sorts
// before any longer code it begins.
std::uint64_t PackedCode(std::string_view code) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < kCodeBytes; ++i)
        packed = (packed << 8) | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0u);
    return packed;
}

std::string UnpackedCode(std::uint64_t packed) {
    std::string code;
    for (std::size_t i = 0; i < kCodeBytes; ++i) {
        const char byte = static_cast<char>((packed >> (8 * (kCodeBytes - 1 - i))) & 0xFF);
        // The first zero byte ends the code, which drops the padding: 0x41424300 gives back "ABC".
        if (byte == '\0')
            break;
        code += byte;
    }
    return code;
}

double DistanceNm(std::size_t from, std::size_t to) {
    const Airport a = AirportAt(from);
    const Airport b = AirportAt(to);
    return GreatCircleNm(a.latitude, a.longitude, b.latitude, b.longitude);
}

} // namespace

// The departure fills the high 32 bits and the arrival the low 32 bits.
void RouteTally::Add(const FlightRecord& flight) {
    // The reader keeps at most four bytes of each, none of them zero.
    ++m_counts[(PackedCode(flight.departure) << (8 * kCodeBytes)) | PackedCode(flight.arrival)];
}

std::string RouteTally::Departure(std::uint64_t key) {
    return UnpackedCode(key >> (8 * kCodeBytes));
}

std::string RouteTally::Arrival(std::uint64_t key) {
    return UnpackedCode(key);
}

PlacesFigures MakePlacesFigures(const LogbookSummary& summary, const RouteTally& routes) {
    PlacesFigures places;

    // Keyed by table index, so spellings that resolve to one airport add into one entry, and equal
    // landings later stay in index order.
    std::map<std::size_t, VisitedAirport> visited;
    for (const auto& [code, figures] : summary.airports) {
        const std::optional<std::size_t> index = FindAirportIndex(code);
        if (!index) {
            places.unknownCodes.emplace_back(code);
            continue;
        }
        VisitedAirport& airport = visited[*index];
        airport.index = *index;
        airport.landings += figures.landings;
        airport.takeOffs += figures.takeOffs;
    }
    std::sort(places.unknownCodes.begin(), places.unknownCodes.end());
    for (const auto& [index, airport] : visited)
        places.airports.push_back(airport);
    // Stable: equal landings stay in code order.
    std::stable_sort(
        places.airports.begin(), places.airports.end(),
        [](const VisitedAirport& a, const VisitedAirport& b) { return a.landings > b.landings; });

    std::map<std::string, CountryFigures> countries;
    // Each visited airport adds exactly one to its country's airport count.
    for (const auto& [index, airport] : visited) {
        const std::string code(AirportAt(index).country);
        CountryFigures& country = countries[code];
        country.code = code;
        ++country.airports;
        country.landings += airport.landings;
        country.takeOffs += airport.takeOffs;
    }
    for (const auto& [code, country] : countries)
        places.countries.push_back(country);
    std::stable_sort(
        places.countries.begin(), places.countries.end(),
        [](const CountryFigures& a, const CountryFigures& b) { return a.landings > b.landings; });

    std::map<std::pair<std::size_t, std::size_t>, FlownRoute> lines;
    // In key order, so that the distances are summed in the same order on
    // every system.
    std::vector<const std::pair<const std::uint64_t, std::uint64_t>*> legs;
    for (const auto& entry : routes.Counts())
        legs.push_back(&entry);
    std::sort(legs.begin(), legs.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* leg : legs) {
        const auto& entry = *leg;
        const std::optional<std::size_t> from =
            FindAirportIndex(RouteTally::Departure(entry.first));
        const std::optional<std::size_t> to = FindAirportIndex(RouteTally::Arrival(entry.first));
        // A pair with an unresolved or empty code still counts its flights, but adds no distance,
        // longest flight or line.
        if (!from || !to) {
            places.flightsWithoutDistance += entry.second;
            continue;
        }
        const double miles = DistanceNm(*from, *to);
        // Weighted by flights: a pair flown 3 times at 100 nm adds 300.
        places.nauticalMiles += miles * static_cast<double>(entry.second);
        // Longest is the distance of a single flight. An equal distance wins only with a smaller
        // (from, to) index pair.
        const bool longer =
            !places.longest || miles > places.longest->nauticalMiles ||
            (miles == places.longest->nauticalMiles &&
             std::tie(*from, *to) < std::tie(places.longest->from, places.longest->to));
        if (longer)
            places.longest = LongestFlight{*from, *to, miles};
        // A flight back to its own airport still adds its flights and distance above, but it draws
        // no line.
        if (*from == *to)
            continue; // no line to draw
        // Ordering the pair lets A to B and B to A add to one entry, and nauticalMiles holds the
        // last pair's distance.
        const auto pair = std::minmax(*from, *to);
        FlownRoute& line = lines[{pair.first, pair.second}];
        line.from = pair.first;
        line.to = pair.second;
        line.flights += entry.second;
        line.nauticalMiles = miles;
    }
    for (const auto& [pair, line] : lines)
        places.routes.push_back(line);
    // Most flights first; equal counts keep their (from, to) index order from the map.
    std::stable_sort(
        places.routes.begin(), places.routes.end(),
        [](const FlownRoute& a, const FlownRoute& b) { return a.flights > b.flights; });
    return places;
}

} // namespace quill
