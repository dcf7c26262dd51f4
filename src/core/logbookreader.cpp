#include "logbookreader.h"

#include "inputfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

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

#ifndef _WIN32
Result OpenRegularFile(const std::filesystem::path& path, std::FILE*& stream) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failed(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failed(path, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    }
    // No export may ever be written over the file being read.
    RememberInputFile(
        path, {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
        fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    stream = ::fdopen(fd, "rb");
    if (!stream) {
        Result failed = Failed(path, std::strerror(errno));
        ::close(fd);
        return failed;
    }
    return {};
}
#else
Result OpenRegularFile(const std::filesystem::path& path, std::FILE*& stream) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return Failed(path, std::filesystem::is_directory(path, ignored) ? "Is a directory"
                            : std::filesystem::exists(path, ignored)     ? "Not a regular file"
                                                                     : "No such file or directory");
    stream = ::_wfsopen(path.c_str(), L"rb", _SH_DENYNO);
    if (!stream)
        return Failed(path, std::strerror(errno));
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))),
                                     &info)) {
        // No export may ever be written over the file being read.
        RememberInputFile(path, {info.dwVolumeSerialNumber,
                                 (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow});
    }
    return {};
}
#endif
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

namespace {

Result WalkFlightFile(const std::filesystem::path& path, const FlightBodyHandler& handler) {
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    ReadFlightBodies(file, handler);
    return {};
}

} // namespace

RecordStream::RecordStream(std::FILE* stream, std::uint64_t limit)
    // The block is left uninitialised: a small file then touches only the
    // pages it fills, not a whole megabyte per read.
    : m_stream(stream), m_buffer(std::make_unique_for_overwrite<unsigned char[]>(kReadBlock)),
      m_left(limit) {}

bool RecordStream::Refill(std::size_t count) {
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    while (m_end < count && !m_atEnd) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlock - m_end, m_left));
        const std::size_t got =
            wanted == 0 ? 0 : std::fread(m_buffer.get() + m_end, 1, wanted, m_stream);
        if (got == 0)
            m_atEnd = true;
        m_end += got;
        m_left -= got;
    }
    return m_end - m_begin >= count;
}

bool RecordStream::Skip(std::size_t count) {
    const std::size_t buffered = m_end - m_begin;
    if (count <= buffered) {
        m_begin += count;
        return true;
    }
    m_begin = m_end = 0;
    const std::size_t ahead = count - buffered;
    if (ahead > m_left) {
        m_atEnd = true;
        return false;
    }
    m_left -= ahead;
    return std::fseek(m_stream, static_cast<long>(ahead), SEEK_CUR) == 0;
}

LogbookFile::~LogbookFile() {
    Close();
}

void LogbookFile::Close() {
    if (m_stream)
        std::fclose(std::exchange(m_stream, nullptr));
}

Result LogbookFile::Open(const std::filesystem::path& path) {
    Close();
    Result opened = OpenRegularFile(path, m_stream);
    // The walk reads in blocks of its own.
    if (m_stream)
        std::setvbuf(m_stream, nullptr, _IONBF, 0);
    return opened;
}

void ReadFlightBodies(LogbookFile& file, const FlightBodyHandler& handler) {
    file.ReadAll(handler);
}

std::uint64_t ReadFlightBodiesOnce(LogbookFile& file, const FlightBodyHandler& handler) {
    return file.ReadOnce(handler);
}

void ReadFlightBodiesAgain(LogbookFile& file, std::uint64_t bytes,
                           const FlightBodyHandler& handler) {
    file.ReadAgain(bytes, handler);
}

Result ReadFlightRecords(const std::filesystem::path& path, const FlightHandler& handler) {
    return WalkFlightFile(
        path, [&](std::span<const unsigned char>, const FlightRecord& record) { handler(record); });
}

Result ReadFlightBodies(const std::filesystem::path& path, const FlightBodyHandler& handler) {
    return WalkFlightFile(path, handler);
}

} // namespace quill
