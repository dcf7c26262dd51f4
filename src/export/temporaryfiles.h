#pragma once

#include "nativefile.h"

#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#endif

namespace quill {

// The temporary files of exports under way, removed when the process is
// ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT (then ended by that signal as
// usual), on Windows by Ctrl+C, Ctrl+Break or the console closing, or by
// std::terminate. The removal is async-signal-safe: the names wait in fixed
// slots, and the handler only unlinks them (on POSIX systems by the
// descriptor of their folder, so that no path is too long for it). On
// Windows a temporary file is also marked for deletion from its first
// instant (see native::CreatePrivate), which TerminateProcess cannot skip.

// A slot for the file name in folder, which stays open until the slot is
// forgotten; -1 when all are taken (the file is then not removed on a
// signal, as any file is not on SIGKILL).
int RememberTemporaryFile(const native::Folder& folder, const std::filesystem::path& name);
void ForgetTemporaryFile(int slot);

// Once per process, and only for signals the caller left at their default
// action: installs the removal (on Windows a console control handler), and ignores SIGXFSZ so that
// a file size limit is an ordinary write error (EFBIG) instead of the end of the process.
void InstallTemporaryFileCleanup();

// While one lives, a signal or console event that ends the process waits
// for it to go: what it makes or puts in place (a temporary file and its
// slot, the four files of an export of all lists) is then whole when the
// removal looks. On POSIX systems the ending signals are blocked in this
// thread, and the handler on another thread waits; on Windows the console
// handler's thread waits. Keep it short: it holds the end of the process.
class EndingDeferred {
public:
    EndingDeferred();
    ~EndingDeferred();
    EndingDeferred(const EndingDeferred&) = delete;
    EndingDeferred& operator=(const EndingDeferred&) = delete;

private:
#ifndef _WIN32
    sigset_t m_previous;
#endif
};

} // namespace quill
