#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// A file that replaces its target only when it was written whole: the text
// goes to a temporary file in the target's folder, which Commit closes and
// renames over the target. Whatever fails, the temporary file is removed and
// the target keeps its older content. A target that exists but is not a
// regular file (folder, device, FIFO) is refused; a link to a file is kept
// and the file it names replaced.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    bool Open(const std::filesystem::path& target);
    bool Write(std::string_view bytes);
    bool Commit();

    // What failed, with the path it concerns.
    const std::string& Error() const { return error_; }

private:
    void Fail(const std::filesystem::path& path, int errorNumber);
    void Fail(const std::filesystem::path& path, const std::string& reason);
    void Discard();
    void StartWriteback();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* stream_ = nullptr;
    bool replacing_ = false;
    std::uint64_t written_ = 0;
    std::uint64_t writtenBack_ = 0;
    std::string error_;
};

} // namespace quill
