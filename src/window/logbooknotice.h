#pragma once

#include <filesystem>
#include <string>

namespace quill {

// What the window has of its logbook, for the notice it draws over an empty
// logbook list.
struct LogbookShown {
    std::filesystem::path path; // empty: none was found or chosen
    bool read = false;          // the file was opened and read
    std::string failure;        // why it could not be read
};

// The notice over the empty logbook list: how to open one when none was
// found, why the one found cannot be read, or "" when the logbook was read.
// It is drawn by the list, never added as a row, so nothing counts or
// exports it.
std::string EmptyLogbookNotice(const LogbookShown& shown);

} // namespace quill
