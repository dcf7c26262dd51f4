// The night hours' own arithmetic, on every platform: what is refused, the
// search for day and night against the sun looked at every second, and a
// flight split in two against the whole.
#include "places/nighthours.h"
#include "places/sunposition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

using namespace quill;

namespace {

// Seconds since the Unix epoch for a UTC date and time, through chrono's civil-day arithmetic;
// Utc(1970, 1, 2, 0, 0) gives 86400.
std::int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / month / day;
    return (date + hours{hour} + minutes{minute}).time_since_epoch() / seconds{1};
}

constexpr std::int64_t kHour = 3600;
const LatLon kParis{49.0128, 2.55};
const LatLon kNewYork{40.6398, -73.7789};

TEST(NightHours, RefusesWhatIsNoFlight) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::int64_t t = Utc(2024, 5, 1, 12, 0);
    struct Case {
        LatLon from;
        LatLon to;
        std::int64_t departure;
        std::int64_t arrival;
    };
    // The refused cases: an arrival one second before departure, one second over 72 hours, the
    // whole int64 range whose difference would overflow, latitudes past 90 either way, a NaN in
    // either coordinate, and an infinite longitude.
    const Case refused[] = {
        {kParis, kNewYork, t, t - 1},
        {kParis, kNewYork, t, t + 72 * kHour + 1},
        {kParis, kNewYork, std::numeric_limits<std::int64_t>::min(),
         std::numeric_limits<std::int64_t>::max()},
        {{90.5, 0}, kNewYork, t, t + kHour},
        {kParis, {-91, 0}, t, t + kHour},
        {{nan, 0}, kNewYork, t, t + kHour},
        {kParis, {0, nan}, t, t + kHour},
        {kParis, {0, infinity}, t, t + kHour},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(NightHours(c.from, c.to, c.departure, c.arrival))
            << c.from.latitude << "," << c.from.longitude << " " << c.to.latitude << ","
            << c.to.longitude << " " << c.departure << " " << c.arrival;
    }
    // A flight of zero length is accepted and gives exactly zero, unlike an arrival one second
    // early.
    EXPECT_EQ(NightHours(kParis, kNewYork, t, t), 0.0);
    // Three days are the most a flight is given.
    const std::optional<double> longest = NightHours(kParis, kNewYork, t, t + 72 * kHour);
    ASSERT_TRUE(longest);
    // Exactly 72 hours is still accepted, and the loose bounds only ask for a plausible share of
    // night over three days.
    EXPECT_GT(*longest, 20.0);
    EXPECT_LT(*longest, 52.0);
}

// Seconds of the day from `start` whose middle has the sun more than 6
// degrees down, in hours.
double NightBySeconds(LatLon place, std::int64_t start) {
    // Counts whole seconds over the 86400 in the day, so 43200 night seconds come out as 12.0
    // hours.
    int night = 0;
    for (int second = 0; second < 24 * kHour; ++second) {
        // The sun is sampled at the middle of each second, and only below -6 degrees counts, so
        // civil twilight is day.
        if (SunAltitude(place, static_cast<double>(start + second) + 0.5) < -6)
            ++night;
    }
    return night / 3600.0;
}

TEST(NightHours, StayingPutAgreesWithTheSunLookedAtEverySecond) {
    struct Case {
        const char* name;
        LatLon place;
        std::int64_t start;
        double leastNight;
        double mostNight;
    };
    const Case cases[] = {
        {"the equator at the equinox", {0, 30}, Utc(2024, 3, 20, 0, 0), 11, 11.5},
        // The sun dips to 6.5 degrees below for an hour or so around midnight.
        {"60 north at midsummer", {60.06, 10}, Utc(2024, 6, 21, 12, 0), 0.2, 2},
        {"65 north at midsummer, no night at all", {65, -20}, Utc(2024, 6, 21, 0, 0), 0, 0},
        {"80 south in the winter, night throughout", {-80, 100}, Utc(2024, 6, 21, 0, 0), 24, 24},
        {"Sydney over New Year", {-33.9461, 151.1772}, Utc(2023, 12, 31, 6, 30), 8, 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The brute-force reference is checked against each case's own range before it judges
        // NightHours, so a broken SunAltitude cannot pass silently.
        const double expected = NightBySeconds(c.place, c.start);
        EXPECT_GE(expected, c.leastNight);
        EXPECT_LE(expected, c.mostNight);
        const std::optional<double> night =
            NightHours(c.place, c.place, c.start, c.start + 24 * kHour);
        ASSERT_TRUE(night);
        // The tolerance is 10 seconds, written in hours.
        EXPECT_NEAR(*night, expected, 10.0 / 3600);
    }
}

// The point halfway along the great circle, by the intermediate-point formula.
LatLon Halfway(LatLon a, LatLon b) {
    // Adds the two points as unit vectors; the sum points at the midpoint, and atan2 turns it back
    // into latitude and longitude in degrees.
    constexpr double r = std::numbers::pi / 180;
    const double x = std::cos(a.latitude * r) * std::cos(a.longitude * r) +
                     std::cos(b.latitude * r) * std::cos(b.longitude * r);
    const double y = std::cos(a.latitude * r) * std::sin(a.longitude * r) +
                     std::cos(b.latitude * r) * std::sin(b.longitude * r);
    const double z = std::sin(a.latitude * r) + std::sin(b.latitude * r);
    return {std::atan2(z, std::hypot(x, y)) / r, std::atan2(y, x) / r};
}

TEST(NightHours, AFlightSplitInTwoAddsUp) {
    struct Case {
        const char* name;
        LatLon from;
        LatLon to;
        std::int64_t departure;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"New York to Paris into the sunrise", kNewYork, kParis, Utc(2024, 3, 10, 23, 0),
         7 * kHour},
        {"Tokyo to Seattle over the date line",
         {35.7647, 140.3864},
         {47.449, -122.309},
         Utc(2024, 11, 5, 8, 0),
         9 * kHour + 17 * 60},
        {"Anchorage to Helsinki over the pole",
         {61.1744, -149.9964},
         {60.3172, 24.9633},
         Utc(2024, 1, 10, 2, 0),
         9 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both times come from seconds / 2, so the two halves always have equal length. An odd
        // duration drops its last second: 33421 seconds would give a middle at departure + 16710
        // and an arrival at departure + 33420.
        const std::int64_t middle = c.departure + c.seconds / 2;
        const std::int64_t arrival = c.departure + c.seconds / 2 * 2;
        const LatLon halfway = Halfway(c.from, c.to);
        const std::optional<double> whole = NightHours(c.from, c.to, c.departure, arrival);
        const std::optional<double> first = NightHours(c.from, halfway, c.departure, middle);
        const std::optional<double> second = NightHours(halfway, c.to, middle, arrival);
        ASSERT_TRUE(whole && first && second);
        EXPECT_GT(*whole, 0.0);
        // The whole flight must have some night, but not all of it.
        EXPECT_LT(*whole, c.seconds / 3600.0);
        // The halves end and start at the great-circle midpoint at the halfway time, and their sum
        // must match the whole to within 5 seconds, written in hours.
        EXPECT_NEAR(*whole, *first + *second, 5.0 / 3600);
    }
}

} // namespace
