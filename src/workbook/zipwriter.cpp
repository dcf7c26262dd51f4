#include "zipwriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace quill {

namespace {

constexpr std::size_t kOutputBytes = std::size_t{256} << 10;
// zlib counts in 32-bit unsigned ints: larger writes go in pieces.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;
constexpr std::uint64_t kZipLimit = std::numeric_limits<std::uint32_t>::max();

constexpr std::uint16_t kVersion = 20; // 2.0: deflate
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::uint16_t kDeflated = 8;
// 1980-01-01 00:00, the earliest time the format holds: the same workbook
// always gives the same bytes.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// Little-endian fields of the format's headers.
class Fields {
public:
    Fields& U16(std::uint16_t value) {
        bytes_ += static_cast<char>(value & 0xFF);
        bytes_ += static_cast<char>(value >> 8);
        return *this;
    }
    Fields& U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        return U16(static_cast<std::uint16_t>(value >> 16));
    }
    Fields& Text(std::string_view text) {
        bytes_ += text;
        return *this;
    }
    std::string_view Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::uint32_t Low32(std::uint64_t value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

struct ZipWriter::Stream {
    z_stream z{};
    bool initialised = false;
};

ZipWriter::ZipWriter(Sink sink, int level)
    : sink_(std::move(sink)), stream_(std::make_unique<Stream>()), output_(kOutputBytes) {
    // Raw deflate (negative window bits): the archive gives the checksum.
    if (deflateInit2(&stream_->z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK)
        stream_->initialised = true;
    else
        failure_ = Failure::Deflate;
}

ZipWriter::~ZipWriter() {
    if (stream_->initialised)
        deflateEnd(&stream_->z);
}

bool ZipWriter::Fail(Failure failure) {
    if (failure_ == Failure::None)
        failure_ = failure;
    return false;
}

bool ZipWriter::FlushOutput() {
    if (outputUsed_ == 0)
        return true;
    const std::string_view bytes(reinterpret_cast<const char*>(output_.data()), outputUsed_);
    offset_ += outputUsed_;
    outputUsed_ = 0;
    return sink_(bytes) || Fail(Failure::Sink);
}

bool ZipWriter::Put(std::string_view bytes) {
    while (!bytes.empty()) {
        if (outputUsed_ == output_.size() && !FlushOutput())
            return false;
        const std::size_t piece = std::min(bytes.size(), output_.size() - outputUsed_);
        std::memcpy(output_.data() + outputUsed_, bytes.data(), piece);
        outputUsed_ += piece;
        bytes.remove_prefix(piece);
    }
    return true;
}

bool ZipWriter::BeginEntry(std::string_view name) {
    if (failure_ != Failure::None || (entryOpen_ && !EndEntry()))
        return false;
    Entry entry;
    entry.name = name;
    entry.offset = offset_ + outputUsed_;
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
    entries_.push_back(std::move(entry));
    entryOpen_ = true;
    if (deflateReset(&stream_->z) != Z_OK)
        return Fail(Failure::Deflate);
    return true;
}

bool ZipWriter::Deflate(std::string_view bytes, bool finish) {
    z_stream& z = stream_->z;
    Entry& entry = entries_.back();
    do {
        const std::size_t piece = std::min(bytes.size(), kLargestPiece);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(piece);
        const bool last = finish && piece == bytes.size();
        int status = Z_OK;
        do {
            if (outputUsed_ == output_.size() && !FlushOutput())
                return false;
            z.next_out = output_.data() + outputUsed_;
            z.avail_out = static_cast<uInt>(output_.size() - outputUsed_);
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                return Fail(Failure::Deflate);
            const std::size_t produced = output_.size() - outputUsed_ - z.avail_out;
            outputUsed_ += produced;
            entry.compressedSize += produced;
        } while (last ? status != Z_STREAM_END : (z.avail_in != 0 || z.avail_out == 0));
        bytes.remove_prefix(piece);
    } while (!bytes.empty());
    if (entry.compressedSize > kZipLimit || entry.size > kZipLimit)
        return Fail(Failure::TooLarge);
    return true;
}

bool ZipWriter::Write(std::string_view bytes) {
    if (failure_ != Failure::None || !entryOpen_)
        return false;
    if (bytes.empty())
        return true;
    Entry& entry = entries_.back();
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t piece = std::min(rest.size(), kLargestPiece);
        entry.crc = static_cast<std::uint32_t>(crc32(
            entry.crc, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(piece)));
        rest.remove_prefix(piece);
    }
    entry.size += bytes.size();
    return Deflate(bytes, false);
}

bool ZipWriter::EndEntry() {
    if (failure_ != Failure::None || !entryOpen_)
        return false;
    entryOpen_ = false;
    if (!Deflate({}, true))
        return false;
    const Entry& entry = entries_.back();
    Fields descriptor;
    descriptor.U32(0x08074b50)
        .U32(entry.crc)
        .U32(Low32(entry.compressedSize))
        .U32(Low32(entry.size));
    return Put(descriptor.Bytes());
}

bool ZipWriter::Finish() {
    if (failure_ != Failure::None || (entryOpen_ && !EndEntry()))
        return false;
    const std::uint64_t directoryStart = offset_ + outputUsed_;
    for (const Entry& entry : entries_) {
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
    const std::uint64_t directorySize = offset_ + outputUsed_ - directoryStart;
    if (directoryStart + directorySize > kZipLimit || entries_.size() > 0xFFFF)
        return Fail(Failure::TooLarge);
    const auto count = static_cast<std::uint16_t>(entries_.size());
    Fields end;
    end.U32(0x06054b50)
        .U16(0)
        .U16(0)
        .U16(count)
        .U16(count)
        .U32(Low32(directorySize))
        .U32(Low32(directoryStart))
        .U16(0);
    return Put(end.Bytes()) && FlushOutput();
}

} // namespace quill
