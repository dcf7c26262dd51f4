#pragma once

#include "window/logbookreload.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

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
    // `busy` tells whether a menu, a dialog or an export is open.
    LogbookWatcher(std::function<bool()> busy, QObject* parent = nullptr);

    // Follows this file from now on; `shown` is the stamp of what was read.
    void Watch(const std::filesystem::path& path, const FileStamp& shown);
    // What was read of the file last (read whole or not), so that only a
    // later change asks for a reload.
    void SetShown(const FileStamp& shown) { shown_ = shown; }
    const std::filesystem::path& Path() const { return path_; }

signals:
    // The file changed and has been quiet since, and the window is not busy.
    void reloadDue();

private:
    void OnChange();
    void OnTimer();
    void WatchAgain();

    std::function<bool()> busy_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    ReloadSchedule schedule_;
    std::filesystem::path path_;
    FileStamp shown_;
};

} // namespace quill
