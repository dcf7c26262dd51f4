#include "airports.h"

#include "data/airportdata.h"

#include <cstdint>
#include <cstring>

namespace quill {

namespace {

constexpr std::size_t kCodeSize = 4;
constexpr double kCoordinatesPerDegree = 1e5;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A code's four bytes as one number that orders as the bytes do.
std::uint32_t CodeKey(const char* code) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < kCodeSize; ++i)
        key = key << 8 | static_cast<unsigned char>(code[i]);
    return key;
}

} // namespace

std::optional<std::size_t> FindAirportIndex(std::string_view code) {
    if (code.size() != kCodeSize)
        return std::nullopt;
    char upper[kCodeSize];
    for (std::size_t i = 0; i < kCodeSize; ++i)
        upper[i] = UpperAscii(code[i]);
    const std::uint32_t key = CodeKey(upper);
    // A search without branches on the comparisons, which a random code
    // would mispredict half the time: each step halves what is left and
    // moves first past the lower half when its last code is below key.
    const char* codes = airportdata::kCodes;
    std::size_t first = 0;
    std::size_t left = airportdata::kCount;
    while (left > 1) {
        const std::size_t half = left / 2;
        first = CodeKey(codes + (first + half - 1) * kCodeSize) < key ? first + half : first;
        left -= half;
    }
    if (CodeKey(codes + first * kCodeSize) != key)
        return std::nullopt;
    return first;
}

std::optional<Airport> FindAirport(std::string_view code) {
    const std::optional<std::size_t> index = FindAirportIndex(code);
    if (!index)
        return std::nullopt;
    return AirportAt(*index);
}

Airport AirportAt(std::size_t index) {
    const char* name = airportdata::kTexts + airportdata::kTextOffsets[index];
    const std::size_t nameSize = std::strlen(name);
    const char* city = name + nameSize + 1;
    const airportdata::Coordinates& at = airportdata::kCoordinates[index];
    return Airport{{airportdata::kCodes + index * kCodeSize, kCodeSize},
                   {name, nameSize},
                   {city, std::strlen(city)},
                   {airportdata::kCountries + index * 2, 2},
                   at.latitude / kCoordinatesPerDegree,
                   at.longitude / kCoordinatesPerDegree};
}

std::size_t AirportTableSize() {
    return airportdata::kCount;
}

std::string AirportDescription(const Airport& airport) {
    std::string text;
    for (const std::string_view part : {airport.name, airport.city, airport.country}) {
        if (part.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += part;
    }
    return text;
}

} // namespace quill
