#pragma once

#include <cstdint>

namespace quill {

// How a logbook's texts are encoded: FSX's logbook writes Windows-1252, every
// newer format UTF-8. Flights and lists keep the bytes as read; only what
// shows or writes them in another encoding converts them.
enum class TextEncoding : std::uint8_t { Windows1252, Utf8 };

} // namespace quill
