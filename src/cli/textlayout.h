#pragma once

#include "core/flightrows.h"
#include "core/flushbuffer.h"
#include "core/texttable.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// A list as aligned plain text for a terminal: its name, the column titles,
// then every row, columns padded to their widest cell but to at most 40
// characters: a longer cell is written whole and shifts the rest of its row.
// Cells are written in UTF-8 and control characters shown as blanks.
void WriteAlignedTable(std::ostream& out, std::string_view name, const TextTable& list);

// The same text for rows that are not kept: the widths are measured first
// (every row's cells given to Measure), then the rows are written one by one
// in the same layout.
class AlignedTableText {
public:
    // list gives the column titles, which count towards the widths.
    explicit AlignedTableText(const TextTable& list);

    void Measure(const FlightRowText& row);
    void Measure(TextTable::RowView row);

    // After every Measure: the name and the title line, then the rows, then
    // Finish, which hands the last of the text to out.
    void Begin(std::ostream& out, std::string_view name);
    void Write(const FlightRowText& row);
    void Write(TextTable::RowView row);
    void Finish();

private:
    template <typename CellAt> void Measure(CellAt cellAt);
    template <typename CellAt> void Write(CellAt cellAt, bool plain, std::size_t textLength);
    void EndLine(char* begin, char* end);

    const TextTable& m_list;
    std::vector<std::size_t> m_widths;
    std::size_t m_lineWidth = 0;
    std::ostream* m_out = nullptr;
    FlushBuffer m_lines;
    std::string m_line;
};

} // namespace quill
