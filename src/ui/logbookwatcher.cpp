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
    : QObject(parent), m_busy(std::move(busy)), m_changed(std::move(changed)) {
    m_timer.setSingleShot(true);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LogbookWatcher::OnChange);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LogbookWatcher::OnChange);
    connect(&m_timer, &QTimer::timeout, this, &LogbookWatcher::OnTimer);
}

void LogbookWatcher::Watch(const std::filesystem::path& path) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path;
    if (path.empty())
        return;
    m_watcher.addPath(ToQt(WatchedFolder(path)));
    WatchAgain();
}

void LogbookWatcher::WatchAgain() {
    // A file replaced by a rename is a new file: the watch on the old one
    // ended with it. A database's write-ahead log changes while the
    // database itself does not.
    for (const QString& file : {ToQt(m_path), ToQt(WriteAheadLog(m_path))}) {
        if (!m_watcher.files().contains(file) && QFile::exists(file))
            m_watcher.addPath(file);
    }
}

void LogbookWatcher::OnChange() {
    WatchAgain();
    // The folder changes with every file the simulator writes beside the
    // logbook: only a logbook unlike the one shown counts.
    if (!m_changed())
        return;
    m_schedule.Changed();
    m_timer.start(ReloadSchedule::kQuietMilliseconds);
}

void LogbookWatcher::LookAgainIn(std::chrono::milliseconds wait) {
    m_schedule.Changed();
    m_timer.start(wait);
}

void LogbookWatcher::OnTimer() {
    switch (m_schedule.TimerFired(m_busy && m_busy())) {
    case ReloadSchedule::Step::Nothing:
        break;
    case ReloadSchedule::Step::WaitWhileBusy:
        m_timer.start(ReloadSchedule::kBusyRetryMilliseconds);
        break;
    case ReloadSchedule::Step::Reload:
        emit reloadDue();
        break;
    }
}

} // namespace quill
