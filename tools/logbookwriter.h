#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill::testing {

struct LandingToWrite {
    std::string airport; // up to 4 bytes are stored
    std::uint8_t count = 1;
};

// Every field of a flight record, with overrides for making damaged ones. An
// aggregate: name the fields that matter, in this order, and the others keep
// a plain flight's values:
//   FlightToWrite{.title = "Piper J-3 Cub", .departure = "KSEA", .totalHours = 0.5f}
struct FlightToWrite {
    std::string title = "Cessna Skyhawk 172SP";
    std::string registration = "N172SP";
    std::uint16_t year = 2008;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t hour = 12;
    std::uint8_t minute = 0;
    std::string departure = "KSEA";
    std::string arrival = "KPDX";
    float totalHours = 1.0f;
    float nightHours = 0.0f;
    float instrumentHours = 0.0f;
    std::uint16_t category = 2;
    std::uint8_t flags = 0;
    std::optional<std::vector<LandingToWrite>> landings = std::nullopt; // a landings block when set
    std::optional<std::string> comment = std::nullopt;                  // a comment block when set

    // Damage: the title-length byte to store instead of title.size().
    std::optional<std::uint8_t> titleLengthByte = std::nullopt;
    // Damage: the landings count to store instead of landings->size().
    std::optional<std::uint16_t> landingsCountField = std::nullopt;
    // Damage: the comment block length to store instead of 4 + text + 1.
    std::optional<std::uint16_t> commentLengthField = std::nullopt;
    // Bytes appended to the body after the blocks.
    std::string trailing = {};
};

// The flight on a day given as plain numbers, each kept to its field's width
// as a cast does (a month of 13 stays 13; 256 would be 0).
FlightToWrite Dated(int year, int month, int day, FlightToWrite flight = {});

// The body of a flight record (without its 4-byte header).
std::string FlightBody(const FlightToWrite& flight);

// Builds logbook.bin files record by record.
class LogbookWriter {
public:
    LogbookWriter& Flight(const FlightToWrite& flight);
    // A record of any type whose length field says 4 + body.size().
    LogbookWriter& Record(std::uint8_t type, const std::string& body);
    // A record whose length field says lengthField whatever body holds.
    LogbookWriter& RecordWithLength(std::uint8_t type, std::uint16_t lengthField,
                                    const std::string& body);
    // Bytes as they are, such as a header cut short.
    LogbookWriter& Raw(const std::string& bytes);

    const std::string& Bytes() const { return m_bytes; }
    void Save(const std::filesystem::path& path) const;

private:
    std::string m_bytes;
};

// A realistic logbook of the given number of flights, the same for the same seed.
struct GeneratorOptions {
    std::size_t flights = 300;
    std::uint32_t seed = 1;
    bool otherRecords = true;  // a few records of other types
    bool uniqueTitles = false; // every flight in an aircraft of its own
    float hoursScale = 1.0f;   // every flight's hours times this: long totals
    // Only flights every format holds alike: hours in tenths, an arrival,
    // one landing there and no other, no comment.
    bool portable = false;
};
void GenerateLogbook(LogbookWriter& writer, const GeneratorOptions& options);
// The same flights, without the records of other types.
std::vector<FlightToWrite> GenerateFlights(const GeneratorOptions& options);

// X-Plane's pilot logbook of the flights: "I", the version line, a line per
// flight, "99"; lines end in CR LF with crlf. Its landings are the flight's
// count, all at the arrival; its cross-country time the total between two
// airports (none in a portable logbook); the tail number and the aircraft
// are the registration and the title.
std::string XPlaneLogbookText(const std::vector<FlightToWrite>& flights, bool crlf = false,
                              bool portable = false);
// One flight line, without its line end.
std::string XPlaneFlightLine(const FlightToWrite& flight, bool portable = false);

} // namespace quill::testing
