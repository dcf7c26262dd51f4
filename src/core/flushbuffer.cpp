/*
 * Gathers bytes in one heap block the size of the threshold plus 4096 bytes. A writer reserves
 * room, writes into it and commits where its bytes end. The block goes to the sink when it is
 * full, or whenever Flush is asked for.
 */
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
    : m_sink(std::move(sink)), m_flushBytes(flushBytes), m_capacity(flushBytes + kSlackBytes),
      m_data(std::make_unique_for_overwrite<char[]>(m_capacity)) {}

char* FlushBuffer::Reserve(std::size_t bytes) {
    if (m_capacity - m_size < bytes) {
        Flush();
        // Flush has just emptied the block, so a line bigger than the whole block gets a new block
        // of exactly its size, and nothing is lost in replacing it.
        if (m_capacity < bytes) {
            m_capacity = bytes;
            m_data = std::make_unique_for_overwrite<char[]>(m_capacity);
        }
    }
    // Commit checks only against this latest reservation.
    m_reserved = bytes;
    return m_data.get() + m_size;
}

void FlushBuffer::Commit(const char* end) {
    const char* const begin = m_data.get() + m_size;
    if (end < begin || end > begin + m_reserved)
        throw std::out_of_range("FlushBuffer::Commit: the end lies outside the reserved room");
    m_size = static_cast<std::size_t>(end - m_data.get());
    m_reserved = 0;
}

void FlushBuffer::Append(std::string_view bytes) {
    if (bytes.empty())
        return;
    char* const at = Reserve(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    Commit(at + bytes.size());
}

void FlushBuffer::Flush() {
    const std::string_view bytes(m_data.get(), m_size);
    m_size = 0;
    m_reserved = 0;
    m_sink(bytes);
}

} // namespace quill
