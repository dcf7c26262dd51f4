#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/mount.h>

// A small tmpfs of its own, for a real full or read-only file system.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::filesystem::path& where) : where_(where) {
        std::filesystem::create_directories(where);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    bool RemountReadOnly() {
        if (::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0)
            return true;
        why_ = std::strerror(errno);
        return false;
    }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
    std::string why_;
};
