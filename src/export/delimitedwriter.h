#pragma once

#include "core/texttable.h"

#include <filesystem>
#include <memory>
#include <span>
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

// The file half of WriteDelimitedList for a list whose rows arrive in pieces:
// Open writes the column titles, AppendRows the lines of the rows given, and
// Commit puts the file in place. The file then holds the bytes that
// WriteDelimitedList writes for the same rows, and it is written the same way
// (a temporary file renamed over the target). A failed Open or write makes
// Commit return false, with Error saying what failed.
class DelimitedFileWriter {
public:
    DelimitedFileWriter();
    DelimitedFileWriter(const DelimitedFileWriter&) = delete;
    DelimitedFileWriter& operator=(const DelimitedFileWriter&) = delete;
    ~DelimitedFileWriter();

    // The titles of list's columns; list must have columns.
    bool Open(const std::filesystem::path& path, const TextTable& list, char separator);
    void AppendRows(std::span<const TextTable::RowView> rows);
    bool Commit();
    const std::string& Error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quill
