#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quill {

namespace detail {

template <std::size_t kPiece> void CopyTwoPieces(char* at, const char* from, std::size_t size) {
    char head[kPiece];
    char tail[kPiece];
    std::memcpy(head, from, kPiece);
    std::memcpy(tail, from + size - kPiece, kPiece);
    std::memcpy(at, head, kPiece);
    std::memcpy(at + size - kPiece, tail, kPiece);
}

} // namespace detail

// Copies text to at and returns the end of the copy. The texts of a flight
// are mostly short (identifiers, registrations, titles): those of 4 to 32
// bytes are copied as two overlapping pieces of a fixed size, every byte read
// inside the text, without a library call.
inline char* CopyText(char* at, std::string_view text) {
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16)
        detail::CopyTwoPieces<8>(at, text.data(), size);
    else if (size > 16 && size <= 32)
        detail::CopyTwoPieces<16>(at, text.data(), size);
    else if (size >= 4 && size < 8)
        detail::CopyTwoPieces<4>(at, text.data(), size);
    else if (size != 0)
        std::memcpy(at, text.data(), size);
    return at + size;
}

} // namespace quill
