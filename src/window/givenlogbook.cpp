/*
 * Opens the logbook at a given path in the shown logbook, and stores it in the settings only when
 * it was read.
 */
#include "givenlogbook.h"

#include "settings/logbooklocation.h"

namespace quill {

void OpenGivenLogbook(ShownLogbook& shown, SettingsStore& settings,
                      const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        full = path;
    // A path that cannot be made absolute is opened as given; normalising makes "a/./b/../c" show
    // and be remembered as "a/c".
    shown.Open(full.lexically_normal());
    if (shown.Shown().read)
        RememberLogbook(settings, shown.Shown().path);
}

} // namespace quill
