/*
 * Windows helpers for writing files: long-path prefixing, renames with or without replacement, and
 * short English reasons for error codes. RenameFile reports a failed MoveFileExW through
 * WindowsErrorText. It first probes the named file so that an access-denied caused by another
 * program's handle reads as a sharing violation.
 */
#include "windowsfile.h"

#include <windows.h>

namespace quill {

namespace {

// A replacement refused because another program holds the target open
// without letting it be deleted: Windows says "access denied", which would
// send the user looking at permissions.
bool HeldOpenByAnotherProgram(const std::filesystem::path& path) {
    // Only DELETE access is asked for, with every share mode allowed. If even this open fails with
    // a sharing violation, another handle denies deletion. A file that opens is closed again and
    // was not held.
    const HANDLE probe =
        ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

std::string FromWide(const wchar_t* text, int length) {
    // The first call, with no buffer, returns the byte count needed; zero or less gives an empty
    // string.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace

std::wstring LongPath(const std::filesystem::path& path) {
    // A path too long for the system to make absolute stays as it is, and
    // fails as such where it is used.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    std::wstring text = (error ? path : full).native();
    if (text.size() < MAX_PATH || text.starts_with(L"\\\\?\\"))
        return text;
    // A network path \\server\share becomes \\?\UNC\server\share, the prefix replacing its two
    // leading backslashes.
    if (text.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}

bool IsFileExistsError(unsigned long error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

Result RenameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                  bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(from.c_str(), to.c_str(), flags))
        return {};
    const std::filesystem::path& named = replace ? to : from;
    DWORD error = ::GetLastError();
    // Only an access-denied is probed; every other code is reported unchanged.
    if (error == ERROR_ACCESS_DENIED && HeldOpenByAnotherProgram(named))
        error = ERROR_SHARING_VIOLATION;
    return Failed(named, WindowsErrorText(error));
}

std::string WindowsErrorText(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "The file is open in another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "File exists";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    default:
        break;
    }
    // FormatMessageW allocates the buffer itself, hence the pointer-to-pointer cast and the
    // LocalFree. US English is asked for so the words do not follow the system language.
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? FromWide(text, static_cast<int>(length)) : std::string();
    ::LocalFree(text);
    // Trailing line breaks, spaces and periods are stripped so the reason reads as one clause. If
    // nothing is left, the code is given in decimal.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(error) : message;
}

} // namespace quill
