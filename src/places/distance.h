#pragma once

namespace quill {

// The sphere distances are measured on, in nautical miles.
inline constexpr double kEarthRadiusNm = 3440.065;

// The great-circle distance between two points given in degrees, by the
// haversine formula, in nautical miles.
double GreatCircleNm(double latitude1, double longitude1, double latitude2, double longitude2);

} // namespace quill
