/*
 * Escapes text for HTML one character at a time. AppendEscaped replaces the five markup characters
 * with references and control characters with blanks; every other character is copied through as
 * UTF-8. AppendHtmlLogbookText decodes Windows-1252 bytes one by one, or passes UTF-8 logbooks to
 * AppendHtmlText. AppendHtmlText walks UTF-8 sequences and writes U+FFFD for each byte that starts
 * no valid sequence.
 */
#include "htmltext.h"

#include "core/utf8text.h"
#include "core/windows1252.h"

namespace quill {

namespace {

// The UTF-8 bytes of U+FFFD, written once for each byte that Utf8Length cannot decode.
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
    // C0 controls and DEL through the C1 range become one blank each, so a tab 0x09 or a newline
    // comes out as ' '.
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
        out += ' ';
        return true;
    }
    return false;
}

} // namespace

void AppendHtmlLogbookText(std::string& out, std::string_view windows1252, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        AppendHtmlText(out, windows1252);
        return;
    }
    for (const char c : windows1252) {
        const auto byte = static_cast<unsigned char>(c);
        // Escaping is judged on the decoded character, not the raw byte, while the byte itself is
        // what goes to the UTF-8 conversion.
        if (!AppendEscaped(out, Windows1252ToUnicode(byte)))
            AppendWindows1252AsUtf8(out, std::string_view(&c, 1));
    }
}

void AppendHtmlText(std::string& out, std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(utf8, at, code);
        // A length of 0 means no valid sequence starts here, so only one byte is skipped and
        // decoding resumes at the next byte.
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
