#pragma once

#include <filesystem>

namespace quill {

// Whether the chain of records in logbook.bin, followed by their lengths
// from the start, runs past the end of the file: the file is being written,
// or was cut short. A chain that ends exactly at the end of the file, or
// breaks on a length below a header's, does not; neither does a file that
// cannot be opened.
bool EndsInsideRecord(const std::filesystem::path& path);

} // namespace quill
