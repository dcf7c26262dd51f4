#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quill {

// A file as the system knows it, whatever name or link leads to it: the
// device and inode on POSIX, the volume serial number and file index on
// Windows. Nothing that changes while the file is written (its time, its
// size) is part of it, so the logbook stays recognised while the simulator
// saves it; a number the system gives again to a later file may at worst
// have that file refused as an output.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The device of a file whose system did not tell it: such a file is held
// to the others by its number alone, which may at worst refuse a file on
// another device.
inline constexpr std::uint64_t kUnknownDevice = ~std::uint64_t{0};

// The files this process has opened to read (the logbook), with the path
// each was opened by. No export is ever written over one of them, under any
// name, nor over whatever file stands at such a path now (a logbook saved
// by moving a new file over the old one). On POSIX systems a copy of the
// reader's descriptor keeps the file's number from going to another file
// while it is remembered; it is forgotten once no name leads to it. On
// Windows it is forgotten once its own path no longer leads to it.
void RememberInputFile(const std::filesystem::path& path, FileIdentity identity,
                       int openDescriptor = -1);
bool IsInputFile(FileIdentity identity);

#ifdef _WIN32
// Whether an open handle (standard output or error) is a file read, or the
// file now at a path one was read by. Wine tells of a handle the shell gave
// it only the file's number, not its volume, and a file on another volume
// may carry the same number: such a handle is the file at a read path only
// if that file also shows the handle's times and size at the same moment.
bool IsInputFileHandle(void* handle);
// The same for a handle of which only the file's number is known.
bool IsInputFileNumbered(void* handle, std::uint64_t number);
#endif

// The file a path names now, links followed; none when nothing is there or
// it cannot be looked at.
std::optional<FileIdentity> IdentityAtPath(const std::filesystem::path& path);

} // namespace quill
