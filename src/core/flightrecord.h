#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

struct LandingEntry {
    std::string airport; // 0 to 4 bytes
    std::uint8_t count = 0;
};

// One decoded flight record (type 5) of logbook.bin. Texts are the file's
// bytes, unconverted, each ending at its first zero byte.
struct FlightRecord {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::string departure;
    std::string arrival;
    float totalHours = 0;
    float nightHours = 0;
    float instrumentHours = 0;
    std::uint16_t category = 0;
    std::uint8_t flags = 0;
    std::string registration;
    std::string title;
    std::vector<LandingEntry> landings;
    std::string comment;

    bool multiEngine() const { return (flags & 0x40) != 0; }
    // One landing at the arrival, if there is one, and those of every
    // landing entry; the logbook row's "Count".
    std::uint32_t landingCount() const {
        std::uint32_t count = arrival.empty() ? 0 : 1;
        for (const LandingEntry& landing : landings)
            count += landing.count;
        return count;
    }
};

} // namespace quill
