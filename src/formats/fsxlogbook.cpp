#include "fsxlogbook.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

// Damaged records are handled as follows, every read staying inside the body:
// - a record length below 4 ends the walk (it cannot name a following record);
// - a flight body shorter than its 46 fixed bytes plus its title is dropped;
// - landing entries are kept only where they lie wholly inside the body, and a
//   landings block cut short by the end of the body ends the search for blocks;
// - a comment block whose 4-byte header runs past the body, or whose length is
//   below 4, gives no comment; a comment text running past the body is cut at
//   the end of the body.

namespace quill {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kChainBlockBytes = std::size_t{1} << 20;

std::uint16_t U16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

float F32(const unsigned char* at) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
        static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A fixed-width text field: its bytes up to the first zero byte.
void AssignText(std::string_view& out, const unsigned char* at, std::size_t width) {
    std::size_t length = 0;
    // Identifiers and registrations are a few bytes: a library call would
    // cost more than looking at them.
    if (width <= 16) {
        while (length < width && at[length] != 0)
            ++length;
    } else {
        const auto* zero = static_cast<const unsigned char*>(std::memchr(at, 0, width));
        length = zero ? static_cast<std::size_t>(zero - at) : width;
    }
    out = std::string_view(reinterpret_cast<const char*>(at), length);
}

void ReadLandings(std::span<const unsigned char> body, std::size_t& p, FlightRecord& record) {
    const std::size_t size = body.size();
    if (p + 6 > size) {
        p = size;
        return;
    }
    const std::size_t count = U16(body.data() + p + 4);
    std::size_t entry = p + 6;
    const std::size_t end = p + 6 + 5 * count;
    for (; entry < end && entry + 5 <= size; entry += 5) {
        LandingEntry landing;
        AssignText(landing.airport, body.data() + entry, 4);
        landing.count = body[entry + 4];
        record.landings.push_back(std::move(landing));
    }
    p = std::min(end, size);
}

void ReadComment(std::span<const unsigned char> body, std::size_t p, FlightRecord& record) {
    const std::size_t size = body.size();
    if (p + kHeaderBytes > size)
        return;
    const std::size_t length = U16(body.data() + p + 1);
    if (length < kHeaderBytes)
        return;
    const std::size_t textBytes = std::min(length - kHeaderBytes, size - (p + kHeaderBytes));
    AssignText(record.comment, body.data() + p + kHeaderBytes, textBytes);
}

} // namespace

bool DecodeFlightBody(std::span<const unsigned char> body, FlightRecord& record) {
    const unsigned char* b = body.data();
    const std::size_t size = body.size();
    if (size < kFlightFixedBytes)
        return false;
    const std::size_t titleLength = b[35];
    if (size < kFlightFixedBytes + titleLength)
        return false;

    record.year = U16(b + 4);
    record.month = b[7];
    record.day = b[8];
    record.hour = b[9];
    record.minute = b[10];
    AssignText(record.departure, b + 12, 4);
    AssignText(record.arrival, b + 16, 4);
    record.totalHours = F32(b + 20);
    record.nightHours = F32(b + 24);
    record.instrumentHours = F32(b + 28);
    record.category = U16(b + 32);
    record.flags = b[34];
    AssignText(record.registration, b + 36, 10);
    AssignText(record.title, b + kFlightFixedBytes, titleLength);
    record.landings.clear();
    record.comment = {};

    std::size_t p = kFlightFixedBytes + titleLength;
    if (p < size && b[p] == 3)
        ReadLandings(body, p, record);
    if (p < size && b[p] == 4)
        ReadComment(body, p, record);
    return true;
}

bool FsxRecordsRunPastEnd(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Headers are read from blocks of the file, so a long chain costs a
    // read per block rather than a seek per record.
    std::vector<char> block(kChainBlockBytes);
    std::uint64_t blockStart = 0;
    std::uint64_t blockLength = 0;
    std::uint64_t position = 0;
    while (position < size) {
        if (position + kHeaderBytes > size)
            return true;
        if (position + kHeaderBytes > blockStart + blockLength) {
            file.clear();
            file.seekg(static_cast<std::streamoff>(position));
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            blockStart = position;
            blockLength = static_cast<std::uint64_t>(file.gcount());
            if (blockLength < kHeaderBytes)
                return true; // shorter now than it was a moment ago
        }
        const auto* header =
            reinterpret_cast<const unsigned char*>(block.data()) + (position - blockStart);
        const std::uint64_t length = header[1] | (header[2] << 8);
        if (length < kHeaderBytes)
            return false; // the reader stops here too: nothing is cut
        position += length;
    }
    return position > size;
}

} // namespace quill
