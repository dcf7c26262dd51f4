#pragma once

#include <string>
#include <string_view>

namespace quill {

// The program's per-user strings, by section and name. Every read of a value
// that is missing or cannot be read gives "" (or the default given); every
// write that fails is ignored.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string GetProfileString(std::string_view section, std::string_view name,
                                         std::string_view defaultValue = {}) = 0;
    virtual void WriteProfileString(std::string_view section, std::string_view name,
                                    std::string_view value) = 0;
};

// The maker whose name keys the settings: HKEY_CURRENT_USER\Software\Kelvane on
// Windows, ~/.config/Kelvane on Linux.
inline constexpr char kSettingsOrganization[] = "Kelvane";
// The window's executable, whose settings quillmere-cli reads.
inline constexpr char kWindowApplicationName[] = "quillmere";

// The section and keys the program uses.
inline constexpr std::string_view kMainSection = "MAIN";
inline constexpr std::string_view kLogbookKey = "LOGBOOK";
inline constexpr std::string_view kExportPathKey = "EXPORTPATH";

} // namespace quill
