/*
 * Turns logbook bytes into the text of a workbook cell, one byte at a time. The three markup
 * characters become entities. Control bytes, and an underscore that would read as an escape,
 * become _xHHHH_ escapes. Bytes from 0x80 up are copied as they are for UTF-8, or mapped through
 * Windows-1252 and written as UTF-8. NeedsSpacePreserved separately tells the caller whether the
 * same bytes need xml:space="preserve".
 */
#include "xmltext.h"

#include "core/windows1252.h"

namespace quill {

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// _xHHHH_ starting at text[at].
bool IsEscapeAt(std::string_view text, std::size_t at) {
    // The size test comes first so that indexing up to at + 6 stays in range; callers pass a
    // position inside text, so the subtraction does not wrap.
    if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

void AppendEscape(std::string& out, unsigned code) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "_x";
    // Writes four hex digits, most significant first: code 0x1F gives _x001F_, and '_' (0x5F)
    // gives _x005F_.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 0xF];
    out += '_';
}

} // namespace

void AppendCellText(std::string& out, std::string_view bytes, TextEncoding encoding) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        switch (byte) {
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '&':
            out += "&amp;";
            continue;
        case '_':
            if (IsEscapeAt(bytes, i))
                AppendEscape(out, '_');
            else
                out += '_';
            continue;
        case '\t':
        case '\n':
            out += static_cast<char>(byte);
            continue;
        default:
            break;
        }
        // Carriage return reaches this point because the switch lets only tab and line feed
        // through, so it is written as _x000D_.
        if (byte < 0x20)
            AppendEscape(out, byte);
        else if (byte < 0x80 || encoding == TextEncoding::Utf8)
            out += static_cast<char>(byte);
        else
            AppendUtf8(out, Windows1252ToUnicode(byte));
    }
}

bool NeedsSpacePreserved(std::string_view bytes) {
    if (bytes.empty())
        return false;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (isSpace(bytes.front()) || isSpace(bytes.back()))
        return true;
    // Inside the text only a tab or line feed calls for the attribute; spaces between words do
    // not, and neither does a carriage return, which AppendCellText writes as _x000D_.
    return bytes.find_first_of("\t\n") != std::string_view::npos;
}

} // namespace quill
