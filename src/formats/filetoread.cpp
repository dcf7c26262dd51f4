/*
 * Checks a path's type before opening it: a directory or other non-regular file fails with a
 * reason. A missing path falls through to the open, whose errno gives the reason.
 */
#include "filetoread.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <share.h>
#endif

namespace quill {

Result OpenFileToRead(const std::filesystem::path& path, FileToRead& file) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status))
        return Failed(path, std::strerror(EISDIR));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Failed(path, "Not a regular file");
#ifdef _WIN32
    // _SH_DENYNO denies other programs no access.
    file.reset(::_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
#else
    file.reset(std::fopen(path.c_str(), "rb"));
#endif
    if (!file)
        return Failed(path, std::strerror(errno));
    return {};
}

} // namespace quill
