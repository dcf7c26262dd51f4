#pragma once

#include "core/result.h"
#include "nativefile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// A file that replaces its target only when it was written whole: the text
// goes to a temporary file in the target's folder, created private (owner
// only) and never through a link, which Commit gives its final permissions,
// syncs to disk when it replaces a file, closes and renames over the target.
// Whatever fails (a write, the disk, a signal that ends the process), the
// temporary file is removed and the target keeps its older content.
//
// A link as the target stays a link, and the file it names (also one that
// does not exist yet) is replaced; see native::FindTarget for the links that
// are not followed. A target that is not a regular file (folder, device,
// FIFO) or is a file this process reads (the logbook) is refused: when it is
// opened, and again just before the rename, in case it has become one since.
// The folder is held from Open on: the temporary file is made, put in place
// and removed there, also when its path is longer than the system takes.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Each fails with the target's path and the first thing that failed;
    // after a failure the file is discarded and every later call fails alike.
    Result Open(const std::filesystem::path& target);
    Result Write(std::string_view bytes);
    Result Commit();

    // The temporary file's name beside target: its name, cut when needed to
    // leave room for the suffix, then ".partial." and eight hex digits.
    static std::filesystem::path TemporaryBeside(const std::filesystem::path& target,
                                                 unsigned number);

private:
    // The first failure, told about the path the caller named, whatever
    // name the step failed on (the temporary file, the folder reached).
    Result Fail(const Result& failed);
    void Discard();

    std::filesystem::path m_named;
    // Both in m_folder, held from Open on.
    native::Folder m_folder;
    std::filesystem::path m_targetName;
    std::filesystem::path m_temporaryName;
    native::Handle m_handle = native::NoHandle();
    native::ExistingFile m_existing;
    int m_cleanupSlot = -1;
    std::uint64_t m_written = 0;
    std::uint64_t m_writtenBack = 0;
    Result m_result;
};

} // namespace quill
