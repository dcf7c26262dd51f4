#include "nativefile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <utility>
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
bool MayFollow(int folder, const struct stat& linkInfo) {
    struct stat folderInfo {};
    if (::fstat(folder, &folderInfo) != 0)
        return false;
    const bool sticky = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !sticky || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

bool ReadLink(int folder, const std::string& link, std::size_t sizeHint, std::string& text) {
    std::vector<char> buffer(sizeHint + 2);
    for (;;) {
        const ssize_t length = ::readlinkat(folder, link.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The names of text in order before those already pending; "" and "." are
// no step.
void PushFront(std::deque<std::string>& pending, const std::string& text) {
    std::deque<std::string> names;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(begin, end - begin);
        if (!name.empty() && name != ".")
            names.push_back(std::move(name));
        begin = end + 1;
    }
    pending.insert(pending.begin(), names.begin(), names.end());
}

bool NamesAFolder(const std::string& text) {
    const std::size_t slash = text.rfind('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    return last.empty() || last == "." || last == "..";
}

bool Step(Folder& current, const char* name, int flags) {
    const int next = ::openat(current.fd, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
    if (next < 0)
        return false;
    ::close(current.fd);
    current.fd = next;
    return true;
}

bool StartAt(Folder& current, bool root) {
    const int start = ::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start < 0)
        return false;
    if (current.fd >= 0)
        ::close(current.fd);
    current.fd = start;
    return true;
}

// Where named leads, one name at a time from the root or the working
// folder, as the kernel walks it, so that the sticky-folder rule holds for
// every link on the way and the folder found is the one then written to.
// Ends with folder holding the last name, last that name and info what it
// is (exists false when there is none); last is empty when the path names a
// folder (a trailing slash, ".", ".."), or always when wantFolder.
struct WalkEnd {
    std::string last;
    bool exists = false;
    struct stat info {};
};

Result Walk(const std::filesystem::path& named, bool wantFolder, Folder& folder, WalkEnd& end) {
    const std::string& text = named.native();
    if (text.empty())
        return Failed(named, Reason(ENOENT));
    Folder current;
    if (!StartAt(current, text.front() == '/'))
        return Failed(named, Reason(errno));
    std::deque<std::string> pending;
    PushFront(pending, text);
    const bool folderPath = wantFolder || NamesAFolder(text);
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.front());
        pending.pop_front();
        if (name == "..") {
            if (!Step(current, "..", 0))
                return Failed(named, Reason(errno));
            continue;
        }
        const bool last = pending.empty() && !folderPath;
        struct stat info {};
        if (::fstatat(current.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last)
                return Failed(named, Reason(errno));
            end.last = name;
            end.exists = false;
            folder = std::move(current);
            return {};
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks)
                return Failed(named, Reason(ELOOP));
            if (!MayFollow(current.fd, info))
                return Failed(named, Reason(EACCES));
            std::string target;
            if (!ReadLink(current.fd, name, static_cast<std::size_t>(info.st_size), target))
                return Failed(named, Reason(errno));
            if (target.empty())
                return Failed(named, Reason(ENOENT));
            if (target.front() == '/' && !StartAt(current, true))
                return Failed(named, Reason(errno));
            PushFront(pending, target);
            continue;
        }
        if (last) {
            end.last = name;
            end.exists = true;
            end.info = info;
            folder = std::move(current);
            return {};
        }
        if (!S_ISDIR(info.st_mode))
            return Failed(named, Reason(ENOTDIR));
        // Not through a link put there since it was looked at.
        if (!Step(current, name.c_str(), O_NOFOLLOW))
            return Failed(named, Reason(errno == ELOOP ? ENOTDIR : errno));
    }
    end.last.clear();
    folder = std::move(current);
    return {};
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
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

// The new data is on disk before it takes the older file's place. A file
// system that cannot sync (EINVAL) has nothing more to give.
Result SyncData(int fd) {
    if (::fdatasync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return Failed({}, Reason(errno));
    return {};
}

} // namespace

Folder::Folder(Folder&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

Folder::~Folder() {
    if (fd >= 0)
        ::close(fd);
}

Handle NoHandle() {
    return -1;
}

Result FindTarget(const std::filesystem::path& named, Folder& folder, std::filesystem::path& name,
                  ExistingFile& existing) {
    existing = {};
    WalkEnd end;
    if (Result walked = Walk(named, false, folder, end); !walked)
        return walked;
    if (end.last.empty())
        return Failed(named, Reason(EISDIR));
    name = end.last;
    if (!end.exists)
        return {}; // a new file, also where a dangling link points
    const struct stat& info = end.info;
    if (S_ISDIR(info.st_mode))
        return Failed(named, Reason(EISDIR));
    if (!S_ISREG(info.st_mode))
        return Failed(named, "Not a regular file");
    existing.exists = true;
    existing.mode = info.st_mode & 07777;
    existing.owner = info.st_uid;
    existing.group = info.st_gid;
    existing.identity = IdentityOf(info);
    if (IsInputFile(existing.identity))
        return Failed(named, kIsInputFile);
    if ((existing.mode & 0222) == 0)
        return Failed(named, kReadOnlyFile);
    // A file that may not be written is not replaced, as a plain write
    // would leave it.
    if (::faccessat(folder.fd, end.last.c_str(), W_OK, 0) != 0)
        return Failed(named, Reason(errno));
    return {};
}

Result OpenFolder(const std::filesystem::path& named, Folder& folder) {
    WalkEnd end;
    return Walk(named, true, folder, end);
}

// The rename replaces the name itself, never a file a link there names.
Result RefuseInputFile(const Folder& folder, const std::filesystem::path& name) {
    struct stat info {};
    if (::fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && IsInputFile(IdentityOf(info)))
        return Failed(name, kIsInputFile);
    return {};
}

Handle CreatePrivate(const Folder& folder, const std::filesystem::path& name, bool& alreadyExists,
                     Result& result) {
    const int fd = ::openat(folder.fd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    alreadyExists = fd < 0 && errno == EEXIST;
    if (fd < 0)
        result = Failed(name, Reason(errno));
    return fd;
}

Result WriteAll(Handle fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Failed({}, Reason(errno));
        }
        if (written == 0)
            return Failed({}, Reason(EIO));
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

Result Keep(Handle) {
    return {};
}

Result Finish(Handle fd, const ExistingFile& existing, bool sync) {
    if (!existing.exists) {
        ::fchmod(fd, NewFileMode());
        return sync ? SyncData(fd) : Result();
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
    return sync ? SyncData(fd) : Result();
}

Result Close(Handle fd) {
    if (::close(fd) != 0 && errno != EINTR)
        return Failed({}, Reason(errno));
    return {};
}

Result Replace(const Folder& folder, const std::filesystem::path& from,
               const std::filesystem::path& to) {
    if (::renameat(folder.fd, from.c_str(), folder.fd, to.c_str()) != 0)
        return Failed(to, Reason(errno));
    return {};
}

void Remove(const Folder& folder, const std::filesystem::path& name) {
    ::unlinkat(folder.fd, name.c_str(), 0);
}

Result KeepAside(const Folder& folder, const std::filesystem::path& name,
                 const std::filesystem::path& aside, bool& kept) {
    kept = ::linkat(folder.fd, name.c_str(), folder.fd, aside.c_str(), 0) == 0 ||
           (errno != ENOENT && errno != EEXIST &&
            ::renameat(folder.fd, name.c_str(), folder.fd, aside.c_str()) == 0);
    if (kept || errno == ENOENT)
        return {};
    return Failed(name, Reason(errno));
}

Handle HoldAside(const Folder&, const std::filesystem::path&) {
    return NoHandle();
}

// Renamed over a second link to itself, aside stays: it is removed after.
Result PutBack(const Folder& folder, Handle, const std::filesystem::path& aside,
               const std::filesystem::path& name) {
    Result back = Replace(folder, aside, name);
    if (back)
        Remove(folder, aside);
    return back;
}

void DropAside(const Folder& folder, Handle, const std::filesystem::path& aside) {
    Remove(folder, aside);
}

std::size_t MaxNameLength() {
    return NAME_MAX;
}

} // namespace quill::native
