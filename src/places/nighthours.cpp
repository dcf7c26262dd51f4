#include "nighthours.h"

#include "sunposition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
constexpr double kNightBelowDegrees = -6;
constexpr std::uint64_t kLongestFlightSeconds = 3 * 24 * 3600;
constexpr double kSampleSeconds = 60;
constexpr double kCrossingSeconds = 1;
// The sun goes round the earth's axis once a solar day; the equation of time
// and the declination add less than half a percent to that.
constexpr double kSunDegreesPerSecond = 360.0 / 86400 * 1.01;

struct Vector {
    double x = 0;
    double y = 0;
    double z = 0;
};

Vector operator*(double factor, Vector v) {
    return {factor * v.x, factor * v.y, factor * v.z};
}

Vector operator+(Vector a, Vector b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

double Dot(Vector a, Vector b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Normalized(Vector v) {
    return (1 / std::sqrt(Dot(v, v))) * v;
}

// From the earth's centre, of length one.
Vector UnitVector(LatLon place) {
    const double latitude = place.latitude * kRadians;
    const double longitude = place.longitude * kRadians;
    return {std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
            std::sin(latitude)};
}

bool IsPlace(LatLon place) {
    return std::isfinite(place.longitude) && std::abs(place.latitude) <= 90;
}

// The aircraft on its great circle and the sun over it, by the seconds since
// departure.
class Flight {
public:
    Flight(LatLon from, LatLon to, std::int64_t departure, double seconds)
        : m_start(UnitVector(from)), m_departure(static_cast<double>(departure)),
          m_seconds(seconds), m_sunAtDeparture(SolarCoordinatesAt(m_departure)),
          m_sunAtArrival(SolarCoordinatesAt(m_departure + seconds)) {
        const Vector end = UnitVector(to);
        const double cosine = std::clamp(Dot(m_start, end), -1.0, 1.0);
        m_routeRadians = std::acos(cosine);
        // The way from the start along the circle, at right angles to it.
        Vector toward = end + (-cosine) * m_start;
        if (Dot(toward, toward) < 1e-24) {
            // The same place, or its antipode, where every great circle leads:
            // the one over the north pole (from a pole, along the meridian 0).
            toward = std::abs(m_start.z) < 1 - 1e-12 ? Vector{0, 0, 1} + (-m_start.z) * m_start
                                                     : Vector{1, 0, 0};
        }
        m_toward = Normalized(toward);
    }

    // How fast the sun's altitude over the aircraft can change, at most.
    double DegreesPerSecond() const {
        return kSunDegreesPerSecond + m_routeRadians / kRadians / m_seconds;
    }

    double SunAltitude(double second) const {
        const double part = second / m_seconds;
        const double angle = part * m_routeRadians;
        const Vector aircraft = std::cos(angle) * m_start + std::sin(angle) * m_toward;
        SolarCoordinates sun;
        sun.declination = std::lerp(m_sunAtDeparture.declination, m_sunAtArrival.declination, part);
        sun.equationOfTime =
            std::lerp(m_sunAtDeparture.equationOfTime, m_sunAtArrival.equationOfTime, part);
        const Vector overhead = UnitVector(SubsolarPoint(sun, m_departure + second));
        return std::asin(std::clamp(Dot(aircraft, overhead), -1.0, 1.0)) / kRadians;
    }

    bool IsNight(double second) const { return SunAltitude(second) < kNightBelowDegrees; }

private:
    Vector m_start;
    Vector m_toward;
    double m_routeRadians = 0;
    double m_departure;
    double m_seconds;
    SolarCoordinates m_sunAtDeparture;
    SolarCoordinates m_sunAtArrival;
};

// Where day turns to night or night to day between two seconds on either side.
double Crossing(const Flight& flight, double before, double after, bool nightBefore) {
    while (after - before > kCrossingSeconds) {
        const double middle = (before + after) / 2;
        (flight.IsNight(middle) == nightBefore ? before : after) = middle;
    }
    return (before + after) / 2;
}

} // namespace

std::optional<double> NightHours(LatLon from, LatLon to, std::int64_t departureUtcSeconds,
                                 std::int64_t arrivalUtcSeconds) {
    if (!IsPlace(from) || !IsPlace(to) || arrivalUtcSeconds < departureUtcSeconds)
        return std::nullopt;
    // The difference of two ordered times, without overflow.
    const std::uint64_t duration = static_cast<std::uint64_t>(arrivalUtcSeconds) -
                                   static_cast<std::uint64_t>(departureUtcSeconds);
    if (duration > kLongestFlightSeconds)
        return std::nullopt;
    if (duration == 0)
        return 0.0;

    const double seconds = static_cast<double>(duration);
    const Flight flight(from, to, departureUtcSeconds, seconds);
    const double degreesPerSecond = flight.DegreesPerSecond();
    double night = 0;
    double before = 0;
    double altitudeBefore = flight.SunAltitude(0);
    while (before < seconds) {
        // Far from the line the altitude cannot reach it for a while: most
        // flights are day or night throughout and need only a few looks.
        const double wait = std::abs(altitudeBefore - kNightBelowDegrees) / degreesPerSecond;
        const double after = std::min(seconds, before + std::max(kSampleSeconds, wait));
        const double altitudeAfter = flight.SunAltitude(after);
        const bool nightBefore = altitudeBefore < kNightBelowDegrees;
        const bool nightAfter = altitudeAfter < kNightBelowDegrees;
        if (nightBefore && nightAfter) {
            night += after - before;
        } else if (nightBefore != nightAfter) {
            const double crossing = Crossing(flight, before, after, nightBefore);
            night += nightBefore ? crossing - before : after - crossing;
        }
        before = after;
        altitudeBefore = altitudeAfter;
    }
    return night / 3600;
}

} // namespace quill
