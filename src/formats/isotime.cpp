/*
 * Parses ISO 8601 date-times with a cursor `at` over the trimmed text. Digits and Expect advance
 * it past what they accept and fail otherwise, so one chain reads the date, separator, time,
 * optional seconds and fraction, then an optional zone. Fields are checked against the real
 * calendar before DaysFromCivil turns the date into epoch seconds.
 */
#include "isotime.h"

namespace quill {

namespace {

// Reads `count` decimal digits at `at`; false when they are not all there.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, int& value) {
    // Fails on too few characters left or on a non-digit, possibly leaving `at` mid-field; every
    // caller then abandons the whole parse.
    if (text.size() - at < count)
        return false;
    value = 0;
    for (std::size_t end = at + count; at < end; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1..12; ParseIsoTime checks it before comparing the day.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, by
// whole 400-year eras counted from 0000-03-01 (so that a leap day ends its year).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Worked for 1970-01-01: y=1969, era 4, yearOfEra 369, dayOfYear (153*10+2)/5+0=306, dayOfEra
    // 134685+92-3+306=135080, and 4*146097+135080-719468=0.
    const int y = month <= 2 ? year - 1 : year;
    // Rounds the era down rather than toward zero for years below 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return std::int64_t{era} * 146097 + dayOfEra - 719468;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::optional<IsoTime> ParseIsoTime(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);

    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day))
        return std::nullopt;
    if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' '))
        return std::nullopt;
    ++at;
    if (!Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute))
        return std::nullopt;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!Digits(text, at, 2, second))
            return std::nullopt;
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            // The fraction needs at least one digit, but its digits are only skipped: utcSeconds
            // drops it.
            const std::size_t fraction = ++at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            if (at == fraction)
                return std::nullopt;
        }
    }
    // 60 is a leap second.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;

    IsoTime time;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
        time.hasOffset = true;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at++] == '-' ? -1 : 1;
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!Digits(text, at, 2, offsetHours))
            return std::nullopt;
        // +hh with nothing after is whole hours. Otherwise a colon is taken if present and two
        // minute digits must follow, which accepts both +hh:mm and +hhmm.
        if (at < text.size()) {
            Expect(text, at, ':');
            if (!Digits(text, at, 2, offsetMinutes))
                return std::nullopt;
        }
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        time.hasOffset = true;
        time.offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    // Anything left after the zone, such as trailing text, rejects the whole string.
    if (at != text.size())
        return std::nullopt;
    const std::int64_t local =
        DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // The offset is subtracted, so 10:00+02:00 gives 08:00 UTC; with Z or no zone it is 0.
    time.utcSeconds = local - time.offsetSeconds;
    return time;
}

} // namespace quill
