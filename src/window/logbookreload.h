#pragma once

#include "core/logbooklists.h"
#include "headerclicks.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quill {

// What a reload looks at to tell whether the logbook changed: its size and
// the time of its last write. A file replaced by a rename changes both.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    // A database's write-ahead log beside it ("-wal"), where Little Navmap
    // writes a flight before it reaches the database itself.
    std::uintmax_t walSize = 0;
    std::filesystem::file_time_type walWritten{};

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp ReadFileStamp(const std::filesystem::path& path);

// The write-ahead log an SQLite database at path may have beside it.
std::filesystem::path WriteAheadLog(const std::filesystem::path& path);

// The folder to watch for changes to the logbook at `path`: its own, or the
// current one for a logbook named without a folder (a relative path kept in
// the settings).
std::filesystem::path WatchedFolder(const std::filesystem::path& path);

// The planes and airports lists sorted again as `sort` last sorted them,
// without toggling a direction: lists read afresh keep the order the pilot
// chose. Lists never sorted keep the order they were read in.
void SortAsLastSorted(LogbookLists& lists, const SortState& sort);

// When a watched logbook is read again: once no change has come for a quiet
// period, and never while a menu, a dialog or an export is open. The front
// end starts (or restarts) a one-shot timer of kQuietMilliseconds on every
// change, and acts on what TimerFired says.
class ReloadSchedule {
public:
    static constexpr int kQuietMilliseconds = 1000;
    // How soon to look again while the window is busy.
    static constexpr int kBusyRetryMilliseconds = 200;

    enum class Step { Nothing, Reload, WaitWhileBusy };

    // The file or its folder changed: a reload is owed once it is quiet.
    void Changed() { m_owed = true; }
    // The timer ran out. Reload: read the file now. WaitWhileBusy: start the
    // timer again with kBusyRetryMilliseconds. Nothing: no change is owed.
    Step TimerFired(bool busy);

private:
    bool m_owed = false;
};

// The first row of the logbook list to show after a reload: the same row as
// before, or the end of the list again when it was scrolled to its end, so
// a flight added at the end comes into view. `lastTop` is the largest first
// row the list could show, before and after.
int TopRowAfterReload(int top, int lastTopBefore, int lastTopAfter);

} // namespace quill
