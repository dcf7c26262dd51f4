#include "shownlogbook.h"

#include "formats/loadingpass.h"
#include "formats/logbookfile.h"

#include <fstream>

namespace quill {

namespace {

// Whether the reader would get every record of the file: it opens, and its
// chain of records ends at its end.
bool IsWholeLogbook(const std::filesystem::path& path) {
    return std::ifstream(path, std::ios::binary).is_open() && !LogbookBeingWritten(path);
}

} // namespace

ShownLogbook::ShownLogbook(View& view, const SortState& sort) : m_view(view), m_sort(sort) {}

void ShownLogbook::Open(const std::filesystem::path& path) {
    // Watched before its stamp is taken: a change during the read is seen.
    m_view.WatchLogbook(path);
    Read(path, Replacement::Another);
}

void ShownLogbook::ReadAgain() {
    if (!m_shown.path.empty())
        Read(m_shown.path, Replacement::Again);
}

void ShownLogbook::Read(const std::filesystem::path& path, Replacement replacement) {
    const FileStamp stamp = ReadFileStamp(path);
    m_view.ListsReplacing(replacement);
    // The loading pass appends flight rows: the lists start empty, so no
    // logbook's rows are ever shown under another's.
    m_lists = {};
    m_shown = {path, false, {}};
    try {
        if (const Result loaded = LoadLogbookFile(path, m_lists, m_summary); loaded)
            m_shown.read = true;
        else
            m_shown.failure = loaded.GetFailure().reason;
        SortAsLastSorted(m_lists, m_sort);
    } catch (...) {
        // Memory running out midway is a read that failed: the lists empty
        // again, the notice says why, and the view gets its lists back.
        m_lists = {};
        m_shown = {path, false, CurrentExceptionReason()};
    }
    m_stamp = stamp;
    m_settling.reset();
    m_view.ListsReplaced(replacement);
}

std::optional<std::chrono::milliseconds>
ShownLogbook::ReadAgainWhenSettled(std::chrono::steady_clock::time_point now) {
    if (m_shown.path.empty())
        return std::nullopt;
    const FileStamp stamp = ReadFileStamp(m_shown.path);
    // Gone while the simulator replaces it: its return is a change of its own.
    if (!stamp.exists || stamp == m_stamp)
        return std::nullopt;
    if (IsWholeLogbook(m_shown.path)) {
        ReadAgain();
        return std::nullopt;
    }
    if (!m_settling || m_settling->stamp != stamp) {
        m_settling = Settling{stamp, now};
        return kSettleTime;
    }
    const auto waited = now - m_settling->since;
    if (waited >= kSettleTime) {
        ReadAgain();
        return std::nullopt;
    }
    return std::chrono::ceil<std::chrono::milliseconds>(kSettleTime - waited);
}

bool ShownLogbook::ChangedSinceRead() const {
    const FileStamp now = ReadFileStamp(m_shown.path);
    return now.exists && now != m_stamp;
}

} // namespace quill
