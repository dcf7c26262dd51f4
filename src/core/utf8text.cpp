/*
 * Converts text between UTF-8 and Windows-1252. Utf8Length decodes and checks one sequence, and
 * the lenient append, the character count and the Windows-1252 writer all walk text with it. Each
 * of them takes a byte that starts no valid sequence as one character and moves on one byte. The
 * As helpers convert only when the text's encoding differs from the one asked for.
 */
#include "utf8text.h"

#include "windows1252.h"

#include <cstdint>
#include <cstring>

namespace quill {

namespace {

// The byte for a character of 0x80-0x9F in the code page, or 0.
char HighWindows1252Byte(char32_t code) {
    // Only 0x80-0x9F are searched, because WriteUtf8AsWindows1252 writes 0xA0-0xFF as the byte
    // equal to the code point.
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        if (Windows1252ToUnicode(static_cast<unsigned char>(byte)) == code)
            return static_cast<char>(byte);
    }
    // 0 means the code page has no byte for it, and the caller then writes '?'.
    return 0;
}

} // namespace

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
        // For example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9; the minimum of 0x80
        // rejects the overlong C0 80, which gives 0.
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
    // A sequence cut off by the end of text is invalid, so no byte past the end is read.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // F4 90 80 80 decodes to 0x110000 and is rejected here, as are ED A0 80 (0xD800) and the other
    // surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    // Checks eight bytes at a time, and memcpy reads them at any alignment.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

void AppendLenientUtf8(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        if (const std::size_t length = Utf8Length(text, at, code); length != 0) {
            out.append(text, at, length);
            at += length;
        } else {
            // Only the lead byte of a bad sequence is taken as Windows-1252; the bytes after it
            // are tried again as the start of a sequence.
            AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(text[at])));
            ++at;
        }
    }
}

std::size_t Utf8CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(utf8, at, code);
        at += length == 0 ? 1 : length;
    }
    return count;
}

char* WriteUtf8AsWindows1252(char* out, std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(utf8, at, code);
        at += length == 0 ? 1 : length;
        // Each character consumes at least one byte and writes exactly one, so the output is never
        // longer than utf8.
        if (length == 1)
            *out++ = static_cast<char>(code);
        else if (length != 0 && code >= 0xA0 && code <= 0xFF)
            *out++ = static_cast<char>(code);
        else if (const char byte = length == 0 ? 0 : HighWindows1252Byte(code); byte != 0)
            *out++ = byte;
        else
            *out++ = '?';
    }
    return out;
}

void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8) {
    const std::size_t before = out.size();
    // Sized for the worst case, then cut back to the end that the writer returns.
    out.resize(before + utf8.size());
    out.resize(
        static_cast<std::size_t>(WriteUtf8AsWindows1252(out.data() + before, utf8) - out.data()));
}

void AppendAsUtf8(std::string& out, std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        out += text;
    else
        AppendWindows1252AsUtf8(out, text);
}

void AppendAsWindows1252(std::string& out, std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        out += text;
    else
        AppendUtf8AsWindows1252(out, text);
}

} // namespace quill
