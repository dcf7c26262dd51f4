#include "recordchain.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace quill {

namespace {

constexpr std::uint64_t kHeaderBytes = 4;
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

} // namespace

bool EndsInsideRecord(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Headers are read from blocks of the file, so a long chain costs a
    // read per block rather than a seek per record.
    std::vector<char> block(kBlockBytes);
    std::uint64_t blockStart = 0;
    std::uint64_t blockLength = 0;
    std::uint64_t position = 0;
    while (position < size) {
        if (position + kHeaderBytes > size)
            return true;
        if (position + kHeaderBytes > blockStart + blockLength) {
            file.clear();
            file.seekg(static_cast<std::streamoff>(position));
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            blockStart = position;
            blockLength = static_cast<std::uint64_t>(file.gcount());
            if (blockLength < kHeaderBytes)
                return true; // shorter now than it was a moment ago
        }
        const auto* header =
            reinterpret_cast<const unsigned char*>(block.data()) + (position - blockStart);
        const std::uint64_t length = header[1] | (header[2] << 8);
        if (length < kHeaderBytes)
            return false; // the reader stops here too: nothing is cut
        position += length;
    }
    return position > size;
}

} // namespace quill
