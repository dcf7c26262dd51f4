#pragma once

#include "window/logbookreload.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>

namespace quill {

// Watches the logbook file and its folder, so that a file the simulator
// rewrites in place or replaces by a rename is followed, and says when to
// read it again: once it has been quiet for a second and the window is not
// busy. Nothing is ever written to the logbook.
class LogbookWatcher : public QObject {
    Q_OBJECT
public:
    // `busy` tells whether a menu, a dialog or an export is open; `changed`
    // whether the file differs from what was last read of it, so that only
    // a change of the logbook itself asks for a reload.
    LogbookWatcher(std::function<bool()> busy, std::function<bool()> changed,
                   QObject* parent = nullptr);

    // Follows this file from now on.
    void Watch(const std::filesystem::path& path);
    // Asks for a reload again after a while, changed or not: the file was
    // not ready to be read yet.
    void LookAgainIn(std::chrono::milliseconds wait);

signals:
    // The file changed and has been quiet since, and the window is not busy.
    void reloadDue();

private:
    void OnChange();
    void OnTimer();
    void WatchAgain();

    std::function<bool()> m_busy;
    std::function<bool()> m_changed;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    ReloadSchedule m_schedule;
    std::filesystem::path m_path;
};

} // namespace quill
