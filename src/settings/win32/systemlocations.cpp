// Where the simulators keep their logbooks on Windows: FSX in the user's
// documents folder, as the shell names it; X-Plane where its lists in the
// local application data say, or in a Steam library. (Wine and Proton
// prefixes are Linux's.)
#include "settings/logbooklocation.h"

#include "windowsheaders.h"

#include <cstdlib>

#include <shlobj.h>

namespace quill {

namespace {

std::filesystem::path DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::filesystem::path(path);
    return {};
}

std::filesystem::path EnvironmentFolder(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// Steam's folder as Steam writes it for the user, with forward slashes.
std::filesystem::path SteamFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD bytes = sizeof path;
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", RRF_RT_REG_SZ,
                       nullptr, path, &bytes) != ERROR_SUCCESS)
        return {};
    return std::filesystem::path(path).make_preferred();
}

} // namespace

LocationEnvironment LocationEnvironment::FromSystem() {
    LocationEnvironment environment;
    environment.documents = DocumentsFolder();
    environment.home = EnvironmentFolder(L"USERPROFILE");
    environment.xplaneInstallLists = EnvironmentFolder(L"LOCALAPPDATA");
    if (std::filesystem::path steam = SteamFolder(); !steam.empty())
        environment.steamRoots.push_back(std::move(steam));
    return environment;
}

} // namespace quill
