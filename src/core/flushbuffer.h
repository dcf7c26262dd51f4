#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace quill {

// Bytes gathered in one block and handed to a sink in large pieces: the
// writers fill it line by line, and a line is never split between two pieces.
class FlushBuffer {
public:
    using Sink = std::function<void(std::string_view)>;

    explicit FlushBuffer(Sink sink, std::size_t flushBytes = std::size_t{1} << 20);
    FlushBuffer(const FlushBuffer&) = delete;
    FlushBuffer& operator=(const FlushBuffer&) = delete;

    // Room for up to bytes more bytes at the returned place (what was
    // gathered goes to the sink first when they do not fit); Commit takes
    // where the bytes written there end.
    char* Reserve(std::size_t bytes);
    // end lies between the place Reserve returned and the end of its room;
    // anything else throws std::out_of_range.
    void Commit(const char* end);
    void Append(std::string_view bytes);

    // Hands what was gathered to the sink once it reaches the threshold;
    // called between lines.
    void FlushWhenFull() {
        if (m_size >= m_flushBytes)
            Flush();
    }
    // Hands everything gathered to the sink.
    void Flush();
private:
    Sink m_sink;
    std::size_t m_flushBytes;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    std::size_t m_reserved = 0; // the room of the last Reserve
    std::unique_ptr<char[]> m_data;
};

} // namespace quill
