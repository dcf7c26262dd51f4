#include "shownlogbook.h"

#include "core/loadingpass.h"
#include "core/recordchain.h"

#include <fstream>

namespace quill {

namespace {

// Whether the reader would get every record of the file: it opens, and its
// chain of records ends at its end.
bool IsWholeLogbook(const std::filesystem::path& path) {
    return std::ifstream(path, std::ios::binary).is_open() && !EndsInsideRecord(path);
}

} // namespace

ShownLogbook::ShownLogbook(View& view, const SortState& sort) : view_(view), sort_(sort) {}

void ShownLogbook::Open(const std::filesystem::path& path) {
    // Watched before its stamp is taken: a change during the read is seen.
    view_.WatchLogbook(path);
    Read(path, Replacement::Another);
}

void ShownLogbook::ReadAgain() {
    if (!shown_.path.empty())
        Read(shown_.path, Replacement::Again);
}

void ShownLogbook::Read(const std::filesystem::path& path, Replacement replacement) {
    const FileStamp stamp = ReadFileStamp(path);
    view_.ListsReplacing(replacement);
    // The loading pass appends flight rows: the lists start empty, so no
    // logbook's rows are ever shown under another's.
    lists_ = {};
    shown_ = {path, false, {}};
    if (const Result loaded = LoadLogbookFile(path, lists_, summary_); loaded)
        shown_.read = true;
    else
        shown_.failure = loaded.GetFailure().reason;
    SortAsLastSorted(lists_, sort_);
    stamp_ = stamp;
    settling_.reset();
    view_.ListsReplaced(replacement);
}

std::optional<std::chrono::milliseconds>
ShownLogbook::ReadAgainWhenSettled(std::chrono::steady_clock::time_point now) {
    if (shown_.path.empty())
        return std::nullopt;
    const FileStamp stamp = ReadFileStamp(shown_.path);
    // Gone while the simulator replaces it: its return is a change of its own.
    if (!stamp.exists || stamp == stamp_)
        return std::nullopt;
    if (IsWholeLogbook(shown_.path)) {
        ReadAgain();
        return std::nullopt;
    }
    if (!settling_ || settling_->stamp != stamp) {
        settling_ = Settling{stamp, now};
        return kSettleTime;
    }
    const auto waited = now - settling_->since;
    if (waited >= kSettleTime) {
        ReadAgain();
        return std::nullopt;
    }
    return std::chrono::ceil<std::chrono::milliseconds>(kSettleTime - waited);
}

bool ShownLogbook::ChangedSinceRead() const {
    const FileStamp now = ReadFileStamp(shown_.path);
    return now.exists && now != stamp_;
}

} // namespace quill
