#pragma once

#include "core/result.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace quill {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileToRead = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file to read, leaving others free to read and write it
// (Little Navmap may be writing it). A directory or a named pipe fails
// without being opened, so that no reader waits on a pipe no one writes.
Result OpenFileToRead(const std::filesystem::path& path, FileToRead& file);

} // namespace quill
