#include "messagepath.h"

#include "pathtext.h"

namespace quill {

std::string WithOctalControls(std::string_view path) {
    std::string shown;
    shown.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        shown += '\\';
        shown += static_cast<char>('0' + ((byte >> 6) & 7));
        shown += static_cast<char>('0' + ((byte >> 3) & 7));
        shown += static_cast<char>('0' + (byte & 7));
    }
    return shown;
}

std::string MessagePath(const std::filesystem::path& path) {
    return WithOctalControls(PathToUtf8(path));
}

} // namespace quill
