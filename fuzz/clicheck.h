#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quill::hostile {

// A folder of its own that the command-line tool runs in, holding the files
// its arguments may name: a small logbook, damaged and empty ones, a folder
// and a FIFO named like logbooks, an output folder, a folder where an export
// file would go, and a plain file to use as a folder.
class CliSandbox {
public:
    CliSandbox();
    ~CliSandbox();
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    // Removes whatever a run left and lays the files out anew, so every run
    // starts from the same folder.
    void Reset() const;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The argument vector that bytes stand for: one argument per line. Paths are
// kept inside the sandbox: leading slashes (also after '=') and ".." are
// taken out, so no run can name a file outside it.
std::vector<std::string> SandboxedArguments(std::span<const unsigned char> bytes);

// Runs quillmere-cli's RunCli on those arguments inside the sandbox (reset
// first) and returns the first broken invariant, or an empty text: it must
// neither crash nor throw, exits 0, 1 or 2, explains 1 and 2 on stderr, and
// leaves no temporary file behind.
std::string CheckCliArguments(std::span<const unsigned char> bytes, const CliSandbox& sandbox);

} // namespace quill::hostile
