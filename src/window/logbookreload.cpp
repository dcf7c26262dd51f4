/*
 * Supports reloading a watched logbook: a stamp of the file and its write-ahead log for spotting
 * changes, the folder to watch, re-sorting as last clicked, a debounce of change notices, and the
 * scroll row kept across the reload.
 */
#include "logbookreload.h"

#include "core/rowsort.h"

#include <algorithm>

namespace quill {

FileStamp ReadFileStamp(const std::filesystem::path& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    // A file whose size or write time cannot be read stamps as missing, with every field at its
    // default.
    if (error)
        return {};
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    stamp.exists = true;
    const std::filesystem::path wal = WriteAheadLog(path);
    stamp.walSize = std::filesystem::file_size(wal, error);
    if (!error)
        stamp.walWritten = std::filesystem::last_write_time(wal, error);
    // A missing write-ahead log is usual; zeroing its fields makes its absence compare equal from
    // one stamp to the next.
    if (error) {
        stamp.walSize = 0;
        stamp.walWritten = {};
    }
    return stamp;
}

std::filesystem::path WriteAheadLog(const std::filesystem::path& path) {
    std::filesystem::path wal = path;
    wal += "-wal";
    return wal;
}

std::filesystem::path WatchedFolder(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void SortAsLastSorted(LogbookLists& lists, const SortState& sort) {
    for (const ListKind kind : {ListKind::Planes, ListKind::Airports})
        if (const std::optional<HeaderSort> last = LastSort(sort, kind))
            SortListRows(lists.List(kind), kind, last->column, last->ascending);
}

ReloadSchedule::Step ReloadSchedule::TimerFired(bool busy) {
    if (!m_owed)
        return Step::Nothing;
    if (busy)
        return Step::WaitWhileBusy;
    m_owed = false;
    return Step::Reload;
}

int TopRowAfterReload(int top, int lastTopBefore, int lastTopAfter) {
    // Example: the list could start at row 40 at most and was scrolled there; with 43 after the
    // reload, the top becomes 43. Otherwise top is held in 0..lastTopAfter, and an empty list's -1
    // gives 0.
    if (lastTopBefore > 0 && top >= lastTopBefore)
        return lastTopAfter;
    return std::clamp(top, 0, std::max(0, lastTopAfter));
}

} // namespace quill
