/*
 * Opens a logbook as a regular file, records it as an input no export may overwrite, turns off
 * stdio buffering, and tells its format from the first bytes before rewinding, so the walks in the
 * header start at byte zero. Open must succeed before any reading, and Close or the destructor
 * releases the stream. ReadFlightRecords is Open then ReadAll on a local file. LogbookBeingWritten
 * checks a logbook's end without opening a LogbookFile.
 */
#include "logbookfile.h"

#include "core/inputfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quill {

namespace {

#ifndef _WIN32
Result OpenRegularFile(const std::filesystem::path& path, std::FILE*& stream) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO with no writer; it is cleared once
    // fstat has shown a regular file, so later reads block normally.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failed(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // When fstat fails, info stays zeroed, so the reason given is the general one.
        return Failed(path, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    }
    // No export may ever be written over the file being read.
    RememberInputFile(
        path, {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
        fd);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    stream = ::fdopen(fd, "rb");
    if (!stream) {
        // The message is taken before close, which may change errno; fdopen did not take the
        // descriptor, so it is closed here.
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
    // _SH_DENYNO denies other processes neither reading nor writing, so the file can still be
    // written while it is read.
    stream = ::_wfsopen(path.c_str(), L"rb", _SH_DENYNO);
    if (!stream)
        return Failed(path, std::strerror(errno));
    BY_HANDLE_FILE_INFORMATION info{};
    // When the handle's information cannot be had, the file is not remembered, yet the open still
    // succeeds.
    if (::GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))),
                                     &info)) {
        // No export may ever be written over the file being read.
        RememberInputFile(path, {info.dwVolumeSerialNumber,
                                 (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow});
    }
    return {};
}
#endif

// The first bytes of a file, which tell its format.
std::string ReadHead(std::FILE* stream) {
    std::string head(kFormatHeadBytes, '\0');
    // fread gives fewer bytes for a short file, and an empty file gives an empty head.
    head.resize(std::fread(head.data(), 1, head.size(), stream));
    return head;
}

} // namespace

LogbookFile::~LogbookFile() {
    Close();
}

void LogbookFile::Close() {
    if (m_stream)
        std::fclose(std::exchange(m_stream, nullptr));
}

Result LogbookFile::Open(const std::filesystem::path& path) {
    Close();
    // Reset before opening, so a failed open reports no lines from an earlier reading.
    m_leftOut = 0;
    m_path = path;
    if (Result opened = OpenRegularFile(path, m_stream); !opened)
        return opened;
    // The walk reads in blocks of its own.
    std::setvbuf(m_stream, nullptr, _IONBF, 0);
    const std::optional<LogbookFormat> format = DetectLogbookFormat(ReadHead(m_stream));
    // Reading the head moved the position; rewinding lets the walk see the file from its first
    // byte.
    if (std::fseek(m_stream, 0, SEEK_SET) != 0) {
        Result failed = Failed(path, std::strerror(errno));
        Close();
        return failed;
    }
    if (!format) {
        Close();
        return Failed(path, std::string(kNotALogbook));
    }
    m_format = *format;
    return {};
}

Result ReadFlightRecords(const std::filesystem::path& path, const FlightHandler& handler) {
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    file.ReadAll(handler);
    return {};
}

bool LogbookBeingWritten(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string head(kFormatHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    const std::optional<LogbookFormat> format = DetectLogbookFormat(head);
    if (!format)
        return false;
    switch (*format) {
    case LogbookFormat::XPlane:
        return XPlaneLogbookUnfinished(path);
    case LogbookFormat::FlightSimulatorX:
        break;
    }
    // Reached only for an FSX logbook.
    return FsxRecordsRunPastEnd(path);
}

} // namespace quill
