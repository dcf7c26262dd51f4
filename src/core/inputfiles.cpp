#include "inputfiles.h"

#include <algorithm>
#include <mutex>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace quill {

namespace {

struct InputFile {
    std::filesystem::path path;
    FileIdentity identity;
};

std::mutex inputMutex;
std::vector<InputFile>& InputFiles() {
    static std::vector<InputFile> files;
    return files;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.file == b.file &&
           (a.device == b.device || a.device == kUnknownDevice || b.device == kUnknownDevice);
}

} // namespace

void RememberInputFile(const std::filesystem::path& path, FileIdentity identity) {
    // Absolute, so that a later change of the working folder does not
    // send the fresh look-up elsewhere.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    const std::lock_guard lock(inputMutex);
    std::vector<InputFile>& files = InputFiles();
    const bool known = std::any_of(files.begin(), files.end(), [&](const InputFile& file) {
        return file.identity == identity && file.path == absolute;
    });
    if (!known)
        files.push_back({std::move(absolute), identity});
}

bool IsInputFile(FileIdentity identity) {
    std::vector<InputFile> files;
    {
        const std::lock_guard lock(inputMutex);
        files = InputFiles();
    }
    for (const InputFile& file : files)
        if (SameFile(file.identity, identity))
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
