#include "folderlock.h"

#include "nativefile.h"

#include <thread>

#ifdef _WIN32
#include <algorithm>
#include <cwctype>
#include <string>

#include <windows.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace quill {

#ifdef _WIN32

// One name per folder, whatever case or form its path was given in.
Result FolderLock::Lock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    std::wstring name = std::filesystem::weakly_canonical(folder, error).native();
    if (error)
        name = std::filesystem::absolute(folder).native();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](wchar_t c) { return c == L'\\' ? L'/' : std::towlower(c); });
    name = L"Local\\quillmere-export-" + name;
    m_mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (!m_mutex)
        return {};
    const DWORD waited = ::WaitForSingleObject(m_mutex, static_cast<DWORD>(wait.count()));
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return {};
    ::CloseHandle(m_mutex);
    m_mutex = nullptr;
    return Failed(folder, kFolderBusy);
}

FolderLock::~FolderLock() {
    if (m_mutex) {
        ::ReleaseMutex(m_mutex);
        ::CloseHandle(m_mutex);
    }
}

#else

Result FolderLock::Lock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    // Reached as the exports reach it: not through another user's link in a
    // sticky folder.
    native::Folder found;
    if (!native::OpenFolder(folder, found))
        return {};
    m_fd = ::openat(found.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return {};
    // Polled rather than waited on with a timer signal, which would meet the
    // caller's own signal handling.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return {};
        if (errno != EWOULDBLOCK && errno != EINTR)
            break; // a file system without locks: nothing to keep apart
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            m_fd = -1;
            return Failed(folder, kFolderBusy);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

#endif

} // namespace quill
