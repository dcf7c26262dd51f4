#pragma once

#include "settings/settingsstore.h"
#include "shownlogbook.h"

#include <filesystem>

namespace quill {

// A logbook the pilot names outside the open-file dialog, on the command line
// or by dropping it on the window: read in place of what is shown (a relative
// path from the current folder) and remembered as "LOGBOOK" once it was read,
// as Open Logbook remembers its choice. One that cannot be read shows why
// over the empty logbook list ("Cannot read PATH: REASON.") and "LOGBOOK"
// stays as it was, so a mistyped name does not make the next start forget
// the pilot's own logbook.
void OpenGivenLogbook(ShownLogbook& shown, SettingsStore& settings,
                      const std::filesystem::path& path);

} // namespace quill
