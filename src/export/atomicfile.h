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
// Files that replace their targets together (the export of all lists) are
// each made Ready, then each Placed with the older file kept aside, then
// each either Kept or Put back: Ready, Place, then Keep or PutBack.
//
// A link as the target stays a link, and the file it names (also one that
// does not exist yet) is replaced; see native::FindTarget for the links that
// are not followed. A target that is not a regular file (folder, device,
// FIFO), a file this process reads (the logbook) or a file no one may write
// is refused: when it is opened, and the logbook again just before the
// rename, in case it has become one since. The folder is held from Open on:
// the temporary file is made, put in place and removed there, also when its
// path is longer than the system takes.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // A file placed and neither kept nor put back is put back.
    ~AtomicFile();

    // Each fails with the target's path and the first thing that failed;
    // after a failure the file is discarded and every later call fails alike.
    Result Open(const std::filesystem::path& target);
    Result Write(std::string_view bytes);
    // Ready and Place in one, without keeping the older file.
    Result Commit();

    // Written whole, given its permissions and on disk, not yet in place.
    Result Ready();
    // In the target's place, the older file kept aside. Call it with the
    // process's end deferred (EndingDeferred), from Place to Keep or
    // PutBack, so that a signal finds the targets as they were or as they
    // are to be.
    Result Place();
    // After Place: the older file let go.
    void Keep();
    // After Place: the older file back in place, or with none the target
    // removed again. A failure names the target; its older file is then
    // still beside it under a temporary name.
    Result PutBack();

    // The temporary file's name beside target: its name, cut when needed to
    // leave room for the suffix, then ".partial." and eight hex digits.
    static std::filesystem::path TemporaryBeside(const std::filesystem::path& target,
                                                 unsigned number);

private:
    // The first failure, told about the path the caller named, whatever
    // name the step failed on (the temporary file, the folder reached).
    Result Fail(const Result& failed);
    void Discard();
    Result Prepare(bool sync);
    Result PlaceKeepingOlder(bool keepOlder);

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
    bool m_ready = false;
    // From Place to Keep or PutBack: the new file is in, the older one (if
    // any) under m_asideName.
    bool m_placed = false;
    std::filesystem::path m_asideName;
    native::Handle m_asideHandle = native::NoHandle();
    Result m_result;
};

} // namespace quill
