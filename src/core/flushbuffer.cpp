#include "flushbuffer.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace quill {

namespace {

// Room beyond the threshold, so that a line which passes it seldom needs a
// flush of its own first.
constexpr std::size_t kSlackBytes = 4096;

} // namespace

FlushBuffer::FlushBuffer(Sink sink, std::size_t flushBytes)
    : sink_(std::move(sink)), flushBytes_(flushBytes), capacity_(flushBytes + kSlackBytes),
      data_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

char* FlushBuffer::Reserve(std::size_t bytes) {
    if (capacity_ - size_ < bytes) {
        Flush();
        if (capacity_ < bytes) {
            capacity_ = bytes;
            data_ = std::make_unique_for_overwrite<char[]>(capacity_);
        }
    }
    reserved_ = bytes;
    return data_.get() + size_;
}

void FlushBuffer::Commit(const char* end) {
    const char* const begin = data_.get() + size_;
    if (end < begin || end > begin + reserved_)
        throw std::out_of_range("FlushBuffer::Commit: the end lies outside the reserved room");
    size_ = static_cast<std::size_t>(end - data_.get());
    reserved_ = 0;
}

void FlushBuffer::Append(std::string_view bytes) {
    if (bytes.empty())
        return;
    char* const at = Reserve(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    Commit(at + bytes.size());
}

void FlushBuffer::Flush() {
    const std::string_view bytes(data_.get(), size_);
    size_ = 0;
    reserved_ = 0;
    sink_(bytes);
}

} // namespace quill
