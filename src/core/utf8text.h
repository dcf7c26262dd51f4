#pragma once

#include "textencoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// The length of the UTF-8 sequence at text[at] with its code in code, 0 when
// it is not one (overlong forms, surrogates and values beyond U+10FFFF
// included). at < text.size().
std::size_t Utf8Length(std::string_view text, std::size_t at, char32_t& code);

// Whether every byte is ASCII: such text reads the same in either encoding.
bool IsAscii(std::string_view text);

// text as UTF-8: its valid sequences as they are, every other byte read as
// Windows-1252, as a UTF-8 text file written with an older tool reads.
void AppendLenientUtf8(std::string& out, std::string_view text);

// The characters of UTF-8 text, each byte of an invalid sequence one.
std::size_t Utf8CharacterCount(std::string_view utf8);

// UTF-8 in Windows-1252, '?' for a character the code page cannot hold.
void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8);

// The same written at `at`, which has room for utf8.size() bytes (never more
// are written); returns the end of what it wrote.
char* WriteUtf8AsWindows1252(char* at, std::string_view utf8);

// A cell or flight text in the encoding asked for.
void AppendAsUtf8(std::string& out, std::string_view text, TextEncoding encoding);
void AppendAsWindows1252(std::string& out, std::string_view text, TextEncoding encoding);

} // namespace quill
