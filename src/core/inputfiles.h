#pragma once

#include <cstdint>

namespace quill {

// A file as the system knows it, whatever name or link leads to it: the
// device and inode on POSIX, the volume serial number and file index on
// Windows. With its last change of content, so that a file made later under
// a number the system gave again to another file is not taken for it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::int64_t modified = 0; // in the system's own units
    bool operator==(const FileIdentity&) const = default;
};

// The files this process has opened to read (the logbook). No export is ever
// written to one of them, under any name.
void RememberInputFile(FileIdentity identity);
bool IsInputFile(FileIdentity identity);

} // namespace quill
