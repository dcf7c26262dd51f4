#pragma once

#include "blockstream.h"
#include "littlenavmapcsv.h"
#include "littlenavmaprows.h"

#include "core/flightrecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

// Little Navmap records neither instrument time, nor whether the aircraft
// has more than one engine, nor its category (its type designator instead).
constexpr RecordedFields kLittleNavmapRecords{
    .time = true, .night = true, .instrument = false, .multiEngine = false, .category = false};

// An SQLite database (its header's first bytes); whether it holds a
// logbook table is known only once it is opened.
bool IsSqliteDatabaseStart(std::string_view head);
// Little Navmap's CSV export: 30 or more fields on its first line, as its
// header and every flight have.
bool IsLittleNavmapCsvStart(std::string_view head);

// Makes FlightRecords of Little Navmap's flights. Date and time are the
// departure's simulator time (UTC, as pilots log it), else its real time as
// the clock showed it; the total runs from departure to destination in
// simulator time, else in real time, and is 0 for times missing or running
// backwards (counted in NoUsableTimes). Night hours are worked out from the
// sun, at the row's coordinates or else the bundled airports'; a flight
// without both places or usable times has no night hours recorded.
class LittleNavmapRecordMaker {
public:
    LittleNavmapRecordMaker();
    // The record's texts point into flight and this maker until the next call.
    const FlightRecord& Make(const LittleNavmapFlight& flight);
    std::uint64_t NoUsableTimes() const { return m_noUsableTimes; }

private:
    std::string_view Utf8(std::string& storage, std::string_view text);

    FlightRecord m_record;
    std::string m_texts[6];
    std::uint64_t m_noUsableTimes = 0;
};

// Feeds the CSV in the stream's blocks to the parser, every flight as a
// record to onFlight; a stream whose blocks changed ends without its last
// record. Returns the flights without usable times.
template <typename OnFlight>
std::uint64_t WalkLittleNavmapCsv(BlockStream& stream, OnFlight& onFlight) {
    LittleNavmapRecordMaker maker;
    LittleNavmapCsvParser parser(
        [&](const LittleNavmapFlight& flight) { onFlight(maker.Make(flight)); });
    while (stream.Fill(1)) {
        parser.Feed({reinterpret_cast<const char*>(stream.Data()), stream.Available()});
        stream.Consume(stream.Available());
    }
    if (!stream.Changed())
        parser.Finish();
    return maker.NoUsableTimes();
}

} // namespace quill
