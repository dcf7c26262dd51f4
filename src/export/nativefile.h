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
// holds.
Handle CreatePrivate(const Folder& folder, const std::filesystem::path& name, bool& alreadyExists,
                     Result& result);

Result WriteAll(Handle handle, std::string_view bytes);

// Starts writing the file's data to disk from offset on; only a hint.
void StartWriteback(Handle handle, std::uint64_t offset, std::uint64_t length);

// Before the rename: the final permissions (and owner) on the open handle,
// the replaced file's or those of a new file, and when existing is there,
// the data on disk, so that a power cut leaves the older file or the new one.
Result Finish(Handle handle, const ExistingFile& existing);

Result Close(Handle handle);
Result Replace(const Folder& folder, const std::filesystem::path& from,
               const std::filesystem::path& to);
void Remove(const Folder& folder, const std::filesystem::path& name);

// The longest file name in a folder, in the units the system counts.
std::size_t MaxNameLength();

} // namespace quill::native
