#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// An airport of the bundled table. Its texts are UTF-8 and live as long as
// the program.
struct Airport {
    std::string_view code;    // four bytes, upper case
    std::string_view name;    // may be empty (one entry)
    std::string_view city;    // may be empty
    std::string_view country; // ISO 3166-1 alpha-2
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive
};

// Where a code stands in the bundled table, which is sorted by code; none for
// a code it does not hold. Codes match exactly but for ASCII letter case: a
// code never matches a near one.
std::optional<std::size_t> FindAirportIndex(std::string_view code);
std::optional<Airport> FindAirport(std::string_view code);
// index < AirportTableSize().
Airport AirportAt(std::size_t index);
std::size_t AirportTableSize();

// "Seattle Tacoma International Airport, Seattle, US"; an empty name or city
// is left out with its comma.
std::string AirportDescription(const Airport& airport);

} // namespace quill
