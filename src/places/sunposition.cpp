/*
 * Works out the sun's declination and equation of time for a moment, turns them into the point
 * where the sun stands overhead, and from that gets the sun's altitude at any place. SunAltitude
 * runs the whole chain for one moment. Callers can also keep the results of SolarCoordinatesAt and
 * pass them to SubsolarPoint for nearby times.
 */
#include "sunposition.h"

#include <cmath>
#include <numbers>

namespace quill {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr double kSecondsPerDay = 86400;

double Sin(double degrees) {
    return std::sin(degrees * kRadians);
}

double Cos(double degrees) {
    return std::cos(degrees * kRadians);
}

} // namespace

SolarCoordinates SolarCoordinatesAt(double utcSeconds) {
    const double julianDay = utcSeconds / kSecondsPerDay + 2440587.5;
    const double t = (julianDay - 2451545) / 36525; // Julian centuries since J2000.0
    // Sin and Cos take any angle, so the mean anomaly is never reduced. fmod keeps the sign of its
    // argument, so the mean longitude turns negative for times some days before J2000.0.
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = Sin(meanAnomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          Sin(2 * meanAnomaly) * (0.019993 - 0.000101 * t) +
                          Sin(3 * meanAnomaly) * 0.000289;
    const double node = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * Sin(node);
    // 23 degrees, 26 minutes and 21.448 seconds of arc, less a slow drift in t.
    const double meanObliquity =
        23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * Cos(node);

    SolarCoordinates sun;
    sun.declination = std::asin(Sin(obliquity) * Sin(apparentLongitude)) / kRadians;
    const double y = std::tan(obliquity / 2 * kRadians) * std::tan(obliquity / 2 * kRadians);
    const double equation = y * Sin(2 * meanLongitude) - 2 * eccentricity * Sin(meanAnomaly) +
                            4 * eccentricity * y * Sin(meanAnomaly) * Cos(2 * meanLongitude) -
                            0.5 * y * y * Sin(4 * meanLongitude) -
                            1.25 * eccentricity * eccentricity * Sin(2 * meanAnomaly);
    // equation is in radians. It is turned into degrees, then into minutes at four minutes of time
    // per degree of the earth's turn.
    sun.equationOfTime = 4 * equation / kRadians;
    return sun;
}

LatLon SubsolarPoint(const SolarCoordinates& sun, double utcSeconds) {
    // The hour angle is zero where the true solar time is noon: 720 minutes.
    const double minuteOfDay =
        (utcSeconds - std::floor(utcSeconds / kSecondsPerDay) * kSecondsPerDay) / 60;
    // At 12:00 UTC with no equation of time, the sun stands over longitude 0; at 00:00 it stands
    // over 180. Longitudes are not wrapped and can pass ±180 slightly.
    return {sun.declination, (720 - minuteOfDay - sun.equationOfTime) / 4};
}

double SunAltitude(LatLon place, double utcSeconds) {
    const LatLon sun = SubsolarPoint(SolarCoordinatesAt(utcSeconds), utcSeconds);
    const double cosZenith =
        Sin(place.latitude) * Sin(sun.latitude) +
        Cos(place.latitude) * Cos(sun.latitude) * Cos(place.longitude - sun.longitude);
    return std::asin(std::fmax(-1.0, std::fmin(1.0, cosZenith))) / kRadians;
}

} // namespace quill
