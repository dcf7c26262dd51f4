#include "cellvalues.h"

#include <charconv>
#include <chrono>
#include <cstdint>

namespace quill {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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
    // Finite: a double holds every value the lists show, but a text of
    // hundreds of digits would not be one.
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
    case CellKind::Number:
        return NumberValue(text, cell);
    }
    return false;
}

bool DateValue(int year, unsigned month, unsigned day, CellValue& cell) {
    using namespace std::chrono;
    // Fields past these hold unspecified values in <chrono>'s calendar types.
    if (year < 1900 || year > 9999 || month > 12 || day > 31)
        return false;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                              std::chrono::day{day}};
    constexpr year_month_day kFirst = 1900y / March / 1;
    constexpr year_month_day kLast = 9999y / December / 31;
    if (!date.ok() || date < kFirst || date > kLast)
        return false;
    // Serial numbers count from 1899-12-30 from March 1900 on.
    const auto serial = (sys_days{date} - sys_days{1899y / December / 30}).count();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, serial).ptr;
    cell.value.assign(digits, end);
    cell.style = kStyleDate;
    return true;
}

bool TimeValue(unsigned hour, unsigned minute, CellValue& cell) {
    if (hour > 23 || minute > 59)
        return false;
    // The shortest text that reads back as the same double.
    char digits[32];
    const double fraction = (hour * 60 + minute) / 1440.0;
    const auto end = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    cell.value.assign(digits, end);
    cell.style = kStyleTime;
    return true;
}

} // namespace quill
