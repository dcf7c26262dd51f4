#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

// A time as ISO 8601 writes it: 2021-05-16T23:55:00.259+02:00, ...Z for
// UTC, or without an offset, as a clock showed it somewhere unsaid.
struct IsoTime {
    // Seconds since 1970-01-01 00:00 UTC, the fraction dropped. For a time
    // without an offset: the clock's reading taken as UTC.
    std::int64_t utcSeconds = 0;
    // The local time less UTC, as written.
    std::int32_t offsetSeconds = 0;
    bool hasOffset = false;

    // The clock's reading where it was written, as seconds of a UTC clock.
    std::int64_t LocalSeconds() const { return utcSeconds + offsetSeconds; }
    friend bool operator==(const IsoTime&, const IsoTime&) = default;
};

// YYYY-MM-DD, 'T' (or a space), hh:mm, optionally :ss and a fraction, then
// Z, +hh:mm, -hh:mm, +hhmm, +hh or nothing; blanks around it are ignored.
// None for anything else, or a date or time that does not exist.
std::optional<IsoTime> ParseIsoTime(std::string_view text);

} // namespace quill
