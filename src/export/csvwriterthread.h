#pragma once

#include "core/texttable.h"
#include "delimitedwriter.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quill {

// Writes a list's delimited file on a thread of its own while the list is
// still being filled, so that formatting and the kernel's writes overlap the
// loading pass. The rows are handed over in file order as they are added;
// the file gets the bytes WriteDelimitedList would write for the same rows,
// through the same temporary file and rename.
//
// The rows' text must stay where it is until Finish returns (TextTable never
// moves a row's text), and list's columns must not change meanwhile.
class CsvWriterThread {
public:
    CsvWriterThread(const std::filesystem::path& path, const TextTable& list, char separator);
    CsvWriterThread(const CsvWriterThread&) = delete;
    CsvWriterThread& operator=(const CsvWriterThread&) = delete;
    // Without Finish (the loading pass failed), the file is left unwritten.
    ~CsvWriterThread();

    // From the filling thread only.
    void Add(TextTable::RowView row);
    // Writes the rows not yet written and puts the file in place; false, with
    // error saying what failed, when it could not be written.
    bool Finish(std::string* error);

private:
    void Run(std::filesystem::path path, const TextTable& list, char separator);
    void HandOver(bool last);

    // Filled by Add and handed over in batches, so that the lock is taken
    // once per some thousand rows.
    std::vector<TextTable::RowView> batch_;
    std::mutex mutex_;
    std::condition_variable handedOver_;
    std::vector<TextTable::RowView> pending_; // guarded by mutex_
    bool last_ = false;                       // guarded by mutex_
    bool abandoned_ = false;                  // guarded by mutex_
    bool written_ = false;                    // set by the thread, read after join
    std::string error_;                       // the same
    std::thread thread_;
};

} // namespace quill
