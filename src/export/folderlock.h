#pragma once

#include <chrono>
#include <filesystem>

namespace quill {

// Keeps two exports of all lists into one folder from interleaving: the
// folder itself is locked (flock on the folder, no lock file, so nothing is
// left behind even after SIGKILL; on Windows a named mutex made from the
// folder's path). Released when the lock ends.
class FolderLock {
public:
    enum class Outcome {
        Locked,
        Busy,     // another export held it for the whole wait
        NoFolder, // it cannot be opened: the exports then fail on their own
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome Lock(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    static constexpr std::chrono::milliseconds kExportWait{10000};

private:
#ifdef _WIN32
    void* m_mutex = nullptr;
#else
    int m_fd = -1;
#endif
};

} // namespace quill
