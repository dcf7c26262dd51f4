#include "atomicfile.h"

#include "core/pathtext.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include "windowsfile.h"

#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quill {

namespace {

constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;

// A new file for writing, never one that exists. On failure `reason` says
// why and `exists` whether a file of that name was in the way.
std::FILE* CreateNew(const std::filesystem::path& path, bool& exists, std::string& reason) {
#ifdef _WIN32
    unsigned long error = 0;
    std::FILE* stream = CreateNewFile(path, &error);
    if (!stream) {
        exists = IsFileExistsError(error);
        reason = WindowsErrorText(error);
    }
#else
    errno = 0;
    std::FILE* stream = std::fopen(path.c_str(), "wbx");
    if (!stream) {
        exists = errno == EEXIST;
        reason = std::strerror(errno != 0 ? errno : EIO);
    }
#endif
    return stream;
}

bool MayWrite(const std::filesystem::path& path) {
    errno = 0;
#ifdef _WIN32
    return ::_waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target, unsigned number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", number);
    std::filesystem::path name = target.filename();
    name += ".partial";
    name += suffix;
    return target.parent_path() / name;
}

} // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Fail(const std::filesystem::path& path, int errorNumber) {
    Fail(path, std::strerror(errorNumber));
}

void AtomicFile::Fail(const std::filesystem::path& path, const std::string& reason) {
    if (error_.empty())
        error_ = PathToUtf8(path) + ": " + reason;
}

void AtomicFile::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        temporary_.clear();
    }
}

bool AtomicFile::Open(const std::filesystem::path& target) {
    Discard();
    error_.clear();
    target_ = target;
    // A link is kept and the file it names replaced, not the link itself.
    std::error_code status;
    if (std::filesystem::is_symlink(target, status)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, status);
        if (!status)
            target_ = resolved;
    }
    // Only a regular file is replaced: renaming over a device, FIFO or socket
    // (/dev/null, say) would put a plain file in its place.
    const std::filesystem::file_status existing = std::filesystem::status(target_, status);
    if (std::filesystem::is_directory(existing)) {
        Fail(target, EISDIR);
        return false;
    }
    if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing)) {
        error_ = PathToUtf8(target) + ": Not a regular file";
        return false;
    }
    // A file that may not be written is not replaced either, and a
    // replacement keeps the permissions of the file it replaces.
    const bool replacing = std::filesystem::exists(existing);
    if (replacing && !MayWrite(target_)) {
        Fail(target, errno != 0 ? errno : EACCES);
        return false;
    }
    std::random_device seed;
    std::minstd_rand numbers(seed());
    std::string reason = std::strerror(EEXIST);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path candidate = TemporaryBeside(target_, numbers());
        bool exists = false;
        stream_ = CreateNew(candidate, exists, reason);
        if (stream_) {
            temporary_ = candidate;
            replacing_ = replacing;
            written_ = writtenBack_ = 0;
            if (replacing)
                std::filesystem::permissions(candidate, existing.permissions(), status);
            return true;
        }
        if (!exists)
            break;
    }
    Fail(target, reason);
    return false;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (!stream_)
        return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        Fail(target_, errno != 0 ? errno : EIO);
        Discard();
        return false;
    }
    written_ += bytes.size();
    if (replacing_ && written_ - writtenBack_ >= kWritebackBytes)
        StartWriteback();
    return true;
}

// Renaming over an existing file, some file systems (ext4) first write the
// new file's data to disk, all of it at once, inside the rename. Starting
// that writing as the file grows spreads it over the writing thread instead
// of leaving it all to the end. Only a hint: its failure changes nothing.
void AtomicFile::StartWriteback() {
#ifdef __linux__
    if (std::fflush(stream_) == 0) {
        ::sync_file_range(::fileno(stream_), static_cast<off_t>(writtenBack_),
                          static_cast<off_t>(written_ - writtenBack_), SYNC_FILE_RANGE_WRITE);
    }
#endif
    writtenBack_ = written_;
}

#ifdef _WIN32
bool AtomicFile::Commit() {
    if (!stream_)
        return false;
    unsigned long error = 0;
    errno = 0;
    const bool flushed = FlushToDisk(stream_, &error) && !std::ferror(stream_);
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed) {
        Fail(target_,
             error != 0 ? WindowsErrorText(error) : std::strerror(errno != 0 ? errno : EIO));
        Discard();
        return false;
    }
    if (!ReplaceWithFile(temporary_, target_, &error)) {
        Fail(target_, WindowsErrorText(error));
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}
#else
bool AtomicFile::Commit() {
    if (!stream_)
        return false;
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const int flushError = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed) {
        Fail(target_, flushError != 0 ? flushError : (errno != 0 ? errno : EIO));
        Discard();
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary_, target_, renameError);
    if (renameError) {
        Fail(target_, renameError.value());
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}
#endif

} // namespace quill
