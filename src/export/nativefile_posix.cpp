#include "nativefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill::native {

namespace {

constexpr int kMaxLinks = 40; // as the kernel follows at most

std::string Reason(int errorNumber) {
    return std::strerror(errorNumber != 0 ? errorNumber : EIO);
}

// The kernel's protected_symlinks rule, kept whatever the system's setting:
// in a sticky folder that everyone may write, a link is followed only when
// it belongs to the caller or to the folder's owner.
bool MayFollow(const std::filesystem::path& link, const struct stat& linkInfo) {
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0)
        return true; // the walk itself then fails
    const bool sticky = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !sticky || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

bool ReadLink(const std::filesystem::path& link, std::size_t sizeHint, std::string& text) {
    std::vector<char> buffer(sizeHint + 2);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
}

// 0666 less the process's umask: what a new file gets, read without changing
// the umask where the system tells it (changing it races with other threads
// creating files).
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        unsigned mask = 0;
        if (std::sscanf(line.c_str(), "Umask: %o", &mask) == 1)
            return static_cast<mode_t>(0666 & ~mask);
    }
    static std::mutex umaskMutex;
    const std::lock_guard lock(umaskMutex);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

} // namespace

Handle NoHandle() {
    return -1;
}

std::string FindTarget(const std::filesystem::path& named, std::filesystem::path& target,
                       ExistingFile& existing) {
    std::filesystem::path path = named;
    existing = {};
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return Reason(errno);
            target = path; // a new file, also where a dangling link points
            return {};
        }
        if (!S_ISLNK(info.st_mode)) {
            target = path;
            if (S_ISDIR(info.st_mode))
                return Reason(EISDIR);
            if (!S_ISREG(info.st_mode))
                return "Not a regular file";
            existing.exists = true;
            existing.mode = info.st_mode & 07777;
            existing.owner = info.st_uid;
            existing.group = info.st_gid;
            existing.identity = IdentityOf(info);
            if (IsInputFile(existing.identity))
                return kIsInputFile;
            // A file that may not be written is not replaced, as a plain
            // write would leave it.
            if (::access(path.c_str(), W_OK) != 0)
                return Reason(errno);
            return {};
        }
        if (links == kMaxLinks)
            return Reason(ELOOP);
        if (!MayFollow(path, info))
            return Reason(EACCES);
        std::string text;
        if (!ReadLink(path, static_cast<std::size_t>(info.st_size), text))
            return Reason(errno);
        const std::filesystem::path next(text);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

// The rename replaces the name itself, never a file a link there names.
std::string RefuseInputFile(const std::filesystem::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        IsInputFile(IdentityOf(info)))
        return kIsInputFile;
    return {};
}

Handle CreatePrivate(const std::filesystem::path& path, bool& alreadyExists, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    alreadyExists = fd < 0 && errno == EEXIST;
    if (fd < 0)
        reason = Reason(errno);
    return fd;
}

std::string WriteAll(Handle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        if (written == 0)
            return Reason(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

void StartWriteback([[maybe_unused]] Handle fd, [[maybe_unused]] std::uint64_t offset,
                    [[maybe_unused]] std::uint64_t length) {
#ifdef __linux__
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
#endif
}

std::string Finish(Handle fd, const ExistingFile& existing) {
    if (!existing.exists) {
        ::fchmod(fd, NewFileMode());
        return {};
    }
    // The replaced file's owner and group stay (root exporting over another
    // user's file); who may not give a file away keeps at least the group
    // where allowed. The set-id bits stay only with the owner and group.
    mode_t mode = existing.mode;
    struct stat info {};
    if (::fstat(fd, &info) == 0 &&
        (info.st_uid != existing.owner || info.st_gid != existing.group)) {
        if (::fchown(fd, existing.owner, existing.group) != 0) {
            mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
            [[maybe_unused]] const int groupKept =
                ::fchown(fd, static_cast<uid_t>(-1), existing.group);
        }
    }
    ::fchmod(fd, mode);
    // The new data is on disk before it takes the older file's place. A file
    // system that cannot sync (EINVAL) has nothing more to give.
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Reason(errno);
    return {};
}

std::string Close(Handle fd) {
    if (::close(fd) != 0 && errno != EINTR)
        return Reason(errno);
    return {};
}

std::string Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return Reason(errno);
    return {};
}

void Remove(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

std::size_t MaxNameLength() {
    return NAME_MAX;
}

} // namespace quill::native
