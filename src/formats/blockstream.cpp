#include "blockstream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace quill {

BlockStream::BlockStream(std::FILE* stream, std::uint64_t limit)
    // The block is left uninitialised: a small file then touches only the
    // pages it fills, not a whole megabyte per read.
    : m_stream(stream), m_buffer(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes)),
      m_left(limit) {}

void BlockStream::Check(const unsigned char* bytes, std::size_t count) {
    if (m_sums == nullptr && m_expected == nullptr)
        return;
    // The library's hash of a block: a change within it shows with all but
    // a 2^-64 chance, at a byte's cost of a few instructions.
    const std::size_t sum =
        std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes), count});
    if (m_sums)
        m_sums->blocks.push_back(sum);
    if (m_expected) {
        const std::vector<std::size_t>& blocks = m_expected->blocks;
        if (m_blocksRead >= blocks.size() || blocks[m_blocksRead] != sum)
            m_changed = true;
    }
    ++m_blocksRead;
}

bool BlockStream::Refill(std::size_t count) {
    if (m_changed)
        return false;
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    while (m_end < count && !m_atEnd) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes - m_end, m_left));
        const std::size_t got =
            wanted == 0 ? 0 : std::fread(m_buffer.get() + m_end, 1, wanted, m_stream);
        if (got == 0)
            m_atEnd = true;
        else
            Check(m_buffer.get() + m_end, got);
        if (m_changed) {
            // Nothing of a block that differs is handed out.
            m_begin = m_end = 0;
            m_atEnd = true;
            return false;
        }
        m_end += got;
        m_left -= got;
    }
    return m_end - m_begin >= count;
}

bool BlockStream::Skip(std::size_t count) {
    const std::size_t buffered = m_end - m_begin;
    if (count <= buffered) {
        m_begin += count;
        return true;
    }
    m_begin = m_end = 0;
    const std::size_t ahead = count - buffered;
    if (ahead > m_left) {
        m_atEnd = true;
        return false;
    }
    m_left -= ahead;
    return std::fseek(m_stream, static_cast<long>(ahead), SEEK_CUR) == 0;
}

} // namespace quill
