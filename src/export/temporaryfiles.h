#pragma once

#include "nativefile.h"

#include <filesystem>

namespace quill {

// The temporary files of exports under way, removed when the process is
// ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT (then ended by that signal as
// usual), on Windows by Ctrl+C, Ctrl+Break or the console closing, or by
// std::terminate. The removal is async-signal-safe: the names wait in fixed
// slots, and the handler only unlinks them (on POSIX systems by the
// descriptor of their folder, so that no path is too long for it).

// A slot for the file name in folder, which stays open until the slot is
// forgotten; -1 when all are taken (the file is then not removed on a
// signal, as any file is not on SIGKILL).
int RememberTemporaryFile(const native::Folder& folder, const std::filesystem::path& name);
void ForgetTemporaryFile(int slot);

// Once per process, and only for signals the caller left at their default
// action: installs the removal (on Windows a console control handler), and ignores SIGXFSZ so that
// a file size limit is an ordinary write error (EFBIG) instead of the end of the process.
void InstallTemporaryFileCleanup();

} // namespace quill
