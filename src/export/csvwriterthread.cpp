#include "csvwriterthread.h"

#include "atomicfile.h"
#include "delimitedwriter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace quill {

namespace {

// Large enough that a write costs the kernel little per byte, small enough
// to stay in the caches while it is filled and written.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
// The full buffers waiting for the writer at most: when the disk is slower
// than the logbook is read, the lines wait in little memory.
constexpr std::size_t kMaxWaiting = 8;

} // namespace

struct CsvWriterThread::Output {
    AtomicFile file;
    bool opened = false;
    bool ok = false;
    bool outOfMemory = false;
};

CsvWriterThread::CsvWriterThread(const std::filesystem::path& path, const TextTable& list,
                                 char separator)
    : full_(kMaxWaiting), output_(std::make_unique<Output>()) {
    output_->opened = list.ColumnCount() != 0 && output_->file.Open(path);
    output_->ok = output_->opened;
    if (!output_->opened)
        return;
    const std::string titles = DelimitedTitles(list, separator);
    filling_ = NewBuffer(titles.size());
    std::memcpy(filling_.data.get(), titles.data(), titles.size());
    filling_.size = titles.size();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Without a second thread the buffers are written as they fill.
    }
}

CsvWriterThread::~CsvWriterThread() {
    if (!thread_.joinable())
        return;
    full_.Abandon();
    thread_.join();
}

CsvWriterThread::Buffer CsvWriterThread::NewBuffer(std::size_t atLeast) {
    Buffer buffer;
    buffer.capacity = std::max(kBufferBytes, atLeast);
    buffer.data = std::make_unique_for_overwrite<char[]>(buffer.capacity);
    return buffer;
}

void CsvWriterThread::AddLine(std::string_view line) {
    if (!output_->opened)
        return;
    if (filling_.capacity - filling_.size < line.size()) {
        HandOver();
        if (filling_.capacity < line.size())
            filling_ = NewBuffer(line.size());
    }
    std::memcpy(filling_.data.get() + filling_.size, line.data(), line.size());
    filling_.size += line.size();
}

// Passes the filling buffer on and takes an empty one in its place.
void CsvWriterThread::HandOver() {
    if (!thread_.joinable()) {
        Write(filling_);
        filling_.size = 0;
        return;
    }
    full_.Push(std::move(filling_));
    filling_ = full_.Reuse();
    if (!filling_.data)
        filling_ = NewBuffer(0);
    filling_.size = 0;
}

void CsvWriterThread::Run() {
    try {
        while (std::optional<Buffer> buffer = full_.Pop()) {
            Write(*buffer);
            buffer->size = 0;
            full_.GiveBack(std::move(*buffer));
        }
    } catch (const std::bad_alloc&) {
        // The file is then not written; the lines still handed over are dropped.
        output_->outOfMemory = true;
        full_.Abandon();
    }
}

void CsvWriterThread::Write(const Buffer& buffer) {
    if (output_->ok && buffer.size != 0)
        output_->ok = output_->file.Write(std::string_view(buffer.data.get(), buffer.size));
}

bool CsvWriterThread::Finish(std::string* error) {
    if (output_->opened) {
        if (thread_.joinable()) {
            full_.Push(std::move(filling_));
            full_.Close();
            thread_.join();
        } else {
            Write(filling_);
        }
    }
    if (output_->outOfMemory)
        throw std::bad_alloc();
    const bool written = output_->ok && output_->file.Commit();
    if (!written && error)
        *error = output_->file.Error();
    output_->opened = false;
    output_->ok = false;
    return written;
}

} // namespace quill
