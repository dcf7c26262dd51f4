#pragma once

#include "core/handoverqueue.h"
#include "core/texttable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace quill {

// Writes a list's delimited file from lines that are handed over one by one
// and not kept, so that the loading pass never has to store its rows: the
// lines are gathered into large buffers, and a thread of its own writes the
// full buffers while the lines keep coming. The file gets the bytes
// WriteDelimitedList would write for the same rows, through the same
// temporary file and rename. Without a second thread, the buffers are
// written as they fill.
class CsvWriterThread {
public:
    // list gives the column titles.
    CsvWriterThread(const std::filesystem::path& path, const TextTable& list, char separator);
    CsvWriterThread(const CsvWriterThread&) = delete;
    CsvWriterThread& operator=(const CsvWriterThread&) = delete;
    // Without Finish (the loading pass failed), the file is left unwritten.
    ~CsvWriterThread();

    // From one thread at a time: one line, CR LF ended, as
    // WriteDelimitedList writes a row.
    void AddLine(std::string_view line);
    // Writes the lines not yet written and puts the file in place; false, with
    // error saying what failed, when it could not be written.
    bool Finish(std::string* error);

private:
    struct Buffer {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        std::size_t size = 0;
    };

    Buffer NewBuffer(std::size_t atLeast);
    void HandOver();
    void Run();
    void Write(const Buffer& buffer);

    Buffer filling_;
    HandOverQueue<Buffer> full_;

    // The writing side, used by the thread or, without one, inline.
    struct Output;
    std::unique_ptr<Output> output_;
    std::thread thread_;
};

} // namespace quill
