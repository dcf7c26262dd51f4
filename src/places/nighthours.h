#pragma once

#include "latlon.h"

#include <cstdint>
#include <optional>

namespace quill {

// The hours of a flight flown at night: while the centre of the sun stood
// more than 6 degrees below the horizon where the aircraft was (from the end
// of evening to the beginning of morning civil twilight, geometric, without
// refraction). The aircraft is taken along the great circle from `from` to
// `to`, the same part of the way in the same part of the time; the sun from
// NOAA's solar equations (sunposition.h). Each change between day and night
// is found to within a second; the sun's altitude is looked at at least once
// a minute, so a dip below the line shorter than that may go unseen.
//
// Times are seconds since 1970-01-01 00:00 UTC. None when the times run
// backwards, the flight lasts longer than three days (no aircraft stays up
// that long; a record that says so is wrong), or a coordinate is not a place
// on the earth.
std::optional<double> NightHours(LatLon from, LatLon to, std::int64_t departureUtcSeconds,
                                 std::int64_t arrivalUtcSeconds);

} // namespace quill
