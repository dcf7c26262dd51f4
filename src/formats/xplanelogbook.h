#pragma once

#include "blockstream.h"

#include "core/flightrecord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// X-Plane's pilot logbook ("X-Plane Pilot.txt"): a line "I" (or "A"), a line
// "<number> Version", one line per flight beginning with the token "2", and
// a last line "99" that is missing while X-Plane writes the file.
bool IsXPlaneLogbookStart(std::string_view head);

// X-Plane records neither the time of a flight, nor whether the aircraft
// has more than one engine, nor its category.
constexpr RecordedFields kXPlaneRecords{
    .time = false, .night = true, .instrument = true, .multiEngine = false, .category = false};

// Reads one line of the logbook at a time into a flight; its texts point
// into the line or into storage of the reader's, until the next line.
class XPlaneLineReader {
public:
    enum class Line { Flight, NotAFlight, Other };

    XPlaneLineReader();
    // line: without its line feed; a carriage return before it is dropped.
    Line Read(std::string_view line);
    const FlightRecord& Flight() const { return m_flight; }

private:
    bool ReadFlight(std::string_view line);

    FlightRecord m_flight;
    std::string m_decoded;
    std::string m_comment;
    std::size_t m_lines = 0;
};

// Every flight line to onFlight(record), in file order; returns how many
// lines were neither flights nor the logbook's own (its first two lines,
// "99", blank lines). A line longer than a block is not a flight.
template <typename OnFlight>
std::uint64_t WalkXPlaneLines(BlockStream& stream, OnFlight& onFlight) {
    XPlaneLineReader reader;
    std::uint64_t leftOut = 0;
    bool inLongLine = false;
    std::size_t searched = 0;
    for (;;) {
        const auto* begin = reinterpret_cast<const char*>(stream.Data());
        const std::size_t available = stream.Available();
        const void* newline = std::memchr(begin + searched, '\n', available - searched);
        std::size_t length = 0;
        if (newline != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(newline) - begin);
        } else if (available == BlockStream::kBlockBytes) {
            // A line that does not fit a block: dropped up to its end.
            inLongLine = true;
            stream.Consume(available);
            searched = 0;
            stream.Fill(1);
            continue;
        } else if (stream.Fill(available + 1)) {
            searched = available;
            continue;
        } else if (available == 0 || stream.Changed()) {
            break;
        } else {
            length = available; // the last line, without a line feed
            begin = reinterpret_cast<const char*>(stream.Data());
        }
        searched = 0;
        if (inLongLine) {
            inLongLine = false;
            ++leftOut;
        } else {
            switch (reader.Read({begin, length})) {
            case XPlaneLineReader::Line::Flight:
                onFlight(reader.Flight());
                break;
            case XPlaneLineReader::Line::NotAFlight:
                ++leftOut;
                break;
            case XPlaneLineReader::Line::Other:
                break;
            }
        }
        stream.Consume(newline != nullptr ? length + 1 : length);
    }
    if (inLongLine)
        ++leftOut;
    return leftOut;
}

// Whether the logbook lacks its last line "99": X-Plane is writing it.
bool XPlaneLogbookUnfinished(const std::filesystem::path& path);

} // namespace quill
