#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// A zip archive written front to back, as a workbook needs it: every entry
// deflated (zlib, raw deflate) while it is written, its CRC-32 and sizes
// given after its data (a data descriptor), so that an entry of any length
// passes through a buffer of fixed size and nothing is written twice. The
// central directory follows the last entry.
//
// Entries and the archive stay within the plain zip format's 4 GiB; one that
// would go past it fails the archive (TooLarge) rather than being written in
// a form some readers reject.
class ZipWriter {
public:
    // Receives the archive's bytes in order; false stops the archive (Sink).
    using Sink = std::function<bool(std::string_view bytes)>;
    enum class Failure { None, Sink, TooLarge, Deflate };

    // level: zlib's 1 (fastest) to 9 (smallest).
    explicit ZipWriter(Sink sink, int level = 1);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    // Each returns false once the archive has failed; nothing more is then
    // written. name is ASCII, as the parts of a workbook are.
    bool BeginEntry(std::string_view name);
    bool Write(std::string_view bytes);
    bool EndEntry();
    // Ends the open entry, if any, and writes the central directory.
    bool Finish();

    Failure Failed() const { return m_failure; }

private:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
    };
    struct Stream;

    bool Deflate(std::string_view bytes, bool finish);
    bool Put(std::string_view bytes);
    bool FlushOutput();
    bool Fail(Failure failure);

    Sink m_sink;
    std::unique_ptr<Stream> m_stream;
    std::vector<Entry> m_entries;
    bool m_entryOpen = false;
    std::uint64_t m_offset = 0; // bytes of the archive handed to the sink
    std::vector<unsigned char> m_output;
    std::size_t m_outputUsed = 0;
    Failure m_failure = Failure::None;
};

} // namespace quill
