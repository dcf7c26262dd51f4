#pragma once

#include "core/flightrows.h"
#include "core/listcolumns.h"
#include "core/result.h"
#include "core/texttable.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quill {

class AtomicFile;

constexpr std::size_t kMaxTitleBytes = 127;

// How cells are written. None: in Windows-1252 (a character it lacks as
// '?'), nothing quoted, the format of the window's exports. Rfc4180, for
// readers that follow RFC 4180: in UTF-8 without a byte-order mark, a cell
// holding the separator, a double quote, CR or LF enclosed in double quotes
// with its quotes doubled.
enum class Quoting { None, Rfc4180 };

// Writes a list as delimited text: the column titles, then one line per row
// in the list's current order, cells separated by the one separator byte,
// CR LF after every line, nothing quoted or escaped. The caller says whether
// the last row is written: the logbook list's is its totals row, left out.
//
// The text goes to filePath, or to textBuffer in the list's own encoding
// (the clipboard, which the window decodes as it shows the list). A list without
// columns or rows writes nothing and touches neither: callers that must say
// so look first. A file is written to a temporary file beside it and renamed
// over the target only once it is complete, so a failed write leaves an
// older file as it was.
enum class LastRow { Written, LeftOut };
Result WriteDelimitedList(const TextTable& list, const std::filesystem::path* filePath,
                          LastRow lastRow, std::string* textBuffer, char separator,
                          Quoting quoting = Quoting::None);

// The same text handed to write in pieces of about a megabyte, each ending
// with a whole line: for standard output, which then never holds a large
// list's text whole. Nothing for a list without columns or rows.
// asListed: the cells in the list's own encoding whatever the quoting.
void WriteDelimitedText(const TextTable& list, LastRow lastRow, char separator, Quoting quoting,
                        const std::function<void(std::string_view)>& write, bool asListed = false);

// How a list's last row is exported: the logbook list's, its totals row, is
// left out; every other list is written whole.
constexpr LastRow LastRowOf(ListKind kind) {
    return kind == ListKind::Logbook ? LastRow::LeftOut : LastRow::Written;
}

// A file of list's title line alone, as WriteDelimitedList would write the
// list without rows; written and failing alike.
Result WriteDelimitedTitles(const TextTable& list, const std::filesystem::path& filePath,
                            char separator, Quoting quoting = Quoting::None);

// What WriteDelimitedList writes into a file, written to file (opened) and
// left for the caller to put in place; a list without rows as its title line,
// as WriteDelimitedTitles writes it.
Result WriteDelimitedInto(AtomicFile& file, const TextTable& list, LastRow lastRow, char separator,
                          Quoting quoting = Quoting::None);

// The first line WriteDelimitedList writes for list: its column titles, each
// cut to kMaxTitleBytes, then CR LF.
std::string DelimitedTitles(const TextTable& list, char separator, Quoting quoting = Quoting::None);

// A copy of list, its cells in UTF-8.
TextTable ListAsUtf8(const TextTable& list);

// One UTF-8 cell as Quoting::Rfc4180 writes it, appended to out.
void AppendRfc4180Cell(std::string& out, std::string_view cell, char separator);

// A flight's row made by FlightRowText::BuildCells as the line Quoting::Rfc4180
// writes, CR LF ended: its cells in UTF-8 (from the flight's encoding) and
// quoted where needed, the date as YYYY-MM-DD (WriteIsoDate), which scripts
// and databases read and sort without guessing the order of day and month.
void BuildRfc4180Line(std::string& line, const FlightRowText& row, const FlightRecord& flight,
                      char separator);

} // namespace quill
