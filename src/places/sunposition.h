#pragma once

#include "latlon.h"

namespace quill {

// The sun's place as NOAA's solar calculator works it out (Meeus' formulas
// of lower accuracy): good to about a hundredth of a degree between the years
// 1800 and 2100. Times are seconds since 1970-01-01 00:00 UTC.
struct SolarCoordinates {
    double declination = 0;    // degrees
    double equationOfTime = 0; // minutes, apparent less mean solar time
};

SolarCoordinates SolarCoordinatesAt(double utcSeconds);

// Where the sun stands in the zenith at utcSeconds, from the solar coordinates
// of that moment or of one near it: they change by less than half a degree
// and half a minute a day.
LatLon SubsolarPoint(const SolarCoordinates& sun, double utcSeconds);

// The altitude of the sun's centre above the horizon, geometric (without
// refraction), in degrees.
double SunAltitude(LatLon place, double utcSeconds);

} // namespace quill
