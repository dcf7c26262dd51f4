/*
 * Finds a file below a folder by its path components, as Windows would match them. Find walks one
 * component per level: the exact spelling first, then every entry of the folder that differs only
 * in ASCII case. A spelling that leads nowhere is left for the next one, so the search backtracks.
 * OtherSpellings sorts those entries so that the result repeats from run to run. An error while
 * listing or testing a folder counts as "not here".
 */
#include "pathlookup.h"

#include "core/asciicase.h"
#include "core/pathtext.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quill {

namespace fs = std::filesystem;

namespace {

// Entries of `folder` named like `name` in another case, in a fixed order so that
// the same one wins on every run.
std::vector<fs::path> OtherSpellings(const fs::path& folder, std::string_view name) {
    std::vector<fs::path> found;
    std::error_code error;
    // A folder that cannot be listed sets `error` and gives no other spellings; an error partway
    // through the listing ends the loop with what was found so far.
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string entryName = PathToUtf8(entry->path().filename());
        // The exact spelling is left out, because Find has already tried it.
        if (entryName != name && EqualsIgnoringAsciiCase(entryName, name))
            found.push_back(entry->path());
    }
    // With "LOGBOOK.BIN" and "logbook.bin" both present, sorting makes the same one come first
    // whatever order the directory lists them in.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> Find(const fs::path& folder, const std::string_view* component,
                             const std::string_view* end) {
    // For {"Output", "logbooks", "X-Plane Pilot.txt"}, the first two must be directories to
    // descend into, and the last must be a regular file.
    const bool last = component + 1 == end;
    const auto accept = [&](const fs::path& candidate) -> std::optional<fs::path> {
        std::error_code error;
        if (last)
            return fs::is_regular_file(candidate, error) ? std::optional(candidate) : std::nullopt;
        if (!fs::is_directory(candidate, error))
            return std::nullopt;
        return Find(candidate, component + 1, end);
    };
    if (auto found = accept(folder / *component))
        return found;
    // A spelling that is a directory but has no match beneath it falls through to the next
    // spelling.
    for (const fs::path& candidate : OtherSpellings(folder, *component))
        if (auto found = accept(candidate))
            return found;
    return std::nullopt;
}

} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

std::optional<fs::path> FindFileIgnoringCase(const fs::path& base,
                                             const std::vector<std::string_view>& components) {
    // With an empty base, the components would be looked up relative to the current directory.
    if (base.empty() || components.empty())
        return std::nullopt;
    return Find(base, components.data(), components.data() + components.size());
}

} // namespace quill
