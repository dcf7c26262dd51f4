#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quill {

// The logbook formats Quillmere reads. Adding one is its reader, a line in
// DetectLogbookFormat and a case in LogbookFile's walk.
enum class LogbookFormat { FlightSimulatorX, XPlane };

// How much of a file's start DetectLogbookFormat looks at.
constexpr std::size_t kFormatHeadBytes = 4096;

// The format of a file from its first bytes (at most kFormatHeadBytes),
// never from its name. None for text that no text format claims: FSX's
// logbook holds zero bytes in its first record, so text is never one.
// Anything else, an empty file too, is read as FSX's logbook.
std::optional<LogbookFormat> DetectLogbookFormat(std::string_view head);

// The reason given for a file DetectLogbookFormat claims for no format.
inline constexpr std::string_view kNotALogbook = "not a logbook Quillmere can read";

} // namespace quill
