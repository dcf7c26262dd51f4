#pragma once

#include "flightrecord.h"
#include "result.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace quill {

// The record and its texts hold during the call only: a handler that keeps
// a flight keeps a KeptFlight of it.
using FlightHandler = std::function<void(const FlightRecord&)>;
// A flight record with the body it was decoded from (the record without its
// header), for a caller that passes the bytes on.
using FlightBodyHandler =
    std::function<void(std::span<const unsigned char> body, const FlightRecord&)>;

constexpr std::uint8_t kFlightRecordType = 5;
constexpr std::size_t kFlightFixedBytes = 46;

// Walks logbook.bin from its first record to its end and hands every flight
// record whose body was read whole to the handler, in file order. Fails only
// when the file cannot be opened; an empty file or one without flights is a
// success.
//
// Only regular files are read: a directory, FIFO or device named logbook.bin
// counts as a file that cannot be opened, so neither program blocks forever
// waiting on a pipe that no one writes.
Result ReadFlightRecords(const std::filesystem::path& path, const FlightHandler& handler);

// A logbook opened to be read and not read yet. Opening records the file as
// one no export may be written over (see inputfiles.h), so an export opened
// between Open and the walk is already checked against it. Closed by the walk
// or when it ends.
class LogbookFile {
public:
    LogbookFile() = default;
    LogbookFile(const LogbookFile&) = delete;
    LogbookFile& operator=(const LogbookFile&) = delete;
    ~LogbookFile();

    // As ReadFlightRecords opens its file: regular files only.
    Result Open(const std::filesystem::path& path);
    void Close();

private:
    friend void ReadFlightBodies(LogbookFile& file, const FlightBodyHandler& handler);
    friend std::uint64_t ReadFlightBodiesOnce(LogbookFile& file, const FlightBodyHandler& handler);
    friend void ReadFlightBodiesAgain(LogbookFile& file, std::uint64_t bytes,
                                      const FlightBodyHandler& handler);
    std::FILE* m_stream = nullptr;
};
// The same walk, handing on each flight's body too.
Result ReadFlightBodies(const std::filesystem::path& path, const FlightBodyHandler& handler);
// The walk handing on bodies, over a logbook opened before; closes it. A file
// that is not open gives no flight.
void ReadFlightBodies(LogbookFile& file, const FlightBodyHandler& handler);

// Two walks over the same bytes of a logbook opened before, for a caller
// that must see every flight before it writes the first (the column widths
// of aligned text). The first leaves the file open and returns how many
// bytes it read; the second reads the file again from its start, no further,
// and closes it. A logbook that grows in between gives both the same flights.
std::uint64_t ReadFlightBodiesOnce(LogbookFile& file, const FlightBodyHandler& handler);
void ReadFlightBodiesAgain(LogbookFile& file, std::uint64_t bytes,
                           const FlightBodyHandler& handler);

// Decodes one flight body (the record without its 4 header bytes) into record.
// Returns false when the body is too short for its fixed fields and title;
// such a record is dropped. Blocks that would run past the body are not read.
bool DecodeFlightBody(std::span<const unsigned char> body, FlightRecord& record);

} // namespace quill
