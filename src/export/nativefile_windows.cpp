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

// The 64-bit index is built from two 32-bit halves: high 1 and low 2 give 0x100000002. Paired with
// the volume serial, it is what IsInputFile compares against.
FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The file goes when its last handle closes, or no longer does.
bool MarkForDeletion(HANDLE file, bool remove) {
    // With remove false this clears a mark set earlier, which is how Keep saves a finished file.
    // Returns false when the file system refuses the disposition.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition);
}

} // namespace

// On this side a Folder holds only a path, so a move has no handle to close.
Folder::Folder(Folder&& other) noexcept : path(std::move(other.path)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    path = std::move(other.path);
    return *this;
}

Folder::~Folder() = default;

Handle NoHandle() {
    return INVALID_HANDLE_VALUE;
}

namespace {

Result FindTargetPath(const std::filesystem::path& named, std::filesystem::path& target,
                      ExistingFile& existing) {
    // The handle opened here has no access rights and follows links; it is used only to read
    // attributes, type and final path, and is closed before any check. Only ERROR_FILE_NOT_FOUND
    // counts as a new file, leaving target as named and existing empty; any other open error
    // fails.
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
        return Failed(named, Reason(code));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    const DWORD type = ::GetFileType(file);
    wchar_t finalPath[32768];
    // A result of 0 (failure) or of 32768 or more (buffer too small) leaves target as named.
    const DWORD finalLength =
        ::GetFinalPathNameByHandleW(file, finalPath, 32768, FILE_NAME_NORMALIZED);
    ::CloseHandle(file);
    if (!known)
        return Failed(named, Reason(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Failed(named, "Is a directory");
    if (type != FILE_TYPE_DISK)
        return Failed(named, "Not a regular file");
    // A link keeps its place: the file it names is replaced.
    const DWORD ownAttributes = ::GetFileAttributesW(path.c_str());
    // Only when the name itself is a reparse point does target become the final path; a plain file
    // keeps the name as given.
    if (ownAttributes != INVALID_FILE_ATTRIBUTES &&
        (ownAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && finalLength > 0 && finalLength < 32768)
        target = std::filesystem::path(std::wstring(finalPath, finalLength));
    existing.exists = true;
    existing.identity = IdentityOf(info);
    if (IsInputFile(existing.identity))
        return Failed(named, kIsInputFile);
    // A read-only file is refused before any temporary file is made beside it.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Failed(named, kReadOnlyFile);
    return {};
}

} // namespace

Result FindTarget(const std::filesystem::path& named, Folder& folder, std::filesystem::path& name,
                  ExistingFile& existing) {
    std::filesystem::path target;
    Result found = FindTargetPath(named, target, existing);
    // Folder and name are set from target even when found has failed. For a new file target is
    // named, so "out\list.csv" gives folder "out" and name "list.csv"; a bare "list.csv" gives an
    // empty folder path.
    folder.path = target.parent_path();
    name = target.filename();
    return found;
}

Result OpenFolder(const std::filesystem::path& named, Folder& folder) {
    std::error_code error;
    // The error code is discarded: any failure, including a path that is not a folder, is reported
    // as path not found.
    if (!std::filesystem::is_directory(named, error))
        return Failed(named, Reason(ERROR_PATH_NOT_FOUND));
    folder.path = named;
    return {};
}

// The rename replaces the name itself, never a file a link there names.
Result RefuseInputFile(const Folder& folder, const std::filesystem::path& name) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, matching what the
    // rename replaces. A name that cannot be opened is treated as no input file.
    HANDLE file = ::CreateFileW(LongPath(folder.path / name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (known && IsInputFile(IdentityOf(info)))
        return Failed(name, kIsInputFile);
    return {};
}

// CREATE_NEW never opens a file or link that exists. FILE_SHARE_DELETE lets
// the console handler remove the file while it is being written, and
// Replace rename it while it is open. A file system that refuses the mark
// leaves the file to the console handler, as a signal's removal on POSIX.
Handle CreatePrivate(const Folder& folder, const std::filesystem::path& name, bool& alreadyExists,
                     Result& result) {
    // DELETE access is what lets MarkForDeletion set the disposition on this handle; other writers
    // are shut out while deleters are not. The result of the mark is not checked.
    HANDLE file = ::CreateFileW(LongPath(folder.path / name).c_str(), GENERIC_WRITE | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // A code of 0 stands only for success, so it also decides alreadyExists and whether the mark
    // is set.
    const DWORD code = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    alreadyExists = code != 0 && IsFileExistsError(code);
    if (code != 0)
        result = Failed(name, Reason(code));
    else
        MarkForDeletion(file, true);
    return file;
}

// Must run before Close, or the delete-on-close mark set at creation removes the finished file.
Result Keep(Handle file) {
    if (!MarkForDeletion(file, false))
        return Failed({}, Reason(::GetLastError()));
    return {};
}

Result WriteAll(Handle file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so writes go in pieces of at most 1 GiB: 3 GiB takes
        // three calls. A write of zero bytes fails instead of looping forever.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr))
            return Failed({}, Reason(::GetLastError()));
        if (written == 0)
            return Failed({}, Reason(ERROR_WRITE_FAULT));
        bytes.remove_prefix(written);
    }
    return {};
}

void StartWriteback(Handle, std::uint64_t, std::uint64_t) {}

// A new file takes the folder's inherited permissions, as any new file does.
Result Finish(Handle file, const ExistingFile&, bool sync) {
    // The existing file's attributes are not carried over, and data is flushed only when sync is
    // asked for.
    if (sync && !::FlushFileBuffers(file))
        return Failed({}, Reason(::GetLastError()));
    return {};
}

Result Close(Handle file) {
    if (!::CloseHandle(file))
        return Failed({}, Reason(::GetLastError()));
    return {};
}

Result Replace(const Folder& folder, const std::filesystem::path& from,
               const std::filesystem::path& to) {
    return RenameFile(LongPath(folder.path / from), LongPath(folder.path / to), true);
}

void Remove(const Folder& folder, const std::filesystem::path& name) {
    ::DeleteFileW(LongPath(folder.path / name).c_str());
}

Result KeepAside(const Folder& folder, const std::filesystem::path& name,
                 const std::filesystem::path& aside, bool& kept) {
    const std::wstring path = LongPath(folder.path / name);
    kept = false;
    // Only a name known to be missing returns success with kept false; any other attribute failure
    // still tries the rename and returns its error.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
        ::GetLastError() == ERROR_FILE_NOT_FOUND)
        return {};
    Result moved = RenameFile(path, LongPath(folder.path / aside), false);
    kept = moved.Ok();
    return moved;
}

Handle HoldAside(const Folder& folder, const std::filesystem::path& aside) {
    // The aside file is opened as a link, not its target, and marked so that it goes when this
    // handle closes. An invalid handle comes back when it cannot be opened or marked.
    HANDLE held = ::CreateFileW(LongPath(folder.path / aside).c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held != INVALID_HANDLE_VALUE && !MarkForDeletion(held, true)) {
        ::CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
    }
    return held;
}

Result PutBack(const Folder& folder, Handle held, const std::filesystem::path& aside,
               const std::filesystem::path& name) {
    // The mark is cleared before the rename; otherwise the file put back would be deleted when the
    // handle closes. If Keep fails, no rename is tried.
    Result back;
    if (held != INVALID_HANDLE_VALUE)
        back = Keep(held);
    if (back)
        back = Replace(folder, aside, name);
    if (held != INVALID_HANDLE_VALUE) {
        // Marked again if it could not go back: it goes as it would have.
        if (!back)
            MarkForDeletion(held, true);
        ::CloseHandle(held);
    }
    return back;
}

// Closing the marked handle may already delete the file; Remove by name also covers the case where
// no handle was held.
void DropAside(const Folder& folder, Handle held, const std::filesystem::path& aside) {
    if (held != INVALID_HANDLE_VALUE)
        ::CloseHandle(held);
    Remove(folder, aside);
}

std::size_t MaxNameLength() {
    return 255;
}

} // namespace quill::native
