#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct LandingEntry {
    std::string_view airport; // 0 to 4 bytes
    std::uint8_t count = 0;
};

// One decoded flight record (type 5) of logbook.bin. Texts are the file's
// bytes, unconverted, each ending at its first zero byte. They point into
// the bytes the record was decoded from (the reader's block), which hold
// only until the reader moves on: a flight kept longer is a KeptFlight.
struct FlightRecord {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::string_view departure;
    std::string_view arrival;
    float totalHours = 0;
    float nightHours = 0;
    float instrumentHours = 0;
    std::uint16_t category = 0;
    std::uint8_t flags = 0;
    std::string_view registration;
    std::string_view title;
    std::vector<LandingEntry> landings;
    std::string_view comment;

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

// A flight record whose texts point into storage of its own, for flights
// kept after the reader has moved on. Copies take their own storage too.
class KeptFlight : public FlightRecord {
public:
    KeptFlight() = default;
    explicit KeptFlight(const FlightRecord& flight) : FlightRecord(flight) { OwnTexts(); }
    KeptFlight(const KeptFlight& other) : FlightRecord(other) { OwnTexts(); }
    KeptFlight& operator=(const FlightRecord& flight);
    KeptFlight& operator=(const KeptFlight& other) {
        return *this = static_cast<const FlightRecord&>(other);
    }

private:
    // Copies the texts the record points at into m_texts and points at
    // those; m_texts keeps its storage when it is large enough.
    void OwnTexts();

    std::vector<char> m_texts;
};

} // namespace quill
