#pragma once

#include "atomicfile.h"
#include "core/flushbuffer.h"
#include "core/texttable.h"
#include "delimitedwriter.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// A list's delimited file written from lines handed over one by one and not
// kept, so that the loading pass never has to store its rows. The file gets
// the bytes WriteDelimitedList would write for the same rows, through the
// same temporary file and rename.
class DelimitedLineFile {
public:
    // list gives the column titles; quoting is that of the lines handed over.
    DelimitedLineFile(const std::filesystem::path& path, const TextTable& list, char separator,
                      Quoting quoting = Quoting::None);
    DelimitedLineFile(const DelimitedLineFile&) = delete;
    DelimitedLineFile& operator=(const DelimitedLineFile&) = delete;
    // Without Finish (the loading pass failed), the file is left unwritten.
    ~DelimitedLineFile() = default;

    // The buffer the lines go through, each CR LF ended as WriteDelimitedList
    // writes a row, whole lines between flushes. Once a write failed, what
    // it is given goes nowhere.
    FlushBuffer& Lines() { return m_lines; }
    // Writes the lines not yet written and puts the file in place.
    Result Finish();
    // Writes the lines not yet written; the file is then Ready, for the
    // caller to put in place with others through File().
    Result Ready();
    AtomicFile& File() { return m_file; }

private:
    AtomicFile m_file;
    Result m_written;
    FlushBuffer m_lines;
};

} // namespace quill
