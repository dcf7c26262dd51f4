#pragma once

#include "settings/settingsstore.h"

#include <string>

namespace quill {

// The per-user settings in the registry, below the key
// HKEY_CURRENT_USER\Software\<maker>\<application>\<section>: every value a
// REG_SZ string (UTF-16 in the registry, UTF-8 here). Every operation opens the key afresh, so a
// value written by another process is seen.
class RegistrySettingsStore : public SettingsStore {
public:
    enum class Access {
        ReadWrite, // the window: opening a section creates its keys
        ReadOnly,  // quillmere-cli: never creates or writes anything
    };

    RegistrySettingsStore(std::wstring maker, std::wstring application,
                          Access access = Access::ReadWrite);

    std::string GetProfileString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue = {}) override;
    void WriteProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override;

    // Software\<maker>\<application>\<section>, below HKEY_CURRENT_USER.
    std::wstring KeyPath(std::string_view section) const;

private:
    std::wstring m_maker;
    std::wstring m_application;
    Access m_access;
};

// The running program's file name without folder and extension: the
// application name its settings are kept under ("Quillmere" for Quillmere.exe).
std::wstring ExecutableBaseName();

} // namespace quill
