#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace quill {

// True when the two names differ at most in the case of ASCII letters.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The regular file below `base` whose path components match `components` without
// regard to case, as Windows would find them. On a case-sensitive file system the
// simulator's folders may have been copied as "flight simulator x files" or
// "Logbook.BIN". The exact spelling is tried first at every level.
std::optional<std::filesystem::path>
FindFileIgnoringCase(const std::filesystem::path& base,
                     const std::vector<std::string_view>& components);

} // namespace quill
