/*
 * Turns a TextTable into delimited text: a title line from DelimitedTitles, then one CR LF ended
 * line per row, passed through a FlushBuffer to a write callback. WriteDelimitedText chooses a row
 * writer for each line: RFC 4180 quoting with cells in UTF-8, UTF-8 cells turned into
 * Windows-1252, or the cell bytes copied as they are. WriteDelimitedList, WriteDelimitedInto and
 * WriteDelimitedTitles send that text to an AtomicFile, a string, or both. A Result captured by
 * the callbacks drops every write after the first failure, and a file is committed only when every
 * step succeeded.
 */
#include "delimitedwriter.h"

#include "atomicfile.h"
#include "core/flushbuffer.h"
#include "core/numbertext.h"
#include "core/utf8text.h"
#include "core/windows1252.h"

#include <cstring>
#include <vector>

namespace quill {

namespace {

// One line: the cells separated by the separator, then CR LF.
void AppendLine(FlushBuffer& out, TextTable::RowView row, std::size_t columns, char separator) {
    // Sized exactly: the row's TextLength, columns - 1 separators, and 2 bytes for CR LF. With
    // cells "ab", "" and "c" and a TextLength of 3, that is 3 + 2 + 2 = 7 bytes.
    char* at = out.Reserve(row.TextLength() + (columns - 1) + 2);
    for (std::size_t k = 0; k < columns; ++k) {
        if (k > 0)
            *at++ = separator;
        const std::string_view cell = row.Cell(k);
        // An empty cell is skipped because its data pointer may be null, and memcpy from a null
        // pointer is undefined even for zero bytes.
        if (!cell.empty())
            std::memcpy(at, cell.data(), cell.size());
        at += cell.size();
    }
    at[0] = '\r';
    at[1] = '\n';
    // Commit is handed the end of the written bytes, which is exactly the reserved size.
    out.Commit(at + 2);
}

// The same line from UTF-8 cells, in Windows-1252.
void AppendUtf8Line(FlushBuffer& out, TextTable::RowView row, std::size_t columns, char separator,
                    std::string& line) {
    // The caller reuses line for every row, so clearing it keeps the capacity from the row before.
    line.clear();
    for (std::size_t k = 0; k < columns; ++k) {
        if (k > 0)
            line += separator;
        AppendUtf8AsWindows1252(line, row.Cell(k));
    }
    line += "\r\n";
    out.Append(line);
}

// The same line with Quoting::Rfc4180.
void AppendRfc4180Line(FlushBuffer& out, TextTable::RowView row, std::size_t columns,
                       char separator, TextEncoding encoding, std::string& line) {
    line.clear();
    std::string cell;
    for (std::size_t k = 0; k < columns; ++k) {
        if (k > 0)
            line += separator;
        // Utf8 means the cells are taken as they stand and only quoted; otherwise each cell is
        // first decoded from Windows-1252 into the scratch string.
        if (encoding == TextEncoding::Utf8) {
            AppendRfc4180Cell(line, row.Cell(k), separator);
        } else {
            cell.clear();
            AppendWindows1252AsUtf8(cell, row.Cell(k));
            AppendRfc4180Cell(line, cell, separator);
        }
    }
    line += "\r\n";
    out.Append(line);
}

} // namespace

void AppendRfc4180Cell(std::string& out, std::string_view cell, char separator) {
    const char specials[] = {separator, '"', '\r', '\n'};
    // The view is built with an explicit length so that it holds exactly the four special bytes. A
    // cell abc is appended unchanged, while say "hi" becomes "say ""hi""".
    if (cell.find_first_of(std::string_view(specials, sizeof specials)) == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void BuildRfc4180Line(std::string& line, const FlightRowText& row, const FlightRecord& flight,
                      char separator) {
    // Column 0 is always the date, which is written as an ISO date; the loop below therefore
    // starts at column 1.
    static_assert(Index(LogbookColumn::Date) == 0);
    char date[kMaxNumberText];
    line.assign(date, WriteIsoDate(date, flight));
    std::string cell;
    for (std::size_t k = 1; k < kLogbookColumnCount; ++k) {
        line += separator;
        cell.clear();
        // Cells are converted from the encoding of flight.text, whatever that is.
        AppendAsUtf8(cell, row.Cell(k), flight.text);
        AppendRfc4180Cell(line, cell, separator);
    }
    line += "\r\n";
}

TextTable ListAsUtf8(const TextTable& list) {
    TextTable decoded(list.Columns());
    decoded.SetEncoding(TextEncoding::Utf8);
    // Both buffers are reused for every row, and each view points into the matching cell string,
    // which the next row overwrites.
    std::vector<std::string> cells(list.ColumnCount());
    std::vector<std::string_view> views(list.ColumnCount());
    for (std::size_t r = 0; r < list.RowCount(); ++r) {
        const TextTable::RowView row = list.Row(r);
        for (std::size_t k = 0; k < cells.size(); ++k) {
            cells[k].clear();
            AppendAsUtf8(cells[k], row.Cell(k), list.Encoding());
            views[k] = cells[k];
        }
        decoded.AppendRow(views.data(), views.size());
    }
    return decoded;
}

void WriteDelimitedText(const TextTable& list, LastRow lastRow, char separator, Quoting quoting,
                        const std::function<void(std::string_view)>& write, bool asListed) {
    const std::size_t columns = list.ColumnCount();
    std::size_t rows = list.RowCount();
    // An empty list writes nothing at all, not even the title line.
    if (columns == 0 || rows == 0)
        return;
    // rows is at least 1 at this point, so leaving out the last row cannot underflow.
    if (lastRow == LastRow::LeftOut)
        --rows;
    FlushBuffer out(write);
    out.Append(DelimitedTitles(list, separator, quoting));
    std::string line;
    const TextEncoding encoding = list.Encoding();
    // Unless asListed is set, a UTF-8 list without quoting is written in Windows-1252.
    const bool fromUtf8 = !asListed && encoding == TextEncoding::Utf8;
    for (std::size_t r = 0; r < rows; ++r) {
        // When asListed is set, Utf8 is passed so that the cells keep their stored bytes.
        if (quoting == Quoting::Rfc4180)
            AppendRfc4180Line(out, list.Row(r), columns, separator,
                              asListed ? TextEncoding::Utf8 : encoding, line);
        else if (fromUtf8)
            AppendUtf8Line(out, list.Row(r), columns, separator, line);
        else
            AppendLine(out, list.Row(r), columns, separator);
        // Flushing only after a whole line means each piece passed to write ends at a line
        // boundary.
        out.FlushWhenFull();
    }
    out.Flush();
}

Result WriteDelimitedInto(AtomicFile& file, const TextTable& list, LastRow lastRow, char separator,
                          Quoting quoting) {
    // A list without rows produces no text from WriteDelimitedText, so the title line is written
    // directly instead.
    if (list.RowCount() == 0)
        return file.Write(DelimitedTitles(list, separator, quoting));
    Result written;
    WriteDelimitedText(list, lastRow, separator, quoting, [&](std::string_view text) {
        // Once a write fails, later pieces are dropped and the first failure is returned.
        if (written)
            written = file.Write(text);
    });
    return written;
}

Result WriteDelimitedList(const TextTable& list, const std::filesystem::path* filePath,
                          LastRow lastRow, std::string* textBuffer, char separator,
                          Quoting quoting) {
    // Returns early, before any file is opened or textBuffer is cleared.
    if (list.ColumnCount() == 0 || list.RowCount() == 0)
        return {};
    AtomicFile file;
    if (filePath) {
        // The file is opened before the buffer is cleared, so a failed open leaves textBuffer
        // untouched.
        if (Result opened = file.Open(*filePath); !opened)
            return opened;
    }
    if (textBuffer)
        textBuffer->clear();

    Result written;
    WriteDelimitedText(
        list, lastRow, separator, quoting,
        [&](std::string_view text) {
            if (textBuffer)
                textBuffer->append(text);
            if (filePath && written)
                written = file.Write(text);
        },
        filePath == nullptr);
    // Without a file, nothing is committed; an unsuccessful write is returned without a commit.
    if (!filePath || !written)
        return written;
    return file.Commit();
}

Result WriteDelimitedTitles(const TextTable& list, const std::filesystem::path& filePath,
                            char separator, Quoting quoting) {
    AtomicFile file;
    Result written = file.Open(filePath);
    if (written)
        written = file.Write(DelimitedTitles(list, separator, quoting));
    if (written)
        written = file.Commit();
    return written;
}

std::string DelimitedTitles(const TextTable& list, char separator, Quoting quoting) {
    std::string titles;
    for (std::size_t i = 0; i < list.ColumnCount(); ++i) {
        if (i > 0)
            titles += separator;
        const std::string_view title =
            std::string_view(list.Column(i).title).substr(0, kMaxTitleBytes);
        if (quoting == Quoting::Rfc4180)
            AppendRfc4180Cell(titles, title, separator);
        else
            titles += title;
    }
    // CR LF is appended even when the list has no columns.
    return titles + "\r\n";
}

} // namespace quill
