// make-fuzz-seeds DIR: writes the seed corpora of the fuzz targets into
// DIR/logbook and DIR/cli.
#include "seeds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Makes the folder and its parents, then writes each seed as a binary file, truncating any older
// one; the first seed that fails stops the run with false.
bool WriteSeeds(const std::filesystem::path& folder,
                const std::vector<quill::hostile::Seed>& seeds) {
    std::filesystem::create_directories(folder);
    for (const auto& seed : seeds) {
        std::ofstream file(folder / seed.name, std::ios::binary | std::ios::trunc);
        file << seed.bytes;
        if (!file)
            return false;
    }
    return true;
}

} // namespace

// Exits with 2 for a wrong argument count and 1 for a folder that cannot be written. The logbook
// seeds are written first, and because of || a failure there skips the command-line seeds.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-fuzz-seeds DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!WriteSeeds(root / "logbook", quill::hostile::LogbookSeeds()) ||
        !WriteSeeds(root / "cli", quill::hostile::CliSeeds())) {
        std::fprintf(stderr, "make-fuzz-seeds: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
