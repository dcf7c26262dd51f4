#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace quill::hostile {

// Runs bytes through everything a logbook goes through: the reader, the four
// tables, the header-click sorting, the delimited export and the terminal
// layout. Returns the first broken invariant, or an empty text when every
// invariant holds. Must never crash, whatever the bytes.
std::string CheckLogbookBytes(std::span<const unsigned char> bytes);

} // namespace quill::hostile
