#pragma once

#include "flightrecord.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

// A flight's stored year, month and day as one number that orders them as
// numbers in that order.
using FlightDay = std::uint32_t;

constexpr FlightDay MakeFlightDay(unsigned year, unsigned month, unsigned day) {
    return (FlightDay{year} << 16) | (FlightDay{month & 0xFF} << 8) | FlightDay{day & 0xFF};
}

inline FlightDay FlightDayOf(const FlightRecord& flight) {
    return MakeFlightDay(flight.year, flight.month, flight.day);
}

// "YYYY-MM-DD": exactly four digits, a hyphen, two digits, a hyphen, two
// digits, any values (no calendar check). None for anything else.
std::optional<FlightDay> ParseFlightDay(std::string_view text);

// The flights from one day to another, both included; either end may be open.
// A start after the end keeps no flight.
struct DateRange {
    std::optional<FlightDay> from;
    std::optional<FlightDay> to;

    bool KeepsAll() const { return !from && !to; }
    bool Keeps(const FlightRecord& flight) const {
        const FlightDay day = FlightDayOf(flight);
        return (!from || day >= *from) && (!to || day <= *to);
    }
};

} // namespace quill
