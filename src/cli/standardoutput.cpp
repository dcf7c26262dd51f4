/*
 * Standard output on POSIX as a checked stream buffer. Bytes collect in a 64 KiB array and go to
 * descriptor 1 when it fills, on sync, or at destruction. WriteOut does every write and keeps the
 * first failure's text in m_error. After that failure every later write fails at once, so the
 * stream reports bad. Whether the output is a regular file is asked only once. For a regular file,
 * each write first checks whether it is a file the process read.
 */
#include "standardoutput.h"

#include "core/inputfiles.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quill {

namespace {

constexpr int kStandardOutput = 1;

// Whether standard output is a regular file, and whether it is one this
// process read.
bool IsRegularFile() {
    struct stat info {};
    return ::fstat(kStandardOutput, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsAnInputFile() {
    struct stat info {};
    return ::fstat(kStandardOutput, &info) == 0 &&
           IsInputFile(
               {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)});
}

} // namespace

StandardOutputBuffer::StandardOutputBuffer() {
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

StandardOutputBuffer::~StandardOutputBuffer() {
    sync();
}

bool StandardOutputBuffer::WriteOut(const char* bytes, std::size_t count) {
    // Once a write has failed, nothing more is written and the first error's text is the one kept.
    if (!m_error.empty())
        return false;
    // A pipe or terminal never becomes a regular file, so the per-write input check is skipped for
    // them after this one fstat.
    if (!m_checked) {
        m_checked = true;
        m_regularFile = IsRegularFile();
    }
    // Before every write: the logbook may have been moved over this file,
    // or this file over the logbook's path, since the last one.
    if (m_regularFile && IsAnInputFile()) {
        m_error = "Is the logbook being read";
        return false;
    }
    while (count > 0) {
        const ssize_t written = ::write(kStandardOutput, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 sets no errno, so EIO's text is recorded for it.
        if (written <= 0) {
            m_error = std::strerror(written < 0 ? errno : EIO);
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

int StandardOutputBuffer::sync() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    // The put area is emptied before writing, so bytes whose write failed are dropped rather than
    // written again later.
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return pending == 0 || WriteOut(m_buffer, pending) ? 0 : -1;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    // Called with the buffer full: emptying it first makes room for c, and an eof argument only
    // flushes.
    if (sync() != 0)
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize StandardOutputBuffer::xsputn(const char* bytes, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    // A block that fits is only buffered. Otherwise the buffered bytes go first, to keep the
    // order, and the block is then written straight from the caller. For example, with 60000 bytes
    // buffered and 10000 more to write, the 60000 are written, then the 10000.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    if (sync() != 0 || !WriteOut(bytes, size))
        return 0;
    return count;
}

} // namespace quill
