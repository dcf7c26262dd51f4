// The Windows side of AtomicFile. Links are followed by the system itself;
// the POSIX rules on links in sticky folders and on signals have no
// counterpart here.
#include "nativefile.h"

#include "windowsfile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>

namespace quill::native {

namespace {

std::string Reason(DWORD code) {
    return WindowsErrorText(code);
}

// Paths of MAX_PATH characters or more reach the system whole with the
// \\?\ prefix.
std::wstring LongPath(const std::filesystem::path& path) {
    std::wstring text = std::filesystem::absolute(path).native();
    if (text.size() < MAX_PATH || text.starts_with(L"\\\\?\\"))
        return text;
    if (text.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
            static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                      info.ftLastWriteTime.dwLowDateTime)};
}

} // namespace

Handle NoHandle() {
    return INVALID_HANDLE_VALUE;
}

std::string FindTarget(const std::filesystem::path& named, std::filesystem::path& target,
                       ExistingFile& existing) {
    existing = {};
    target = named;
    const std::wstring path = LongPath(named);
    HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return {};
        return Reason(code);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    const DWORD type = ::GetFileType(file);
    wchar_t finalPath[32768];
    const DWORD finalLength =
        ::GetFinalPathNameByHandleW(file, finalPath, 32768, FILE_NAME_NORMALIZED);
    ::CloseHandle(file);
    if (!known)
        return Reason(::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return "Is a directory";
    if (type != FILE_TYPE_DISK)
        return "Not a regular file";
    // A link keeps its place: the file it names is replaced.
    const DWORD ownAttributes = ::GetFileAttributesW(path.c_str());
    if (ownAttributes != INVALID_FILE_ATTRIBUTES &&
        (ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && finalLength > 0 && finalLength < 32768)
        target = std::filesystem::path(std::wstring(finalPath, finalLength));
    existing.exists = true;
    existing.identity = IdentityOf(info);
    if (IsInputFile(existing.identity))
        return kIsInputFile;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Reason(ERROR_ACCESS_DENIED);
    return {};
}

// The rename replaces the name itself, never a file a link there names.
std::string RefuseInputFile(const std::filesystem::path& target) {
    HANDLE file = ::CreateFileW(
        LongPath(target).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (known && IsInputFile(IdentityOf(info)))
        return kIsInputFile;
    return {};
}

// CREATE_NEW never opens a file or link that exists.
Handle CreatePrivate(const std::filesystem::path& path, bool& alreadyExists, std::string& reason) {
    HANDLE file = ::CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD code = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    alreadyExists = code != 0 && IsFileExistsError(code);
    if (code != 0)
        reason = Reason(code);
    return file;
}

std::string WriteAll(Handle file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr))
            return Reason(::GetLastError());
        if (written == 0)
            return Reason(ERROR_WRITE_FAULT);
        bytes.remove_prefix(written);
    }
    return {};
}

void StartWriteback(Handle, std::uint64_t, std::uint64_t) {}

// A new file takes the folder's inherited permissions, as any new file does.
std::string Finish(Handle file, const ExistingFile& existing) {
    if (existing.exists && !::FlushFileBuffers(file))
        return Reason(::GetLastError());
    return {};
}

std::string Close(Handle file) {
    if (!::CloseHandle(file))
        return Reason(::GetLastError());
    return {};
}

std::string Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    unsigned long error = 0;
    if (!ReplaceWithFile(LongPath(from), LongPath(to), &error))
        return Reason(error);
    return {};
}

void Remove(const std::filesystem::path& path) {
    ::DeleteFileW(LongPath(path).c_str());
}

std::size_t MaxNameLength() {
    return 255;
}

} // namespace quill::native
