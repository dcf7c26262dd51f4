/*
 * Tests ZipWriter by parsing its output by hand with zlib. ReadArchive walks the central directory
 * from the end record and checks each local header, raw deflate stream and trailing data
 * descriptor, then returns a map from name to content. Entries are written through BeginEntry,
 * Write, EndEntry and Finish, with the bytes handed to a sink callback. The second test checks
 * that a failing sink stops every later call.
 */
#include "workbook/zipwriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <random>

namespace {

// Reads a little-endian 32-bit value, built from the highest byte down. at() throws on a read past
// the end instead of reading out of bounds.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

std::uint16_t U16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}

// Negative window bits make zlib expect raw deflate data with no zlib header, as ZIP stores it.
// The output has exactly the size the directory gives, so the stream must end, consume all input
// and fill the buffer.
std::string Inflate(const std::string& compressed, std::size_t size) {
    std::string out(size, '\0');
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "compressed data after the end of the stream";
    EXPECT_EQ(z.avail_out, 0u);
    inflateEnd(&z);
    return out;
}

// The entries of an archive as a reader finds them through its central
// directory, each checked against its local header and data descriptor.
std::map<std::string, std::string> ReadArchive(const std::string& zip) {
    std::map<std::string, std::string> entries;
    // Assumes the archive ends with the 22-byte end-of-central-directory record and carries no
    // archive comment.
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(U32(zip, end), 0x06054b50u);
    const std::size_t count = U16(zip, end + 10);
    const std::size_t directorySize = U32(zip, end + 12);
    std::size_t at = U32(zip, end + 16);
    // The central directory must lie directly before the end record.
    EXPECT_EQ(at + directorySize, end);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(U32(zip, at), 0x02014b50u);
        EXPECT_EQ(U16(zip, at + 10), 8); // deflated
        const std::uint32_t crc = U32(zip, at + 16);
        const std::uint32_t compressedSize = U32(zip, at + 20);
        const std::uint32_t size = U32(zip, at + 24);
        const std::size_t nameLength = U16(zip, at + 28);
        // The extra field and file comment lengths are skipped together to reach the next
        // directory entry.
        const std::size_t extra = U16(zip, at + 30) + U16(zip, at + 32);
        const std::size_t local = U32(zip, at + 42);
        const std::string name = zip.substr(at + 46, nameLength);
        at += 46 + nameLength + extra;

        EXPECT_EQ(U32(zip, local), 0x04034b50u);
        EXPECT_EQ(zip.substr(local + 30, U16(zip, local + 26)), name);
        // The local header is 30 bytes, followed by its own name and extra field, whose lengths
        // may differ from the directory's.
        const std::size_t data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        const std::string content = Inflate(zip.substr(data, compressedSize), size);
        // The sizes follow the data in a signed descriptor, and all three of its fields must equal
        // the central directory's.
        const std::size_t descriptor = data + compressedSize;
        EXPECT_EQ(U32(zip, descriptor), 0x08074b50u);
        EXPECT_EQ(U32(zip, descriptor + 4), crc);
        EXPECT_EQ(U32(zip, descriptor + 8), compressedSize);
        EXPECT_EQ(U32(zip, descriptor + 12), size);
        const auto actualCrc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        EXPECT_EQ(actualCrc, crc) << name;
        entries[name] = content;
    }
    return entries;
}

TEST(ZipWriter, EveryEntryReadsBackWhole) {
    std::mt19937 random(19);
    // Three MiB of mostly three letters, with about one random byte in seven. It is compressible
    // yet varied.
    std::string noise(3 << 20, '\0'); // passes the output buffer many times over
    for (char& c : noise)
        c = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 3);
    // std::map hands the entries over in name order. The empty and one-byte entries test edge
    // sizes.
    const std::map<std::string, std::string> written = {
        {"[Content_Types].xml", "<Types/>"},
        {"empty", ""},
        {"xl/worksheets/sheet1.xml", noise},
        {"one byte", "x"},
    };
    std::string archive;
    quill::ZipWriter zip([&](std::string_view bytes) {
        archive += bytes;
        return true;
    });
    for (const auto& [name, content] : written) {
        ASSERT_TRUE(zip.BeginEntry(name));
        // In pieces of varying size, as a sheet writes its rows.
        for (std::size_t at = 0; at < content.size();) {
            // Each piece is 1 + at % 70001 bytes, so pieces grow 1, 2, 4, 8 and onward, wrap
            // around, and never exceed what remains.
            const std::size_t piece = std::min<std::size_t>(content.size() - at, 1 + at % 70001);
            ASSERT_TRUE(zip.Write(std::string_view(content).substr(at, piece)));
            at += piece;
        }
        ASSERT_TRUE(zip.EndEntry());
    }
    ASSERT_TRUE(zip.Finish());
    EXPECT_EQ(zip.Failed(), quill::ZipWriter::Failure::None);
    EXPECT_EQ(ReadArchive(archive), written);
    // Staying under three quarters of the noise size shows the entries were really compressed.
    EXPECT_LT(archive.size(), noise.size() * 3 / 4) << "not compressed";
}

// A sink that fails stops the archive: nothing more is handed to it, and
// every later call says so.
TEST(ZipWriter, StopsAtTheFirstFailedWrite) {
    std::size_t calls = 0;
    // The sink accepts its first call and refuses the second and every later one.
    quill::ZipWriter zip([&](std::string_view) { return ++calls < 2; });
    // Four MiB of random bytes barely compress, so one Write must reach the sink more than once.
    std::string large(4 << 20, '\0');
    std::mt19937 random(5);
    for (char& c : large)
        c = static_cast<char>(random());
    ASSERT_TRUE(zip.BeginEntry("sheet"));
    EXPECT_FALSE(zip.Write(large));
    EXPECT_EQ(zip.Failed(), quill::ZipWriter::Failure::Sink);
    EXPECT_EQ(calls, 2u);
    EXPECT_FALSE(zip.EndEntry());
    EXPECT_FALSE(zip.BeginEntry("next"));
    EXPECT_FALSE(zip.Finish());
    // Still two calls: nothing reached the sink after its failure.
    EXPECT_EQ(calls, 2u);
}

} // namespace
