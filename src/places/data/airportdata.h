#pragma once

#include <cstddef>
#include <cstdint>

// The bundled airport table (airportdata.cpp, made by tools/placesdata.js):
// kCount airports sorted by code, one entry each in every array.
namespace quill::airportdata {

// Degrees times 1e5.
struct Coordinates {
    std::int32_t latitude;
    std::int32_t longitude;
};

extern const std::size_t kCount;
extern const char kCodes[];     // four bytes an airport, upper case
extern const char kCountries[]; // two bytes an airport
extern const Coordinates kCoordinates[];
// Where the airport's name starts in kTexts; its city follows it, each UTF-8
// ended by a zero byte.
extern const std::uint32_t kTextOffsets[];
extern const char kTexts[];

} // namespace quill::airportdata
