#include "csvwriterthread.h"

namespace quill {

namespace {

// About 200 KB of logbook text: few enough hand-overs to cost nothing, and
// soon enough that the writer starts early.
constexpr std::size_t kBatchRows = 2048;

} // namespace

CsvWriterThread::CsvWriterThread(const std::filesystem::path& path, const TextTable& list,
                                 char separator) {
    batch_.reserve(kBatchRows);
    thread_ = std::thread([this, path, &list, separator] { Run(path, list, separator); });
}

CsvWriterThread::~CsvWriterThread() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
        last_ = true;
    }
    handedOver_.notify_one();
    thread_.join();
}

void CsvWriterThread::Add(TextTable::RowView row) {
    batch_.push_back(row);
    if (batch_.size() >= kBatchRows)
        HandOver(false);
}

void CsvWriterThread::HandOver(bool last) {
    {
        const std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), batch_.begin(), batch_.end());
        last_ = last;
    }
    batch_.clear();
    handedOver_.notify_one();
}

bool CsvWriterThread::Finish(std::string* error) {
    HandOver(true);
    thread_.join();
    if (!written_ && error)
        *error = error_;
    return written_;
}

void CsvWriterThread::Run(std::filesystem::path path, const TextTable& list, char separator) {
    DelimitedFileWriter writer;
    writer.Open(path, list, separator);
    std::vector<TextTable::RowView> rows;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            handedOver_.wait(lock, [&] { return !pending_.empty() || last_; });
            if (abandoned_)
                return;
            rows.swap(pending_);
            last = last_;
        }
        writer.AppendRows(rows);
        rows.clear();
        if (last)
            break;
    }
    written_ = writer.Commit();
    if (!written_)
        error_ = writer.Error();
}

} // namespace quill
