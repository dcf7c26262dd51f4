#pragma once

#include "core/result.h"
#include "logbookwriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// "PATH: REASON" of a failed result, "" of a success: what quillmere-cli
// prints after "cannot write ".
inline std::string FailureTextOf(const quill::Result& result) {
    return result ? std::string() : quill::FailureText(result.GetFailure());
}

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() /
                 ("quill-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

    std::filesystem::path Save(const quill::testing::LogbookWriter& writer,
                               const std::string& name = "logbook.bin") const {
        const auto file = m_path / name;
        writer.Save(file);
        return file;
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One flight of 100,000 hours, then 3,000 of 0.01 hours (each one at night)
// over three years, all in one plane: summed in single precision the hours
// come to 100,023.4, in double precision to 100,030.0 (the night's to 30.0).
inline quill::testing::LogbookWriter DriftingHoursLogbook() {
    quill::testing::LogbookWriter writer;
    writer.Flight(quill::testing::Dated(2008, 1, 2, {.title = "Cub", .totalHours = 100000.0f}));
    for (int i = 0; i < 3000; ++i) {
        writer.Flight(
            quill::testing::Dated(2008 + i / 1000, 1 + i % 12, 3,
                                  {.title = "Cub", .totalHours = 0.01f, .nightHours = 0.01f}));
    }
    return writer;
}
