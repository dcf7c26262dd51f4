#pragma once

#include "core/logbooklists.h"
#include "delimitedwriter.h"
#include "folderlock.h"
#include "linefile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The export of all lists into one folder, as logbook.csv, stats.csv,
// planes.csv and airports.csv, written while the logbook is read:
//
//   AllListsExport files(folder, separator);
//   files.Lock();               // another export into the folder is waited for
//   logbook.Open(path);         // the logbook first: it becomes known as input
//   files.Open();               // logbook.csv, refused when it is the logbook
//   StreamLogbook(logbook, ..., files.FlightLines());
//   files.Finish(lists);        // every file put in place, or why not
//
// logbook.csv gets the flight rows as they come (its title line first), so
// the logbook list never holds them; the other lists are written from lists
// at the end. A caller that holds the logbook list whole (the window) calls
// Lock and Finish alone, and logbook.csv is then written from that list.
// Every file is attempted whatever became of the others. Until Finish
// nothing is replaced: an export abandoned midway (the pass failed) leaves
// the folder as it was.
class AllListsExport {
public:
    struct FileResult {
        ListKind kind;
        std::filesystem::path path;
        Result written;
    };

    // An empty list is written as its title line: every file of an earlier
    // export is replaced, so the folder never mixes two logbooks' lists.
    // With Quoting::Rfc4180 the flight lines handed over are quoted
    // already and the lists' cells are UTF-8 (see Quoting).
    AllListsExport(std::filesystem::path folder, char separator, Quoting quoting = Quoting::None);

    Result Lock();
    // Starts logbook.csv. Its target is checked against the files being read
    // (never written over the logbook), so the logbook is opened first.
    void Open();
    // After Open: the buffer of logbook.csv, which takes the flight rows, CR
    // LF ended, in the order of the file (see DelimitedLineFile::Lines).
    FlushBuffer& FlightLines();
    // After the pass: logbook.csv, then the other lists, in file order. An
    // empty list is one without rows; the logbook list always has its
    // totals row once the logbook has been read.
    std::vector<FileResult> Finish(const LogbookLists& lists);

private:
    std::filesystem::path m_folder;
    char m_separator;
    Quoting m_quoting;
    FolderLock m_lock;
    std::optional<DelimitedLineFile> m_logbookCsv;
};

} // namespace quill
