#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace quill {

constexpr std::uint64_t kWholeFile = ~std::uint64_t{0};

// The checksums of the blocks a reading of a logbook read, in order: a
// second reading that must meet the same bytes (an output that measures
// every flight before it writes the first) holds its blocks to them.
struct BlockChecksums {
    std::vector<std::size_t> blocks;
};

// Reads a file in large blocks; a record or line is handed out from the
// block whenever it lies inside it, so most are never copied.
class BlockStream {
public:
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // limit: the most bytes read from the stream, counting those skipped.
    BlockStream(std::FILE* stream, std::uint64_t limit);

    // Notes the checksum of every block read into sums; or, with verify,
    // holds each block to the one noted at its place by an earlier reading
    // and ends the stream at the first that differs.
    void NoteChecksums(BlockChecksums& sums) { m_sums = &sums; }
    void VerifyChecksums(const BlockChecksums& sums) { m_expected = &sums; }

    // Makes at least count bytes available at Data(); false at end of file,
    // and for more than a block's bytes.
    bool Fill(std::size_t count) { return m_end - m_begin >= count || Refill(count); }
    const unsigned char* Data() const { return m_buffer.get() + m_begin; }
    std::size_t Available() const { return m_end - m_begin; }
    void Consume(std::size_t count) { m_begin += count; }
    // Moves count bytes forward; false when the stream cannot seek.
    bool Skip(std::size_t count);
    // The bytes not yet read of those the limit allows.
    std::uint64_t Left() const { return m_left; }
    // Whether a block differed from the one an earlier reading noted.
    bool Changed() const { return m_changed; }

private:
    bool Refill(std::size_t count);
    void Check(const unsigned char* bytes, std::size_t count);

    std::FILE* m_stream;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::uint64_t m_left;
    bool m_atEnd = false;
    bool m_changed = false;
    BlockChecksums* m_sums = nullptr;
    const BlockChecksums* m_expected = nullptr;
    std::size_t m_blocksRead = 0;
};

} // namespace quill
