#include "htmltext.h"

#include "core/windows1252.h"

namespace quill {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One character of plain text, unless it is one that HTML would read.
bool AppendEscaped(std::string& out, char32_t code) {
    switch (code) {
    case '&':
        out += "&amp;";
        return true;
    case '<':
        out += "&lt;";
        return true;
    case '>':
        out += "&gt;";
        return true;
    case '"':
        out += "&quot;";
        return true;
    case '\'':
        out += "&#39;";
        return true;
    default:
        break;
    }
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
        out += ' ';
        return true;
    }
    return false;
}

// The length of the UTF-8 sequence at text[at], 0 when it is not one
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t Utf8Length(std::string_view text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

void AppendHtmlLogbookText(std::string& out, std::string_view windows1252) {
    for (const char c : windows1252) {
        const auto byte = static_cast<unsigned char>(c);
        if (!AppendEscaped(out, Windows1252ToUnicode(byte)))
            AppendWindows1252AsUtf8(out, std::string_view(&c, 1));
    }
}

void AppendHtmlText(std::string& out, std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(utf8, at, code);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        if (!AppendEscaped(out, code))
            out.append(utf8, at, length);
        at += length;
    }
}

} // namespace quill
