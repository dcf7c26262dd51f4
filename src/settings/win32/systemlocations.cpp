// Where the simulator keeps its logbook on Windows: in the user's documents
// folder, as the shell names it. (Wine and Proton prefixes are Linux's.)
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

} // namespace

LocationEnvironment LocationEnvironment::FromSystem() {
    LocationEnvironment environment;
    environment.documents = DocumentsFolder();
    environment.home = EnvironmentFolder(L"USERPROFILE");
    return environment;
}

} // namespace quill
