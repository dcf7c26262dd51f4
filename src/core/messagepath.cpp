#include "messagepath.h"

#include "pathtext.h"

namespace quill {

namespace {

void AddOctal(std::string& shown, unsigned char byte) {
    shown += '\\';
    shown += static_cast<char>('0' + ((byte >> 6) & 7));
    shown += static_cast<char>('0' + ((byte >> 3) & 7));
    shown += static_cast<char>('0' + (byte & 7));
}

} // namespace

std::string WithOctalControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            AddOctal(shown, byte);
            continue;
        }
        // U+0080 to U+009F: C2 80 to C2 9F.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            AddOctal(shown, byte);
            AddOctal(shown, next);
            ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

std::string MessagePath(const std::filesystem::path& path) {
    return WithOctalControls(PathToUtf8(path));
}

} // namespace quill
