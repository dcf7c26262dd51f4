#pragma once

#include <filesystem>

namespace quill {

// The temporary files of exports under way, removed when the process is
// ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT (then ended by that signal as
// usual) or by std::terminate. The removal is async-signal-safe: the names
// wait in fixed slots, and the handler only unlinks them.

// A slot for the file, -1 when all are taken (the file is then not removed
// on a signal, as any file is not on SIGKILL).
int RememberTemporaryFile(const std::filesystem::path& path);
void ForgetTemporaryFile(int slot);

// Once per process, and only for signals the caller left at their default
// action: installs the removal, and ignores SIGXFSZ so that a file size limit
// is an ordinary write error (EFBIG) instead of the end of the process.
void InstallTemporaryFileCleanup();

} // namespace quill
