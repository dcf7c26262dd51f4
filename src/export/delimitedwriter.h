#pragma once

#include "core/texttable.h"

#include <filesystem>
#include <string>

namespace quill {

constexpr std::size_t kMaxTitleBytes = 127;

// Writes a list as delimited text: the column titles, then one line per row
// in the list's current order, cells separated by the one separator byte,
// CR LF after every line, nothing quoted or escaped. When list is the
// logbook list (compared by identity) its last row, the totals row, is left out.
//
// The text goes to filePath, to textBuffer, or to both. Returns false, and
// touches neither, for a list without columns or rows. A file is written to
// a temporary file beside it and renamed over the target only once it is
// complete, so a failed write returns false and leaves an older file as it
// was; error then says what failed.
bool WriteDelimitedList(const TextTable& list, const std::filesystem::path* filePath,
                        const TextTable* logbookList, std::string* textBuffer, char separator,
                        std::string* error = nullptr);

// A file of list's title line alone, as WriteDelimitedList would write the
// list without rows; written and failing alike.
bool WriteDelimitedTitles(const TextTable& list, const std::filesystem::path& filePath,
                          char separator, std::string* error = nullptr);

// The first line WriteDelimitedList writes for list: its column titles, each
// cut to kMaxTitleBytes, then CR LF.
std::string DelimitedTitles(const TextTable& list, char separator);

} // namespace quill
