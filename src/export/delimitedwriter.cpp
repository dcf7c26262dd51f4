#include "delimitedwriter.h"

#include "atomicfile.h"

namespace quill {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Collects the text and hands it on in large pieces to the buffer and file.
class DelimitedOutput {
public:
    DelimitedOutput(AtomicFile* file, std::string* textBuffer)
        : file_(file), textBuffer_(textBuffer) {
        pending_.reserve(kFlushBytes + 4096);
    }

    void Append(std::string_view text) {
        pending_.append(text);
        if (pending_.size() >= kFlushBytes)
            Flush();
    }
    void Append(char c) { pending_ += c; }

    bool Flush() {
        if (textBuffer_)
            textBuffer_->append(pending_);
        if (file_ && ok_)
            ok_ = file_->Write(pending_);
        pending_.clear();
        return ok_;
    }

private:
    AtomicFile* file_;
    std::string* textBuffer_;
    std::string pending_;
    bool ok_ = true;
};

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
    for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0)
            out.Append(separator);
        out.Append(std::string_view(list.Column(i).title).substr(0, kMaxTitleBytes));
    }
    out.Append("\r\n");
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < columns; ++k) {
            if (k > 0)
                out.Append(separator);
            out.Append(list.GetItemText(r, k));
        }
        out.Append("\r\n");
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

} // namespace quill
