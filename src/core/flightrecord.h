#pragma once

#include "textencoding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct LandingEntry {
    std::string_view airport; // up to 10 characters
    std::uint16_t count = 0;
};

// The fields a logbook's format records. Those it does not are shown as
// empty cells and left out of totals, never given a made-up value.
struct RecordedFields {
    bool time = true;
    bool night = true;
    bool instrument = true;
    bool multiEngine = true;
    bool category = true;

    friend bool operator==(const RecordedFields&, const RecordedFields&) = default;
};

// One flight as every logbook format is read into it: a flight record of
// logbook.bin, a line of X-Plane's logbook. Texts point into the bytes the
// reader decoded the flight from, which hold only until the reader moves
// on: a flight kept longer is a KeptFlight.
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
    // FSX counts one landing at the arrival besides its landing entries;
    // a format that counts every landing in its entries does not.
    bool landsAtArrival = true;
    RecordedFields recorded;
    TextEncoding text = TextEncoding::Windows1252;

    // Never set where the format does not record it.
    bool multiEngine() const { return (flags & 0x40) != 0; }
    bool LandingAtArrival() const { return landsAtArrival && !arrival.empty(); }
    // One landing at the arrival, if there is one, and those of every
    // landing entry; the logbook row's "Count".
    std::uint32_t landingCount() const {
        std::uint32_t count = LandingAtArrival() ? 1 : 0;
        for (const LandingEntry& landing : landings)
            count += landing.count;
        return count;
    }
};

// A flight record whose texts point into storage of its own, for flights
// kept after the reader has moved on. Copies take their own storage too.
// The day hours: the total less the night, the total where night is not
// recorded. In double precision, as the difference of two stored figures.
inline double DayHours(const FlightRecord& flight) {
    return flight.recorded.night ? static_cast<double>(flight.totalHours) - flight.nightHours
                                 : static_cast<double>(flight.totalHours);
}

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
