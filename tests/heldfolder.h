#pragma once

// Another export into a folder, as far as the folder's lock is concerned: the
// lock is held from construction until Release(), or until a thread of its
// own lets go after a delay (ReleaseAfter).
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class HeldFolder {
public:
    explicit HeldFolder(const std::filesystem::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
    }
    ~HeldFolder() { Release(); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool Locked() const { return m_locked; }

    void ReleaseAfter(std::chrono::milliseconds delay) {
        m_releaser = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Close();
        });
    }

    // Lets go now, or waits for the thread that lets go.
    void Release() {
        if (m_releaser.joinable())
            m_releaser.join();
        else
            Close();
    }

private:
    void Close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    bool m_locked = false;
    std::thread m_releaser;
};
