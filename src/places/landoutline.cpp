/*
 * Slices the shared point array into rings at kRingEnds; ring must be below LandRingCount().
 */
#include "landoutline.h"

namespace quill {

std::size_t LandRingCount() {
    return landdata::kRingCount;
}

std::span<const OutlinePoint> LandRing(std::size_t ring) {
    const std::size_t begin = ring == 0 ? 0 : landdata::kRingEnds[ring - 1];
    return {landdata::kPoints + begin, landdata::kRingEnds[ring] - begin};
}

} // namespace quill
