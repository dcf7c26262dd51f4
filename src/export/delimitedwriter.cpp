#include "delimitedwriter.h"

#include "atomicfile.h"

#include <cstring>
#include <memory>

namespace quill {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Collects the text and hands it on in large pieces to the buffer and file.
class DelimitedOutput {
public:
    DelimitedOutput(AtomicFile* file, std::string* textBuffer)
        : file_(file), textBuffer_(textBuffer), capacity_(kFlushBytes + 4096),
          pending_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

    // Room for bytes more bytes; the caller fills all of them.
    char* Extend(std::size_t bytes) {
        if (capacity_ - size_ < bytes) {
            Flush();
            if (capacity_ < bytes) {
                capacity_ = bytes;
                pending_ = std::make_unique_for_overwrite<char[]>(capacity_);
            }
        }
        char* at = pending_.get() + size_;
        size_ += bytes;
        return at;
    }

    void Append(std::string_view text) {
        if (!text.empty())
            std::memcpy(Extend(text.size()), text.data(), text.size());
    }

    // Called between lines, so that a line is never split between two writes.
    void FlushWhenFull() {
        if (size_ >= kFlushBytes)
            Flush();
    }

    bool Flush() {
        const std::string_view text(pending_.get(), size_);
        if (textBuffer_)
            textBuffer_->append(text);
        if (file_ && ok_)
            ok_ = file_->Write(text);
        size_ = 0;
        return ok_;
    }

private:
    AtomicFile* file_;
    std::string* textBuffer_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> pending_;
    bool ok_ = true;
};

// One line: the cells separated by the separator, then CR LF.
void AppendLine(DelimitedOutput& out, TextTable::RowView row, std::size_t columns, char separator) {
    char* at = out.Extend(row.TextLength() + (columns - 1) + 2);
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

    DelimitedOutput out(filePath ? &file : nullptr, textBuffer);
    out.Append(DelimitedTitles(list, separator));
    for (std::size_t r = 0; r < rows; ++r) {
        AppendLine(out, list.Row(r), columns, separator);
        out.FlushWhenFull();
    }
    const bool written = out.Flush();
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
