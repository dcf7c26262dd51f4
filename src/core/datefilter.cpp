/*
 * Parses "YYYY-MM-DD" into a FlightDay, checking only the shape and the digits, not the calendar.
 */
#include "datefilter.h"

namespace quill {

namespace {

// The value of count decimal digits at text[at], or none.
std::optional<unsigned> Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Callers keep at + count within text; ParseFlightDay checks the length first. Four digits
    // reach at most 9999, so value cannot overflow.
    unsigned value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<FlightDay> ParseFlightDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    // "2024-13-45" is accepted as year 2024, month 13, day 45.
    return MakeFlightDay(*year, *month, *day);
}

} // namespace quill
