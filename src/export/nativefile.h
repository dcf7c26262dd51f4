#pragma once

// The system calls behind AtomicFile, one function per step, so that each
// system has its own file beside the other: nativefile_posix.cpp and
// nativefile_windows.cpp. Each fails with the reason as the message shows
// it ("No space left on device") and the path it was given; a call on an
// open handle gives no path, the caller knowing the file it opened.

#include "core/inputfiles.h"
#include "core/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill::native {

#ifdef _WIN32
using Handle = void*;
#else
using Handle = int;
#endif
Handle NoHandle();

// The folder a target lies in, held from the moment the target is found. On
// POSIX systems a descriptor, so that the temporary file is made, renamed
// and removed in that very folder, whatever the length of its path and
// whatever a link on the way becomes meanwhile; on Windows its path.
class Folder {
public:
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    ~Folder();

#ifdef _WIN32
    std::filesystem::path path;
#else
    int fd = -1;
#endif
};

// The file an export replaces, as it was found before the export began.
struct ExistingFile {
    bool exists = false;
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    FileIdentity identity;
};

// The reason a target that exists is refused: "Is a directory", "Not a
// regular file", "Is the logbook being read", "the file is read-only".
inline constexpr char kIsInputFile[] = "Is the logbook being read";
// A file no one may write (mode 0444, the read-only attribute) is not
// replaced, whoever exports: root may write it, but its owner made it so.
inline constexpr char kReadOnlyFile[] = "the file is read-only";

// Where a write to named lands, as a shell redirect would follow it: a link
// (also one that names no file yet) leads to the file it names, up to 40
// links on the whole path. A link in a world-writable sticky folder (/tmp)
// that belongs to neither the caller nor the folder's owner is not followed,
// wherever it stands on the path (Permission denied). Fills folder and name
// with the file to replace or create and existing with what is there now.
Result FindTarget(const std::filesystem::path& named, Folder& folder, std::filesystem::path& name,
                  ExistingFile& existing);

// The folder named, reached under the same rules on links.
Result OpenFolder(const std::filesystem::path& named, Folder& folder);

// Just before the rename: fails with kIsInputFile when what name stands for
// now is a file this process reads or the file now at the logbook's path
// (linked or moved there since the export began).
Result RefuseInputFile(const Folder& folder, const std::filesystem::path& name);

// Creates name in folder, new and private (owner read and write only), never
// through a link, open so that it can be removed while it is written.
// alreadyExists tells a name taken from every other failure, which result
// holds. On Windows the file is marked for deletion (FileDispositionInfo)
// the moment it exists, so that it goes when its handle closes, however the
// process ends, TerminateProcess included, until Keep takes the mark back.
// Not FILE_FLAG_DELETE_ON_CLOSE: Windows documents that such a handle's
// deletion cannot be taken back (Wine lets it be, so a test under Wine would
// pass where Windows deletes the exported file); nor FileDispositionInfoEx's
// FILE_DISPOSITION_FLAG_ON_CLOSE, which only NTFS on Windows 10 and later
// takes, and Wine not at all. The plain disposition is what DeleteFile
// itself sets, on every file system that can delete a file, and setting it
// to false takes it back.
Handle CreatePrivate(const Folder& folder, const std::filesystem::path& name, bool& alreadyExists,
                     Result& result);

// Whether a file made by CreatePrivate lives only as long as its handle until
// Keep: on Windows, so it stays open until it is in place; elsewhere it is
// closed once written, and its close's errors (NFS) are the write's.
#ifdef _WIN32
inline constexpr bool kFileGoesWithHandle = true;
#else
inline constexpr bool kFileGoesWithHandle = false;
#endif

// The file of handle stays when its handle is closed; just before it is put
// in place.
Result Keep(Handle handle);

Result WriteAll(Handle handle, std::string_view bytes);

// Starts writing the file's data to disk from offset on; only a hint.
void StartWriteback(Handle handle, std::uint64_t offset, std::uint64_t length);

// Before the rename: the final permissions (and owner) on the open handle,
// the replaced file's or those of a new file, and with sync the data on
// disk, so that a power cut leaves the older file or the new one.
Result Finish(Handle handle, const ExistingFile& existing, bool sync);

Result Close(Handle handle);
Result Replace(const Folder& folder, const std::filesystem::path& from,
               const std::filesystem::path& to);
void Remove(const Folder& folder, const std::filesystem::path& name);

// The older file at name kept under aside while a new one takes its place,
// so that it can be put back: on POSIX systems a second link to it, so that
// name never goes missing (renamed where the file system has no links); on
// Windows renamed, which fails as Replace does while another program holds
// it open. kept is false when there is no file at name.
Result KeepAside(const Folder& folder, const std::filesystem::path& name,
                 const std::filesystem::path& aside, bool& kept);
// Once the new file is in: on Windows aside opened and marked for deletion,
// so that it goes when the handle returned closes, however the process ends;
// NoHandle elsewhere.
Handle HoldAside(const Folder& folder, const std::filesystem::path& aside);
// The older file back at name, the new one gone; held is HoldAside's.
Result PutBack(const Folder& folder, Handle held, const std::filesystem::path& aside,
               const std::filesystem::path& name);
// The older file let go once the new one is in for good.
void DropAside(const Folder& folder, Handle held, const std::filesystem::path& aside);

// The longest file name in a folder, in the units the system counts.
std::size_t MaxNameLength();

} // namespace quill::native
