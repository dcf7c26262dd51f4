#include "logbookwatcher.h"

#include <QFile>

namespace quill {

namespace {

QString ToQt(const std::filesystem::path& path) {
    return QFile::decodeName(path.string().c_str());
}

} // namespace

LogbookWatcher::LogbookWatcher(std::function<bool()> busy, std::function<bool()> changed,
                               QObject* parent)
    : QObject(parent), busy_(std::move(busy)), changed_(std::move(changed)) {
    timer_.setSingleShot(true);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LogbookWatcher::OnChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LogbookWatcher::OnChange);
    connect(&timer_, &QTimer::timeout, this, &LogbookWatcher::OnTimer);
}

void LogbookWatcher::Watch(const std::filesystem::path& path) {
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = path;
    if (path.empty())
        return;
    watcher_.addPath(ToQt(path.parent_path()));
    WatchAgain();
}

void LogbookWatcher::WatchAgain() {
    // A file replaced by a rename is a new file: the watch on the old one
    // ended with it.
    const QString file = ToQt(path_);
    if (!watcher_.files().contains(file) && QFile::exists(file))
        watcher_.addPath(file);
}

void LogbookWatcher::OnChange() {
    WatchAgain();
    // The folder changes with every file the simulator writes beside the
    // logbook: only a logbook unlike the one shown counts.
    if (!changed_())
        return;
    schedule_.Changed();
    timer_.start(ReloadSchedule::kQuietMilliseconds);
}

void LogbookWatcher::LookAgainIn(std::chrono::milliseconds wait) {
    schedule_.Changed();
    timer_.start(wait);
}

void LogbookWatcher::OnTimer() {
    switch (schedule_.TimerFired(busy_ && busy_())) {
    case ReloadSchedule::Step::Nothing:
        break;
    case ReloadSchedule::Step::WaitWhileBusy:
        timer_.start(ReloadSchedule::kBusyRetryMilliseconds);
        break;
    case ReloadSchedule::Step::Reload:
        emit reloadDue();
        break;
    }
}

} // namespace quill
