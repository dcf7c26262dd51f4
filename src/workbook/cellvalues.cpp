#include "cellvalues.h"

#include <charconv>
#include <cstdint>

namespace quill {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of text, all of it decimal digits (at most nine).
bool DigitsValue(std::string_view text, int& value) {
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = year / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool DateValue(std::string_view text, CellValue& cell) {
    const std::size_t first = text.find('/');
    const std::size_t second = text.find('/', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
        return false;
    int day = 0, month = 0, year = 0;
    if (!DigitsValue(text.substr(0, first), day) ||
        !DigitsValue(text.substr(first + 1, second - first - 1), month) ||
        !DigitsValue(text.substr(second + 1), year))
        return false;
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || (year == 1900 && month < 3))
        return false;
    // Serial numbers count from 1899-12-30 from March 1900 on.
    const std::int64_t serial = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, serial).ptr;
    cell.value.assign(digits, end);
    cell.style = kStyleDate;
    return true;
}

bool TimeValue(std::string_view text, CellValue& cell) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return false;
    int hour = 0, minute = 0;
    if (!DigitsValue(text.substr(0, colon), hour) || !DigitsValue(text.substr(colon + 1), minute) ||
        hour > 23 || minute > 59)
        return false;
    // The shortest text that reads back as the same double.
    char digits[32];
    const double fraction = (hour * 60 + minute) / 1440.0;
    const auto end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    cell.value.assign(digits, end);
    cell.style = kStyleTime;
    return true;
}

bool NumberValue(std::string_view text, CellValue& cell) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    const std::size_t integerStart = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    if (at == integerStart)
        return false;
    int decimals = 0;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        decimals = static_cast<int>(at - fractionStart);
        if (decimals == 0)
            return false;
    }
    if (at != text.size())
        return false;
    // Finite: a double holds every value the lists show (their hours are
    // floats), but a text of hundreds of digits would not be one.
    double value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc{})
        return false;
    cell.value.assign(text);
    cell.style = decimals <= kMostStyledDecimals ? kStyleNumber + decimals : kStyleText;
    return true;
}

} // namespace

bool TypedValue(CellKind kind, std::string_view text, CellValue& cell) {
    switch (kind) {
    case CellKind::Text:
        return false;
    case CellKind::Date:
        return DateValue(text, cell);
    case CellKind::Time:
        return TimeValue(text, cell);
    case CellKind::Number:
        return NumberValue(text, cell);
    }
    return false;
}

} // namespace quill
