#pragma once

#include "blockstream.h"

#include "core/flightrecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace quill {

// FSX's logbook.bin: records one after another from the first byte, each a
// 4-byte header (type, 16-bit length counting the header) and a body.
constexpr std::uint8_t kFlightRecordType = 5;
constexpr std::size_t kFlightFixedBytes = 46;

// Decodes one flight body (the record without its 4 header bytes) into record.
// Returns false when the body is too short for its fixed fields and title;
// such a record is dropped. Blocks that would run past the body are not read.
bool DecodeFlightBody(std::span<const unsigned char> body, FlightRecord& record);

// Each flight record whose body was read whole, decoded, to onFlight(record),
// in file order. A record length below 4 ends the walk (it names no next
// record), as does a body cut by the end of the file.
template <typename OnFlight> void WalkFsxRecords(BlockStream& records, OnFlight& onFlight) {
    constexpr std::size_t kHeaderBytes = 4;
    FlightRecord record;
    while (records.Fill(kHeaderBytes)) {
        const unsigned char* header = records.Data();
        const std::uint8_t type = header[0];
        const std::size_t length = static_cast<std::size_t>(header[1] | (header[2] << 8));
        records.Consume(kHeaderBytes);
        if (length < kHeaderBytes)
            break;
        const std::size_t bodyBytes = length - kHeaderBytes;
        if (type != kFlightRecordType) {
            if (!records.Skip(bodyBytes))
                break;
            continue;
        }
        if (bodyBytes == 0)
            continue; // an empty body does not count as read
        if (!records.Fill(bodyBytes))
            break;
        if (DecodeFlightBody({records.Data(), bodyBytes}, record))
            onFlight(static_cast<const FlightRecord&>(record));
        records.Consume(bodyBytes);
    }
}

// Whether the chain of records, followed by their lengths from the start,
// runs past the end of the file: FSX is writing it, or it was cut short. A
// chain that ends exactly at the end of the file, or breaks on a length
// below a header's, does not; neither does a file that cannot be opened.
bool FsxRecordsRunPastEnd(const std::filesystem::path& path);

} // namespace quill
