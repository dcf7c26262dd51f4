/*
 * Mounts a 64 KiB tmpfs at the given folder for the object's lifetime, so a test can fill a real
 * file system and, after RemountReadOnly, write to a read-only one. Mounting needs privileges;
 * when it fails, Mounted is false and Why holds the strerror text, so the caller can skip. The
 * destructor detaches the mount lazily.
 */
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/mount.h>

// A small tmpfs of its own, for a real full or read-only file system.
class SmallTmpfs {
public:
    explicit SmallTmpfs(const std::filesystem::path& where) : m_where(where) {
        std::filesystem::create_directories(where);
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=64k") == 0)
            m_mounted = true;
        else
            m_why = std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    // The remount repeats size=64k alongside the read-only flag, and a failure records its reason
    // in Why.
    bool RemountReadOnly() {
        if (::mount("tmpfs", m_where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0)
            return true;
        m_why = std::strerror(errno);
        return false;
    }

private:
    std::filesystem::path m_where;
    bool m_mounted = false;
    std::string m_why;
};
