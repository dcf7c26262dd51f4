#pragma once

#include <cstddef>
#include <cstdint>

namespace quill {

// A point of the land outline, in tenths of a degree.
struct OutlinePoint {
    std::int16_t longitude;
    std::int16_t latitude;
};

} // namespace quill

// The bundled land outline (landdata.cpp, made by tools/placesdata.js).
namespace quill::landdata {

extern const std::size_t kRingCount;
// Ring r is the points from kRingEnds[r - 1] (0 for the first) up to kRingEnds[r].
extern const OutlinePoint kPoints[];
extern const std::uint32_t kRingEnds[];

} // namespace quill::landdata
