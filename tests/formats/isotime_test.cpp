// ISO 8601 times as Little Navmap writes them, and what is not one; the
// expected seconds from the standard library's calendar.
#include "formats/isotime.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace quill;

namespace {

// Gives the seconds since 1970-01-01 00:00 UTC for a civil date and time, using std::chrono's
// calendar so that the expected values do not depend on the parser under test. For example,
// Utc(1970, 1, 1, 0, 0, 1) is 1. The date must be valid, because an impossible day would not give
// a real sys_days.
std::int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / month / day;
    // Dividing the duration by one second gives a plain count, and it is negative before 1970.
    // This is why the 1969-12-31T23:59:59Z case below can expect -1 directly.
    return (date + hours{hour} + minutes{minute} + seconds{second}).time_since_epoch() / seconds{1};
}

TEST(IsoTime, ReadsTimesWithAndWithoutOffset) {
    struct Case {
        const char* text;
        IsoTime expected;
    };
    // Each expected value is {UTC seconds, offset in seconds, whether an offset was written}.
    // Fractions are dropped. For example, 23:55+02:00 is 21:55 UTC with offset 7200, and
    // 19:40-05:00 is 00:40 UTC on the next day with offset -18000. Without an offset, the clock
    // reading is taken as the seconds and the flag is false. The cases also cover a space instead
    // of T, missing seconds, surrounding whitespace and CRLF, and the leap days of 2024 and 2000.
    const Case cases[] = {
        {"2021-05-16T23:55:00.259+02:00", {Utc(2021, 5, 16, 21, 55, 0), 7200, true}},
        {"2021-05-16T21:55:00.259Z", {Utc(2021, 5, 16, 21, 55, 0), 0, true}},
        {"2021-05-16T21:55:00z", {Utc(2021, 5, 16, 21, 55, 0), 0, true}},
        // Over midnight UTC backwards: the local date is the next day's.
        {"2021-05-17T01:10:00.000+05:30", {Utc(2021, 5, 16, 19, 40, 0), 19800, true}},
        {"2021-05-16T19:40:00-05:00", {Utc(2021, 5, 17, 0, 40, 0), -18000, true}},
        {"2021-05-16T19:40:00-0500", {Utc(2021, 5, 17, 0, 40, 0), -18000, true}},
        {"2021-05-16T19:40:00+01", {Utc(2021, 5, 16, 18, 40, 0), 3600, true}},
        // Older logbooks: the clock's reading alone.
        {"2019-03-02T10:15:00", {Utc(2019, 3, 2, 10, 15, 0), 0, false}},
        {"2019-03-02T10:15:00.5", {Utc(2019, 3, 2, 10, 15, 0), 0, false}},
        {"2019-03-02 10:15", {Utc(2019, 3, 2, 10, 15, 0), 0, false}},
        {" 2019-03-02T10:15:07\r\n", {Utc(2019, 3, 2, 10, 15, 7), 0, false}},
        {"2024-02-29T12:00:00Z", {Utc(2024, 2, 29, 12, 0, 0), 0, true}},
        {"2000-02-29T00:00:00Z", {Utc(2000, 2, 29, 0, 0, 0), 0, true}},
        {"1969-12-31T23:59:59Z", {-1, 0, true}},
        {"0001-01-01T00:00:00Z", {Utc(1, 1, 1, 0, 0, 0), 0, true}},
        {"9999-12-31T23:59:59Z", {Utc(9999, 12, 31, 23, 59, 59), 0, true}},
    };
    for (const Case& c : cases) {
        const std::optional<IsoTime> time = ParseIsoTime(c.text);
        // The test asserts before dereferencing, so a refused text stops this test rather than
        // reading an empty optional.
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(*time, c.expected) << c.text;
    }
    // LocalSeconds is the UTC seconds plus the offset: 21:55 UTC plus 7200 gives back the clock
    // reading of 23:55.
    const std::optional<IsoTime> local = ParseIsoTime("2021-05-16T23:55:00.259+02:00");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->LocalSeconds(), Utc(2021, 5, 16, 23, 55, 0));
}

TEST(IsoTime, RefusesWhatIsNoTime) {
    // The texts that must be refused fall into these groups: texts cut short, fields of the wrong
    // width, a wrong separator, months, days, hours, minutes or seconds out of range, 29 February
    // in a year that is not a leap year (2023, and 1900 as a century year), offsets of 24 hours or
    // 60 minutes, anything after the time or offset, a space before Z, and a year with a sign.
    const char* const texts[] = {
        "",
        "2021-05-16",
        "2021-05-16T",
        "2021-05-16T23",
        "2021-05-16T23:5",
        "2021-05-16T23:55:0",
        "2021-05-16T23:55:00.",
        "2021-05-16T23:55:00.+02:00",
        "2021-05-16X23:55:00",
        "2021-5-16T23:55:00",
        "21-05-16T23:55:00",
        "2021-00-16T23:55:00",
        "2021-13-16T23:55:00",
        "2021-04-31T23:55:00",
        "2023-02-29T12:00:00Z",
        "1900-02-29T12:00:00Z",
        "2021-05-00T23:55:00",
        "2021-05-16T24:00:00",
        "2021-05-16T23:60:00",
        "2021-05-16T23:55:61",
        "2021-05-16T23:55:00+24:00",
        "2021-05-16T23:55:00+02:60",
        "2021-05-16T23:55:00+2",
        "2021-05-16T23:55:00+02:",
        "2021-05-16T23:55:00Zjunk",
        "2021-05-16T23:55:00 Z",
        "2021-05-16T23:55:00+02:00x",
        "-021-05-16T23:55:00",
    };
    for (const char* text : texts)
        EXPECT_FALSE(ParseIsoTime(text)) << text;
    // The view is 21 bytes long, so the NUL and the Z are part of the input. The 19 bytes before
    // the NUL alone would parse, so refusing this shows that the parser reads the whole view
    // rather than stopping at a NUL.
    EXPECT_FALSE(ParseIsoTime(std::string_view("2021-05-16T23:55:00\0Z", 21)));
}

} // namespace
