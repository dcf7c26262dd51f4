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
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~HeldFolder() { Release(); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    bool Locked() const { return locked_; }

    void ReleaseAfter(std::chrono::milliseconds delay) {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Close();
        });
    }

    // Lets go now, or waits for the thread that lets go.
    void Release() {
        if (releaser_.joinable())
            releaser_.join();
        else
            Close();
    }

private:
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_;
    bool locked_ = false;
    std::thread releaser_;
};
