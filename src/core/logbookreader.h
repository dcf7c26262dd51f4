#pragma once

#include "flightrecord.h"
#include "result.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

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
// Decodes one flight body (the record without its 4 header bytes) into record.
// Returns false when the body is too short for its fixed fields and title;
// such a record is dropped. Blocks that would run past the body are not read.
bool DecodeFlightBody(std::span<const unsigned char> body, FlightRecord& record);

// Reads a file in large blocks; a record's body is handed out from the block
// whenever it lies inside it, so most records are never copied.
class RecordStream {
public:
    // limit: the most bytes read from the stream, counting those skipped.
    RecordStream(std::FILE* stream, std::uint64_t limit);

    // Makes at least count bytes available at Data(); false at end of file.
    bool Fill(std::size_t count) { return m_end - m_begin >= count || Refill(count); }
    const unsigned char* Data() const { return m_buffer.get() + m_begin; }
    void Consume(std::size_t count) { m_begin += count; }
    // Moves count bytes forward; false when the stream cannot seek.
    bool Skip(std::size_t count);
    // The bytes not yet read of those the limit allows.
    std::uint64_t Left() const { return m_left; }

private:
    bool Refill(std::size_t count);

    std::FILE* m_stream;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_left;
    bool m_atEnd = false;
};

constexpr std::uint64_t kWholeFile = ~std::uint64_t{0};

// The walk of every reader: each flight record whose body was read whole,
// decoded, to onFlight(body, record), in file order. Returns how many bytes
// of the file it read, at most limit.
template <typename OnFlight>
std::uint64_t WalkFlightRecords(std::FILE* stream, OnFlight& onFlight,
                                std::uint64_t limit = kWholeFile) {
    constexpr std::size_t kHeaderBytes = 4;
    RecordStream records(stream, limit);
    FlightRecord record;
    while (records.Fill(kHeaderBytes)) {
        const unsigned char* header = records.Data();
        const std::uint8_t type = header[0];
        const std::size_t length = static_cast<std::size_t>(header[1] | (header[2] << 8));
        records.Consume(kHeaderBytes);
        if (length < kHeaderBytes)
            break; // would stand still or step backwards
        const std::size_t bodyBytes = length - kHeaderBytes;
        if (type != kFlightRecordType) {
            if (!records.Skip(bodyBytes))
                break;
            continue;
        }
        if (bodyBytes == 0)
            continue; // an empty body does not count as read
        if (!records.Fill(bodyBytes))
            break; // a body cut by the end of the file: nothing follows it
        const std::span<const unsigned char> body(records.Data(), bodyBytes);
        if (DecodeFlightBody(body, record))
            onFlight(body, record);
        records.Consume(bodyBytes);
    }
    return limit - records.Left();
}

struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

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

    // The walks of ReadFlightBodies, ReadFlightBodiesOnce and
    // ReadFlightBodiesAgain for a handler known where they are called (the
    // loading pass, the export): it is then made part of the walk's loop.
    // onFlight(body, record) as a FlightBodyHandler.
    template <typename OnFlight> void ReadAll(OnFlight&& onFlight) {
        if (!m_stream)
            return;
        // Closed also when the handler throws.
        const std::unique_ptr<std::FILE, FileCloser> stream(std::exchange(m_stream, nullptr));
        WalkFlightRecords(stream.get(), onFlight);
    }
    template <typename OnFlight> std::uint64_t ReadOnce(OnFlight&& onFlight) {
        return m_stream ? WalkFlightRecords(m_stream, onFlight) : 0;
    }
    template <typename OnFlight> void ReadAgain(std::uint64_t bytes, OnFlight&& onFlight) {
        if (!m_stream)
            return;
        const std::unique_ptr<std::FILE, FileCloser> stream(std::exchange(m_stream, nullptr));
        if (std::fseek(stream.get(), 0, SEEK_SET) == 0)
            WalkFlightRecords(stream.get(), onFlight, bytes);
    }

private:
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

} // namespace quill
