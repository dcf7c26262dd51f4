#include "inputfiles.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quill {

namespace {

struct InputFile {
    std::filesystem::path path;
    FileIdentity identity;
    int held = -1; // a descriptor of the file, on POSIX systems
    bool removed = false;
};

std::mutex inputMutex;
std::vector<InputFile>& InputFiles() {
    static std::vector<InputFile> files;
    return files;
}

#ifdef _WIN32
bool NothingAtPath(const std::filesystem::path& path) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD code = ::GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}
#endif

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.file == b.file &&
           (a.device == b.device || a.device == kUnknownDevice || b.device == kUnknownDevice);
}

// A file that no name leads to any more can be no export's target: it is
// let go, so that its number may go to a new file. Its path is still looked
// up afresh.
void ForgetRemovedFiles(std::vector<InputFile>& files) {
#ifndef _WIN32
    for (InputFile& file : files) {
        struct stat info {};
        if (file.held < 0 || ::fstat(file.held, &info) != 0 || info.st_nlink > 0)
            continue;
        ::close(file.held);
        file.held = -1;
        file.removed = true;
    }
#else
    // Nothing is held here: a file whose own path no longer leads to it has
    // been removed or replaced, and its number may go to a new file. A path
    // that cannot be looked at for another reason (a sharing lock) keeps it.
    for (InputFile& file : files) {
        if (file.removed)
            continue;
        const std::optional<FileIdentity> now = IdentityAtPath(file.path);
        if (now ? !SameFile(*now, file.identity) : NothingAtPath(file.path))
            file.removed = true;
    }
#endif
}

} // namespace

void RememberInputFile(const std::filesystem::path& path, FileIdentity identity,
                       [[maybe_unused]] int openDescriptor) {
    // Absolute, so that a later change of the working folder does not
    // send the fresh look-up elsewhere.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    const std::lock_guard lock(inputMutex);
    std::vector<InputFile>& files = InputFiles();
    // Also here, so that a window that reads each new save of the logbook
    // does not keep the removed older ones on the disk.
    ForgetRemovedFiles(files);
    const bool known = std::any_of(files.begin(), files.end(), [&](const InputFile& file) {
        return !file.removed && file.identity == identity && file.path == absolute;
    });
    if (known)
        return;
    int held = -1;
#ifndef _WIN32
    if (openDescriptor >= 0)
        held = ::fcntl(openDescriptor, F_DUPFD_CLOEXEC, 0);
#endif
    files.push_back({std::move(absolute), identity, held});
}

bool IsInputFile(FileIdentity identity) {
    std::vector<InputFile> files;
    {
        const std::lock_guard lock(inputMutex);
        ForgetRemovedFiles(InputFiles());
        files = InputFiles();
    }
    for (const InputFile& file : files)
        if (!file.removed && SameFile(file.identity, identity))
            return true;
    // Looked up afresh every time: the logbook's path may name another file
    // since it was read.
    for (const InputFile& file : files) {
        const std::optional<FileIdentity> now = IdentityAtPath(file.path);
        if (now && SameFile(*now, identity))
            return true;
    }
    return false;
}

#ifdef _WIN32
namespace {

// What changes as a file is written: two handles that show different ones
// at the same moment are open on different files.
struct FileState {
    std::int64_t creation = 0;
    std::int64_t lastWrite = 0;
    std::int64_t change = 0;
    std::int64_t size = 0;
    bool operator==(const FileState&) const = default;
};

std::optional<FileState> StateOf(HANDLE file) {
    FILE_BASIC_INFO basic{};
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard))
        return std::nullopt;
    return FileState{basic.CreationTime.QuadPart, basic.LastWriteTime.QuadPart,
                     basic.ChangeTime.QuadPart, standard.EndOfFile.QuadPart};
}

std::optional<std::uint64_t> NumberOf(HANDLE file) {
    FILE_ID_INFO id{};
    if (!::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id))
        return std::nullopt;
    std::uint64_t number = 0;
    std::memcpy(&number, id.FileId.Identifier, sizeof number);
    return number;
}

enum class Match { No, Yes, Unsure };

// Whether the file at path is the one open as `open`, known only by its
// number: the file's times and size are read between two equal readings of
// the open file's, so that a write between them cannot tell them apart.
Match FileAtPathIs(HANDLE open, std::uint64_t number, const std::filesystem::path& path) {
    const HANDLE named =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return NothingAtPath(path) ? Match::No : Match::Unsure;
    Match match = Match::Unsure;
    const std::optional<std::uint64_t> namedNumber = NumberOf(named);
    if (namedNumber && *namedNumber != number) {
        match = Match::No;
    } else if (namedNumber) {
        for (int attempt = 0; attempt < 5 && match == Match::Unsure; ++attempt) {
            const std::optional<FileState> before = StateOf(open);
            const std::optional<FileState> at = StateOf(named);
            const std::optional<FileState> after = StateOf(open);
            if (!before || !at || !after)
                break;
            if (*before == *after)
                match = *at == *before ? Match::Yes : Match::No;
        }
    }
    ::CloseHandle(named);
    return match;
}

} // namespace

bool IsInputFileHandle(void* handle) {
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info))
        return IsInputFile({info.dwVolumeSerialNumber,
                            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow});
    const std::optional<std::uint64_t> number = NumberOf(handle);
    return number && IsInputFileNumbered(handle, *number);
}

bool IsInputFileNumbered(void* handle, std::uint64_t number) {
    std::vector<InputFile> files;
    {
        const std::lock_guard lock(inputMutex);
        ForgetRemovedFiles(InputFiles());
        files = InputFiles();
    }
    for (const InputFile& file : files) {
        const bool readFile = !file.removed && file.identity.file == number;
        switch (FileAtPathIs(handle, number, file.path)) {
        case Match::Yes:
        case Match::Unsure: // a doubt refuses
            return true;
        case Match::No:
            // The file read, if it has the handle's number, may be the
            // handle's under another name once its path shows another file.
            if (readFile && IdentityAtPath(file.path) != file.identity)
                return true;
            break;
        }
    }
    return false;
}

std::optional<FileIdentity> IdentityAtPath(const std::filesystem::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}
#else
std::optional<FileIdentity> IdentityAtPath(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}
#endif

} // namespace quill
