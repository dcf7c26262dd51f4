/*
 * Measures the great-circle distance on a sphere of radius kEarthRadiusNm.
 */
#include "distance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill {

double GreatCircleNm(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double phi1 = latitude1 * kRadians;
    const double phi2 = latitude2 * kRadians;
    const double halfDeltaPhi = (phi2 - phi1) / 2;
    const double halfDeltaLambda = (longitude2 - longitude1) * kRadians / 2;
    // h is the haversine of the central angle. From 0,0 to 0,90 it is sin²45° = 0.5, which gives 2
    // × 3440.065 × π/4, about 5404 NM.
    const double h =
        std::sin(halfDeltaPhi) * std::sin(halfDeltaPhi) +
        std::cos(phi1) * std::cos(phi2) * std::sin(halfDeltaLambda) * std::sin(halfDeltaLambda);
    // Rounding can carry h of two antipodes a hair past 1.
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

} // namespace quill
