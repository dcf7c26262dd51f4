#pragma once

#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "headerclicks.h"
#include "logbooknotice.h"
#include "logbookreload.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace quill {

// The logbook a window shows and the four lists read from it. Every way a
// logbook comes to be shown goes through here: the first read, Open Logbook,
// F5 and the automatic reload all read the file into empty lists, sort them
// as last sorted, note the file's stamp and keep it watched, so the two
// windows cannot differ in any of it.
class ShownLogbook {
public:
    // Whether the lists are replaced by another logbook's or by the same
    // file read again (a reload keeps selected rows and the scroll position).
    enum class Replacement { Another, Again };

    // What a window does around a replacement of the lists.
    class View {
    public:
        virtual ~View() = default;
        // Before: the lists still hold what was shown; a view lets go of
        // their rows (and notes what it keeps across a reload).
        virtual void ListsReplacing(Replacement replacement) = 0;
        // After: the lists, Shown() and the notice are the new ones.
        virtual void ListsReplaced(Replacement replacement) = 0;
        // The file whose changes ask for a reload from now on.
        virtual void WatchLogbook(const std::filesystem::path& path) = 0;
    };

    // How long a file cut inside a record must stay unchanged before the
    // automatic reload reads it as it is: it was cut for good, not mid-write.
    static constexpr std::chrono::milliseconds kSettleTime{5000};

    explicit ShownLogbook(View& view, const SortState& sort = ProgramSortState());

    // Sorting reorders the rows in place; nothing else changes them.
    LogbookLists& Lists() { return m_lists; }
    const LogbookLists& Lists() const { return m_lists; }
    const LogbookSummary& Summary() const { return m_summary; }
    const LogbookShown& Shown() const { return m_shown; }

    // The first read and Open Logbook: the file at path in place of what is
    // shown. A file that cannot be read leaves empty lists and says why.
    void Open(const std::filesystem::path& path);
    // F5: the file shown read again as it is now, as a restart would read
    // it, whole, cut or gone. Nothing when no logbook was found or chosen.
    void ReadAgain();
    // The automatic reload, once changes have been quiet: the file is read
    // again when it is whole, or when it has stayed cut or unreadable and
    // unchanged for kSettleTime. Otherwise how long to wait before asking
    // again; nothing when it was read, or there is nothing to read.
    std::optional<std::chrono::milliseconds>
    ReadAgainWhenSettled(std::chrono::steady_clock::time_point now);
    // Whether the file now differs from the one last read: a change a
    // watcher saw in the folder concerns it.
    bool ChangedSinceRead() const;

private:
    void Read(const std::filesystem::path& path, Replacement replacement);

    struct Settling {
        FileStamp stamp;
        std::chrono::steady_clock::time_point since;
    };

    View& m_view;
    const SortState& m_sort;
    LogbookLists m_lists;
    LogbookSummary m_summary;
    LogbookShown m_shown;
    FileStamp m_stamp; // of the file as it was when last read
    std::optional<Settling> m_settling;
};

} // namespace quill
