/*
 * Writes a zip archive as one forward stream. Each entry's local header goes out with a zero CRC
 * and zero sizes. The entry's bytes are then CRC'd and raw-deflated into a fixed output buffer,
 * which is handed to the sink whenever it fills. A data descriptor with the real CRC and sizes
 * closes the entry. m_offset plus m_outputUsed is the archive position at every moment and gives
 * both the entry offsets and the central directory's start. Calls go BeginEntry, then Write any
 * number of times, then EndEntry (or the next BeginEntry or Finish closes the entry), and Finish
 * last, which writes the directory and end record and flushes. The first failure is kept, and
 * every later call returns false.
 */
#include "zipwriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace quill {

namespace {

// 256 KiB output buffer; data of any length passes through it in turn.
constexpr std::size_t kOutputBytes = std::size_t{256} << 10;
// zlib counts in 32-bit unsigned ints: larger writes go in pieces.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;
// Largest offset or size the plain format's 32-bit fields hold: 4 GiB less one.
constexpr std::uint64_t kZipLimit = std::numeric_limits<std::uint32_t>::max();

constexpr std::uint16_t kVersion = 20; // 2.0: deflate
// Bit 3 of the general purpose flags: the local header's CRC and sizes are zero and come after the
// data in a descriptor.
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::uint16_t kDeflated = 8;
// 1980-01-01 00:00, the earliest time the format holds: the same workbook
// always gives the same bytes.
constexpr std::uint16_t kDosTime = 0;
// A DOS date packs years since 1980 into bits 9-15, the month into bits 5-8 and the day into bits
// 0-4: year 0, month 1, day 1 gives 0x0021.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// Little-endian fields of the format's headers.
class Fields {
public:
    // Low byte first: 0x0403 is written as the bytes 03 04.
    Fields& U16(std::uint16_t value) {
        m_bytes += static_cast<char>(value & 0xFF);
        m_bytes += static_cast<char>(value >> 8);
        return *this;
    }
    Fields& U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        return U16(static_cast<std::uint16_t>(value >> 16));
    }
    Fields& Text(std::string_view text) {
        m_bytes += text;
        return *this;
    }
    std::string_view Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The values it receives have already been held to kZipLimit by the checks in BeginEntry, Deflate
// and Finish before they are written.
std::uint32_t Low32(std::uint64_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

struct ZipWriter::Stream {
    z_stream z{};
    bool initialised = false;
};

// If deflateInit2 fails, m_failure is set and every later call returns false; initialised tells
// the destructor whether deflateEnd is due.
ZipWriter::ZipWriter(Sink sink, int level)
    : m_sink(std::move(sink)), m_stream(std::make_unique<Stream>()), m_output(kOutputBytes) {
    // Raw deflate (negative window bits): the archive gives the checksum.
    if (deflateInit2(&m_stream->z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        m_stream->initialised = true;
    else
        m_failure = Failure::Deflate;
}

ZipWriter::~ZipWriter() {
    if (m_stream->initialised)
        deflateEnd(&m_stream->z);
}

// Keeps only the first failure, so Failed() reports the cause rather than a later consequence; it
// returns false so callers can write return Fail(...).
bool ZipWriter::Fail(Failure failure) {
    if (m_failure == Failure::None)
        m_failure = failure;
    return false;
}

bool ZipWriter::FlushOutput() {
    if (m_outputUsed == 0)
        return true;
    const std::string_view bytes(reinterpret_cast<const char*>(m_output.data()), m_outputUsed);
    // The position and buffer are updated before the sink runs, so m_offset counts these bytes
    // whichever way the sink answers.
    m_offset += m_outputUsed;
    m_outputUsed = 0;
    return m_sink(bytes) || Fail(Failure::Sink);
}

bool ZipWriter::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        // The buffer is flushed only when full, so many small header writes cost a single sink
        // call.
        if (m_outputUsed == m_output.size() && !FlushOutput())
            return false;
        const std::size_t piece = std::min(bytes.size(), m_output.size() - m_outputUsed);
        std::memcpy(m_output.data() + m_outputUsed, bytes.data(), piece);
        m_outputUsed += piece;
        bytes.remove_prefix(piece);
    }
    return true;
}

bool ZipWriter::BeginEntry(std::string_view name) {
    // An open entry is closed first, so BeginEntry may directly follow Write.
    if (m_failure != Failure::None || (m_entryOpen && !EndEntry()))
        return false;
    Entry entry;
    entry.name = name;
    // Buffered bytes count toward the position: with 1000 bytes handed on and 24 still buffered,
    // this header starts at 1024.
    entry.offset = m_offset + m_outputUsed;
    if (entry.offset > kZipLimit)
        return Fail(Failure::TooLarge);
    Fields header;
    header.U32(0x04034b50)
        .U16(kVersion)
        .U16(kDataDescriptorFlag)
        .U16(kDeflated)
        .U16(kDosTime)
        .U16(kDosDate)
        .U32(0) // CRC-32 and sizes: in the data descriptor
        .U32(0)
        .U32(0)
        .U16(static_cast<std::uint16_t>(name.size()))
        .U16(0)
        .Text(name);
    if (!Put(header.Bytes()))
        return false;
    // m_entries.back() is the open entry, which Write, Deflate and EndEntry update.
    m_entries.push_back(std::move(entry));
    m_entryOpen = true;
    // Clears the previous entry's compressor state, so each entry is a deflate stream of its own.
    if (deflateReset(&m_stream->z) != Z_OK)
        return Fail(Failure::Deflate);
    return true;
}

bool ZipWriter::Deflate(std::string_view bytes, bool finish) {
    z_stream& z = m_stream->z;
    Entry& entry = m_entries.back();
    // The loop runs at least once, so a finishing call with no bytes still reaches deflate with
    // Z_FINISH.
    do {
        const std::size_t piece = std::min(bytes.size(), kLargestPiece);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(piece);
        const bool last = finish && piece == bytes.size();
        int status = Z_OK;
        do {
            if (m_outputUsed == m_output.size() && !FlushOutput())
                return false;
            z.next_out = m_output.data() + m_outputUsed;
            z.avail_out = static_cast<uInt>(m_output.size() - m_outputUsed);
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                return Fail(Failure::Deflate);
            const std::size_t produced = m_output.size() - m_outputUsed - z.avail_out;
            m_outputUsed += produced;
            entry.compressedSize += produced;
        } while (last ? status != Z_STREAM_END : (z.avail_in != 0 || z.avail_out == 0));
        bytes.remove_prefix(piece);
    } while (!bytes.empty());
    // The sizes are checked after deflating, so a descriptor or directory record never carries a
    // size too large for its field.
    if (entry.compressedSize > kZipLimit || entry.size > kZipLimit)
        return Fail(Failure::TooLarge);
    return true;
}

bool ZipWriter::Write(std::string_view bytes) {
    if (m_failure != Failure::None || !m_entryOpen)
        return false;
    if (bytes.empty())
        return true;
    Entry& entry = m_entries.back();
    // crc32 also takes a uInt length, so it runs over the same pieces; passing in the running
    // value gives the CRC of the whole entry.
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t piece = std::min(rest.size(), kLargestPiece);
        entry.crc = static_cast<std::uint32_t>(crc32(
            entry.crc, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(piece)));
        rest.remove_prefix(piece);
    }
    // size counts uncompressed bytes; compressedSize is counted in Deflate.
    entry.size += bytes.size();
    return Deflate(bytes, false);
}

bool ZipWriter::EndEntry() {
    if (m_failure != Failure::None || !m_entryOpen)
        return false;
    // The flag is cleared before finishing, so a failure while finishing leaves no entry open to
    // be ended again.
    m_entryOpen = false;
    if (!Deflate({}, true))
        return false;
    const Entry& entry = m_entries.back();
    Fields descriptor;
    descriptor.U32(0x08074b50)
        .U32(entry.crc)
        .U32(Low32(entry.compressedSize))
        .U32(Low32(entry.size));
    return Put(descriptor.Bytes());
}

bool ZipWriter::Finish() {
    if (m_failure != Failure::None || (m_entryOpen && !EndEntry()))
        return false;
    // The central directory begins where the last data descriptor ends, buffered bytes included.
    const std::uint64_t directoryStart = m_offset + m_outputUsed;
    for (const Entry& entry : m_entries) {
        Fields header;
        header.U32(0x02014b50)
            .U16(kVersion) // made by: MS-DOS attributes, version 2.0
            .U16(kVersion)
            .U16(kDataDescriptorFlag)
            .U16(kDeflated)
            .U16(kDosTime)
            .U16(kDosDate)
            .U32(entry.crc)
            .U32(Low32(entry.compressedSize))
            .U32(Low32(entry.size))
            .U16(static_cast<std::uint16_t>(entry.name.size()))
            .U16(0) // extra field
            .U16(0) // comment
            .U16(0) // disk
            .U16(0) // internal attributes
            .U32(0) // external attributes
            .U32(Low32(entry.offset))
            .Text(entry.name);
        if (!Put(header.Bytes()))
            return false;
    }
    const std::uint64_t directorySize = m_offset + m_outputUsed - directoryStart;
    // The end record holds the directory's start and size in 32 bits and the entry count in 16, so
    // 65535 entries is the most it can state.
    if (directoryStart + directorySize > kZipLimit || m_entries.size() > 0xFFFF)
        return Fail(Failure::TooLarge);
    const auto count = static_cast<std::uint16_t>(m_entries.size());
    Fields end;
    end.U32(0x06054b50)
        .U16(0)
        .U16(0)
        .U16(count)
        .U16(count)
        .U32(Low32(directorySize))
        .U32(Low32(directoryStart))
        .U16(0);
    // The final flush hands the rest of the buffer to the sink; without it the directory and end
    // record would stay in memory.
    return Put(end.Bytes()) && FlushOutput();
}

} // namespace quill
