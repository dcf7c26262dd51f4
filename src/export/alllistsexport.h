#pragma once

#include "core/logbooklists.h"
#include "delimitedwriter.h"
#include "folderlock.h"
#include "linefile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The export of all lists into one folder, as logbook.csv, stats.csv,
// planes.csv and airports.csv, written while the logbook is read:
//
//   AllListsExport files(folder, separator);
//   files.Lock();               // another export into the folder is waited for
//   logbook.Open(path);         // the logbook first: it becomes known as input
//   files.Open();               // logbook.csv, refused when it is the logbook
//   StreamLogbook(logbook, ..., files.FlightLines());
//   files.Finish(lists);        // all four put in place, or none and why
//
// logbook.csv gets the flight rows as they come (its title line first), so
// the logbook list never holds them; the other lists are written from lists
// at the end. A caller that holds the logbook list whole (the window) calls
// Lock and Finish alone, and logbook.csv is then written from that list.
//
// All or nothing, so that the folder never mixes two logbooks' lists: the
// four files are written whole and on disk under temporary names first; the
// first that cannot be is the failure, and none is put in place. Then they
// go in place, in file order, each older file kept aside until the four are
// in; when one cannot go in (another program holds it open on Windows), the
// older ones are put back. A signal or console event that ends the process
// meanwhile waits until the four are in or back. An export abandoned before
// Finish (the pass failed) leaves the folder as it was.
class AllListsExport {
public:
    // An empty list is written as its title line: every file of an earlier
    // export is replaced. With Quoting::Rfc4180 the flight lines handed over
    // are quoted already and the lists' cells are UTF-8 (see Quoting).
    AllListsExport(std::filesystem::path folder, char separator, Quoting quoting = Quoting::None);

    Result Lock();
    // Starts logbook.csv. Its target is checked against the files being read
    // (never written over the logbook), so the logbook is opened first.
    void Open();
    // After Open: the buffer of logbook.csv, which takes the flight rows, CR
    // LF ended, in the order of the file (see DelimitedLineFile::Lines).
    FlushBuffer& FlightLines();
    // After the pass: the four files in place, or the failure of the file
    // that stopped them, all four then as they were. An empty list is one
    // without rows; the logbook list always has its totals row once the
    // logbook has been read.
    Result Finish(const LogbookLists& lists);

private:
    Result WriteAndPlace(const LogbookLists& lists);

    std::filesystem::path m_folder;
    char m_separator;
    Quoting m_quoting;
    FolderLock m_lock;
    std::optional<DelimitedLineFile> m_logbookCsv;
};

} // namespace quill
