#include "delimitedwriter.h"

#include "atomicfile.h"
#include "core/flushbuffer.h"

#include <cstring>

namespace quill {

namespace {

// One line: the cells separated by the separator, then CR LF.
void AppendLine(FlushBuffer& out, TextTable::RowView row, std::size_t columns, char separator) {
    char* at = out.Reserve(row.TextLength() + (columns - 1) + 2);
    for (std::size_t k = 0; k < columns; ++k) {
        if (k > 0)
            *at++ = separator;
        const std::string_view cell = row.Cell(k);
        if (!cell.empty())
            std::memcpy(at, cell.data(), cell.size());
        at += cell.size();
    }
    at[0] = '\r';
    at[1] = '\n';
    out.Commit(at + 2);
}

} // namespace

bool WriteDelimitedList(const TextTable& list, const std::filesystem::path* filePath,
                        const TextTable* logbookList, std::string* textBuffer, char separator,
                        std::string* error) {
    const std::size_t columns = list.ColumnCount();
    if (columns == 0)
        return false;
    std::size_t rows = list.RowCount();
    if (rows == 0)
        return false;
    if (&list == logbookList)
        --rows;

    AtomicFile file;
    if (filePath && !file.Open(*filePath)) {
        if (error)
            *error = file.Error();
        return false;
    }
    if (textBuffer)
        textBuffer->clear();

    bool written = true;
    FlushBuffer out([&](std::string_view text) {
        if (textBuffer)
            textBuffer->append(text);
        if (filePath && written)
            written = file.Write(text);
    });
    out.Append(DelimitedTitles(list, separator));
    for (std::size_t r = 0; r < rows; ++r) {
        AppendLine(out, list.Row(r), columns, separator);
        out.FlushWhenFull();
    }
    out.Flush();
    if (!filePath)
        return true;
    if (!written || !file.Commit()) {
        if (error)
            *error = file.Error();
        return false;
    }
    return true;
}

bool WriteDelimitedTitles(const TextTable& list, const std::filesystem::path& filePath,
                          char separator, std::string* error) {
    AtomicFile file;
    if (!file.Open(filePath) || !file.Write(DelimitedTitles(list, separator)) || !file.Commit()) {
        if (error)
            *error = file.Error();
        return false;
    }
    return true;
}

std::string DelimitedTitles(const TextTable& list, char separator) {
    std::string titles;
    for (std::size_t i = 0; i < list.ColumnCount(); ++i) {
        if (i > 0)
            titles += separator;
        titles += std::string_view(list.Column(i).title).substr(0, kMaxTitleBytes);
    }
    return titles + "\r\n";
}

} // namespace quill
