/*
 * Chooses the notice over an empty logbook list from whether a path exists and whether it was
 * read, with a default reason when none was recorded.
 */
#include "logbooknotice.h"

#include "core/pathtext.h"

namespace quill {

std::string EmptyLogbookNotice(const LogbookShown& shown) {
    if (shown.read)
        return {};
    if (shown.path.empty())
        return "No logbook found. Press Ctrl+O or right-click to open one.";
    const std::string reason = shown.failure.empty() ? "Cannot be opened" : shown.failure;
    return "Cannot read " + PathToUtf8(shown.path) + ": " + reason + ".";
}

} // namespace quill
