#pragma once

#include "data/landdata.h"

#include <cstddef>
#include <span>

namespace quill {

// The bundled land outline (Natural Earth's 1:110m land, rounded to 0.1
// degree): closed rings. A ring over the 180th meridian runs on past ±180
// degrees rather than jump, but for the one round the South Pole, which spans
// -180 to 180 and closes along its southern edge.
std::size_t LandRingCount();
std::span<const OutlinePoint> LandRing(std::size_t ring);

} // namespace quill
