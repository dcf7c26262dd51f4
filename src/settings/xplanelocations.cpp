/*
 * Finds X-Plane installations and the pilot logbook inside one. Installations come first from
 * X-Plane's own install lists, newest version first, then from the X-Plane 12 and 11 folders of
 * every Steam library. Each existing folder is kept once. Inside an installation, the named pilot
 * logbook is preferred; failing that, the most recently written file under Output/logbooks whose
 * head reads as X-Plane's format. When `searched` is given, Note records the places looked at.
 */
#include "xplanelocations.h"

#include "formats/logbookformat.h"
#include "logbooklocation.h"
#include "pathlookup.h"
#include "steamlibraries.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>

namespace quill {

namespace fs = std::filesystem;

namespace {

// Newest version first, so its installations come first in the result.
constexpr std::array<std::string_view, 3> kInstallLists{
    "x-plane_install_12.txt", "x-plane_install_11.txt", "x-plane_install_10.txt"};
constexpr std::array<std::string_view, 2> kSteamFolders{"X-Plane 12", "X-Plane 11"};
constexpr std::string_view kPilotLogbook = "X-Plane Pilot.txt";

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// A null `searched` means the caller keeps no record.
void Note(std::vector<fs::path>* searched, const fs::path& place) {
    if (searched)
        searched->push_back(place);
}

// Strips a trailing CR, left by lists written with Windows line ends, and spaces or tabs at both
// ends; inner spaces, as in "X-Plane 12", stay.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

bool IsXPlaneLogbook(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    // Reads at most kFormatHeadBytes; for a shorter file, gcount trims the head to what was read.
    std::string head(kFormatHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return DetectLogbookFormat(head) == LogbookFormat::XPlane;
}

} // namespace

std::vector<fs::path> XPlaneInstallations(const LocationEnvironment& environment,
                                          std::vector<fs::path>* searched) {
    std::vector<fs::path> installations;
    // Folders that do not exist are skipped without a note. fs::equivalent follows links, so the
    // first path that reaches a folder wins.
    const auto add = [&](const fs::path& folder) {
        if (!IsFolder(folder))
            return;
        for (const fs::path& known : installations) {
            std::error_code error;
            // An error from equivalent counts as a different folder.
            if (fs::equivalent(known, folder, error))
                return;
        }
        installations.push_back(folder);
    };
    if (!environment.xplaneInstallLists.empty()) {
        for (std::string_view name : kInstallLists) {
            const fs::path list = environment.xplaneInstallLists / name;
            std::ifstream file(list, std::ios::binary);
            // Only a list that cannot be opened is noted.
            if (!file) {
                Note(searched, list);
                continue;
            }
            for (std::string line; std::getline(file, line);) {
                // Each line is read as UTF-8; blank and relative lines are not absolute and are
                // ignored.
                const fs::path folder = fs::u8path(Trimmed(line));
                if (folder.is_absolute())
                    add(folder);
            }
        }
    }
    for (const fs::path& library : SteamLibraries(environment.steamRoots)) {
        for (std::string_view name : kSteamFolders) {
            // For example, /mnt/games/steamapps/common/X-Plane 12.
            const fs::path folder = library / "steamapps" / "common" / fs::u8path(name);
            if (IsFolder(folder))
                add(folder);
            else
                Note(searched, folder);
        }
    }
    return installations;
}

std::optional<fs::path> XPlaneLogbookIn(const fs::path& installation,
                                        std::vector<fs::path>* searched) {
    const fs::path logbooks = installation / "Output" / "logbooks";
    // The exact-case path is noted even when a differently cased file is what is found.
    Note(searched, logbooks / fs::u8path(kPilotLogbook));
    // A copied installation may have changed the folders' case.
    if (const auto pilot =
            FindFileIgnoringCase(installation, {"Output", "logbooks", kPilotLogbook});
        pilot && IsXPlaneLogbook(*pilot))
        return pilot;
    std::error_code error;
    std::optional<fs::path> latest;
    fs::file_time_type latestTime;
    // An error while listing ends the loop with the best file found so far.
    for (fs::directory_iterator entry(logbooks, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code timeError;
        const fs::file_time_type written = entry->last_write_time(timeError);
        // With `<=`, the first entry of equal time wins, in directory order. The format check runs
        // last, so only files that would win are read.
        if (timeError || (latest && written <= latestTime) || !IsXPlaneLogbook(entry->path()))
            continue;
        latest = entry->path();
        latestTime = written;
    }
    return latest;
}

} // namespace quill
