#include "logbooklocation.h"

#include "core/pathtext.h"
#include "pathlookup.h"
#include "steamlibraries.h"
#include "xplanelocations.h"

#include <array>
#include <string_view>

namespace quill {

namespace fs = std::filesystem;

namespace {

// The simulator's folder in the documents folder, French installations first.
constexpr std::array<std::string_view, 2> kSimulatorFolders{"Fichiers Flight Simulator X",
                                                            "Flight Simulator X Files"};
constexpr std::string_view kLogbookFile = "logbook.bin";
// Windows XP calls the documents folder "My Documents", later versions "Documents".
constexpr std::array<std::string_view, 2> kProfileDocuments{"Documents", "My Documents"};
// Flight Simulator X: Steam Edition.
constexpr std::string_view kSteamAppId = "314160";

bool IsUsableFile(const fs::path& path) {
    std::error_code error;
    // A folder or a special file would pass an existence test and then fail to
    // read on every run, so the search would never move on to the real logbook.
    return !path.empty() && fs::is_regular_file(path, error);
}

class Search {
public:
    explicit Search(std::vector<fs::path>* searched) : m_searched(searched) {}

    void Note(const fs::path& place) const {
        if (m_searched)
            m_searched->push_back(place);
    }

    // The logbook in the documents folder `base`/`toDocuments`, every folder below
    // `base` matched without regard to case.
    std::optional<fs::path> InDocuments(const fs::path& base,
                                        std::vector<std::string_view> toDocuments = {}) const {
        for (std::string_view folder : kSimulatorFolders) {
            std::vector<std::string_view> components = toDocuments;
            components.push_back(folder);
            components.push_back(kLogbookFile);
            fs::path candidate = base;
            for (std::string_view component : components)
                candidate /= component;
            Note(candidate);
            if (auto found = FindFileIgnoringCase(base, components))
                return found;
        }
        return std::nullopt;
    }

    // The logbook in the documents folder of the Windows profile `base`/`toProfile`.
    std::optional<fs::path> InProfile(const fs::path& base,
                                      std::vector<std::string_view> toProfile) const {
        toProfile.push_back({});
        for (std::string_view documents : kProfileDocuments) {
            toProfile.back() = documents;
            if (auto found = InDocuments(base, toProfile))
                return found;
        }
        return std::nullopt;
    }

    std::optional<fs::path> InWine(const LocationEnvironment& environment) const {
        if (environment.winePrefix.empty())
            return std::nullopt;
        std::error_code error;
        if (environment.userName.empty() || !fs::is_directory(environment.winePrefix, error)) {
            Note(environment.winePrefix);
            return std::nullopt;
        }
        return InProfile(environment.winePrefix, {"drive_c", "users", environment.userName});
    }

    std::optional<fs::path> InProton(const LocationEnvironment& environment) const {
        for (const fs::path& root : environment.steamRoots) {
            std::error_code error;
            if (!root.empty() && !fs::is_directory(root, error))
                Note(root);
        }
        for (const fs::path& library : SteamLibraries(environment.steamRoots)) {
            std::error_code error;
            if (!fs::is_directory(library, error)) {
                Note(library); // a library on a drive that is not mounted
                continue;
            }
            // Older Steam clients wrote "SteamApps": the case is not matched.
            if (auto found = InProfile(library, {"steamapps", "compatdata", kSteamAppId, "pfx",
                                                 "drive_c", "users", "steamuser"}))
                return found;
        }
        return std::nullopt;
    }

private:
    std::vector<fs::path>* m_searched;
};

std::optional<fs::path> Remembered(SettingsStore& settings, const Search& search) {
    const std::string remembered = settings.GetProfileString(kMainSection, kLogbookKey, "");
    if (remembered.empty())
        return std::nullopt;
    const fs::path path = PathFromUtf8(remembered);
    search.Note(path);
    return IsUsableFile(path) ? std::optional(path) : std::nullopt;
}

} // namespace

std::optional<fs::path> FindLogbookWithoutDialog(SettingsStore& settings,
                                                 const LocationEnvironment& environment,
                                                 std::vector<fs::path>* searched) {
    const Search search(searched);
    if (auto found = Remembered(settings, search))
        return found;
    if (!environment.documents.empty())
        if (auto found = search.InDocuments(environment.documents))
            return found;
    if (auto found = search.InWine(environment))
        return found;
    if (auto found = search.InProton(environment))
        return found;
    for (const fs::path& installation : XPlaneInstallations(environment, searched))
        if (auto found = XPlaneLogbookIn(installation, searched))
            return found;
    return std::nullopt;
}

namespace {

fs::path DialogStartFolder(const LocationEnvironment& environment) {
    std::error_code error;
    return fs::is_directory(environment.documents, error) ? environment.documents
                                                          : environment.home;
}

// The user's choice, kept only when it names a file: a typed name of a file
// that does not exist, or a folder, counts as no choice.
std::optional<fs::path> AskForLogbook(const AskLogbookPathFn& askLogbookPath,
                                      const fs::path& startFolder) {
    std::optional<fs::path> path = askLogbookPath(startFolder);
    if (path && !IsUsableFile(*path))
        path.reset();
    return path;
}

} // namespace

void RememberLogbook(SettingsStore& settings, const fs::path& path) {
    settings.WriteProfileString(kMainSection, kLogbookKey, PathToUtf8(path));
}

std::optional<fs::path> LocateLogbook(SettingsStore& settings,
                                      const LocationEnvironment& environment,
                                      const AskLogbookPathFn& askLogbookPath) {
    std::optional<fs::path> path = FindLogbookWithoutDialog(settings, environment, nullptr);
    if (!path && askLogbookPath)
        path = AskForLogbook(askLogbookPath, DialogStartFolder(environment));
    if (!path)
        return std::nullopt;
    // Remembered before the file is read, so a logbook that fails to load is
    // still the one offered first next time.
    RememberLogbook(settings, *path);
    return path;
}

std::optional<fs::path> ChooseLogbook(SettingsStore& settings,
                                      const LocationEnvironment& environment,
                                      const AskLogbookPathFn& askLogbookPath,
                                      const fs::path& current) {
    std::error_code error;
    const fs::path currentFolder = current.parent_path();
    const bool inCurrentFolder = !current.empty() && fs::is_directory(currentFolder, error);
    std::optional<fs::path> path = AskForLogbook(
        askLogbookPath, inCurrentFolder ? currentFolder : DialogStartFolder(environment));
    if (path)
        RememberLogbook(settings, *path);
    return path;
}

} // namespace quill
