#pragma once

#include "settings/settingsstore.h"

#include <QString>

#include <filesystem>
#include <memory>

class QSettings;

namespace quill {

// The per-user settings as an INI file, `~/.config/<organisation>/<application>.conf`
// (the XDG configuration folder), as QSettings' native format keeps them. Every operation opens the
// store afresh, so a value written by another process is seen and a write that failed leaves
// nothing behind.
class QtSettingsStore : public SettingsStore {
public:
    // "Kelvane" and the application's name, by default the executable's base
    // name, so a renamed copy keeps settings of its own.
    QtSettingsStore();
    QtSettingsStore(QString organization, QString application);
    // An INI file at this path instead.
    explicit QtSettingsStore(const std::filesystem::path& file);

    std::string GetProfileString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue = {}) override;
    void WriteProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override;

private:
    std::unique_ptr<QSettings> Open() const;

    QString m_file;
};

} // namespace quill
