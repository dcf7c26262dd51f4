#pragma once

#include "core/result.h"

#include <chrono>
#include <filesystem>

namespace quill {

// The reason the lock gives up.
inline constexpr char kFolderBusy[] = "busy, another export into this folder is under way";

// Keeps two exports of all lists into one folder from interleaving: the
// folder itself is locked (flock on the folder, no lock file, so nothing is
// left behind even after SIGKILL; on Windows a named mutex made from the
// folder's path). Released when the lock ends.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Fails only when another export held the folder for the whole wait
    // (kFolderBusy). A folder that cannot be opened is not locked, and not a
    // failure here: the exports into it then fail on their own.
    Result Lock(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    static constexpr std::chrono::milliseconds kExportWait{10000};

private:
#ifdef _WIN32
    void* m_mutex = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace quill
