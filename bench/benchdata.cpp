/*
 * Builds the inputs the benchmarks share: logbook files written once per flight count to the
 * temporary folder, and planes and airports lists of random rows. LogbookOfFlights keeps one
 * static GeneratedFiles, which caches each size's path in a map and deletes every file it made
 * when static objects are destroyed at exit. Each list draws all its values from one std::mt19937
 * seeded by the caller, so the same seed and row count give the same table.
 */
#include "benchdata.h"

#include "core/listcolumns.h"
#include "core/numbertext.h"
#include "logbookwriter.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace quill::bench {

namespace {

class GeneratedFiles {
public:
    ~GeneratedFiles() {
        std::error_code ignored;
        for (const auto& [flights, path] : m_paths)
            std::filesystem::remove(path, ignored);
    }

    // Returns the cached path for this size, or first generates the logbook with the fixed seed 42
    // and saves it; the process id in the name keeps two processes from sharing a file.
    const std::filesystem::path& Get(std::size_t flights) {
        auto found = m_paths.find(flights);
        if (found != m_paths.end())
            return found->second;
        const auto path =
            std::filesystem::temp_directory_path() /
            ("quill-bench-" + std::to_string(::getpid()) + "-" + std::to_string(flights) + ".bin");
        testing::LogbookWriter writer;
        testing::GeneratorOptions options;
        options.flights = flights;
        options.seed = 42;
        testing::GenerateLogbook(writer, options);
        writer.Save(path);
        return m_paths.emplace(flights, path).first->second;
    }

private:
    std::map<std::size_t, std::filesystem::path> m_paths;
};

std::string RandomName(std::mt19937& random, std::size_t minLength, std::size_t maxLength) {
    // The length lies in [minLength, maxLength]: for 8 and 40 it is 8 plus a draw modulo 33, so 8
    // to 40 characters.
    const std::size_t length = minLength + random() % (maxLength - minLength + 1);
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        // Of 40 picks, 26 give a letter whose case takes one more draw, 10 give a digit and 4 give
        // a space.
        const unsigned pick = random() % 40;
        name += pick < 26   ? static_cast<char>((random() % 2 ? 'a' : 'A') + pick)
                : pick < 36 ? static_cast<char>('0' + pick - 26)
                            : ' ';
    }
    return name;
}

} // namespace

const std::filesystem::path& LogbookOfFlights(std::size_t flights) {
    static GeneratedFiles files;
    return files.Get(flights);
}

TextTable PlanesList(std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    TextTable planes = MakeList(ListKind::Planes);
    std::string hours;
    for (std::size_t r = 0; r < rows; ++r) {
        hours.clear();
        // Tenths from 0 to 1,999,999 give hours from 0.0 to 199999.9, written with one decimal.
        AppendFixed(hours, static_cast<float>(random() % 2000000) / 10.0f, 1);
        const std::string title = RandomName(random, 8, 40);
        planes.AppendRow({title, hours});
    }
    return planes;
}

TextTable AirportsList(std::size_t rows, unsigned seed) {
    std::mt19937 random(seed);
    TextTable airports = MakeList(ListKind::Airports);
    std::string landings, takeOffs;
    for (std::size_t r = 0; r < rows; ++r) {
        landings.clear();
        takeOffs.clear();
        AppendInt(landings, static_cast<std::int32_t>(random() % 5000));
        AppendInt(takeOffs, static_cast<std::int32_t>(random() % 5000));
        const std::string id = RandomName(random, 3, 4);
        airports.AppendRow({id, landings, takeOffs});
    }
    return airports;
}

} // namespace quill::bench
