#include "textlayout.h"

#include "core/flushbuffer.h"
#include "core/utf8text.h"
#include "core/windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quill {

namespace {

// The widest a column is padded to: a longer cell is written whole and
// shifts the rest of its row, so that one long cell (a flight with thousands
// of landings) does not pad every other row to its width.
constexpr std::size_t kMaxColumnWidth = 40;

bool IsPlainAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

// Whether eight bytes are all plain ASCII, tested at once: a byte below 0x20
// borrows into its top bit when 0x20 is taken away, and one above 0x7E
// carries into it when 0x01 is added.
bool ArePlainAscii(const char* at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kTops = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t below = (word - 0x20 * kOnes) & ~word & kTops;
    const std::uint64_t above = ((word + kOnes) | word) & kTops;
    return (below | above) == 0;
}

// A UTF-8 character as the terminal shows it: controls, C1 ones too, as blanks.
void AppendDisplayCharacter(std::string& out, std::string_view cell, std::size_t& at) {
    char32_t code = 0;
    const std::size_t length = Utf8Length(cell, at, code);
    if (length == 0 || code < 0x20 || (code >= 0x7F && code <= 0x9F))
        out += ' ';
    else
        out.append(cell, at, length);
    at += length == 0 ? 1 : length;
}

// A cell as the terminal shows it: in UTF-8, controls as blanks. Runs of
// plain ASCII, nearly every cell of a logbook, are copied as they are.
void AppendDisplayText(std::string& out, std::string_view cell, TextEncoding encoding) {
    std::size_t i = 0;
    while (i < cell.size()) {
        std::size_t plain = i;
        while (plain + 8 <= cell.size() && ArePlainAscii(cell.data() + plain))
            plain += 8;
        while (plain < cell.size() && IsPlainAscii(static_cast<unsigned char>(cell[plain])))
            ++plain;
        out.append(cell, i, plain - i);
        if (plain == cell.size())
            return;
        if (encoding == TextEncoding::Utf8) {
            AppendDisplayCharacter(out, cell, plain);
            i = plain;
            continue;
        }
        const auto byte = static_cast<unsigned char>(cell[plain]);
        if (byte < 0x20 || byte == 0x7F)
            out += ' ';
        else
            AppendWindows1252AsUtf8(out, cell.substr(plain, 1));
        i = plain + 1;
    }
}

// Whether a whole text is plain ASCII, eight bytes at a time.
bool IsPlainText(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
        if (!ArePlainAscii(text.data() + i))
            return false;
    for (; i < text.size(); ++i)
        if (!IsPlainAscii(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Each byte of a Windows-1252 text is one character on the terminal.
std::size_t DisplayWidth(std::string_view cell, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? Utf8CharacterCount(cell) : cell.size();
}

// The blanks after a cell: up to the column's width, then two.
std::size_t Padding(std::size_t columnWidth, std::size_t cellWidth) {
    return (cellWidth < columnWidth ? columnWidth - cellWidth : 0) + 2;
}

} // namespace

AlignedTableText::AlignedTableText(const TextTable& list)
    : m_list(list), m_widths(list.ColumnCount()), m_lines([this](std::string_view text) {
          m_out->write(text.data(), static_cast<std::streamsize>(text.size()));
      }) {
    for (std::size_t k = 0; k < m_widths.size(); ++k)
        m_widths[k] = DisplayWidth(list.Column(k).title, TextEncoding::Windows1252);
}

template <typename CellAt> void AlignedTableText::Measure(CellAt cellAt) {
    for (std::size_t k = 0; k < m_widths.size(); ++k)
        m_widths[k] = std::max(m_widths[k], DisplayWidth(cellAt(k), m_list.Encoding()));
}

void AlignedTableText::Measure(const FlightRowText& row) {
    Measure([&](std::size_t k) { return row.Cell(k); });
}

void AlignedTableText::Measure(TextTable::RowView row) {
    Measure([&](std::size_t k) { return row.Cell(k); });
}

void AlignedTableText::Begin(std::ostream& out, std::string_view name) {
    m_out = &out;
    const std::size_t columns = m_widths.size();
    m_lineWidth = 0;
    for (std::size_t k = 0; k < columns; ++k) {
        m_widths[k] = std::min(m_widths[k], kMaxColumnWidth);
        m_lineWidth += m_widths[k] + (k + 1 < columns ? 2 : 0);
    }
    char* at = m_lines.Reserve(name.size() + 1);
    if (!name.empty())
        std::memcpy(at, name.data(), name.size());
    EndLine(at, at + name.size());
    Write([&](std::size_t k) { return std::string_view(m_list.Column(k).title); }, false, 0);
}

// A line written at begin, ending at end: trailing blanks are dropped and the
// newline added (its room reserved with the line).
void AlignedTableText::EndLine(char* begin, char* end) {
    while (end != begin && end[-1] == ' ')
        --end;
    *end++ = '\n';
    m_lines.Commit(end);
    m_lines.FlushWhenFull();
}

// plain: every cell is plain ASCII, textLength bytes in all.
template <typename CellAt>
void AlignedTableText::Write(CellAt cellAt, bool plain, std::size_t textLength) {
    const std::size_t columns = m_widths.size();
    if (!plain) {
        m_line.clear();
        for (std::size_t k = 0; k < columns; ++k) {
            const std::string_view cell = cellAt(k);
            AppendDisplayText(m_line, cell, m_list.Encoding());
            if (k + 1 < columns)
                m_line.append(Padding(m_widths[k], DisplayWidth(cell, m_list.Encoding())), ' ');
        }
        char* at = m_lines.Reserve(m_line.size() + 1);
        std::memcpy(at, m_line.data(), m_line.size());
        EndLine(at, at + m_line.size());
        return;
    }
    // Plain ASCII is shown as it is stored: copied straight into place.
    char* const begin = m_lines.Reserve(m_lineWidth + textLength + 1);
    char* at = begin;
    for (std::size_t k = 0; k < columns; ++k) {
        const std::string_view cell = cellAt(k);
        if (!cell.empty())
            std::memcpy(at, cell.data(), cell.size());
        at += cell.size();
        if (k + 1 < columns) {
            const std::size_t padding = Padding(m_widths[k], cell.size());
            std::memset(at, ' ', padding);
            at += padding;
        }
    }
    EndLine(begin, at);
}

void AlignedTableText::Write(const FlightRowText& row) {
    Write([&](std::size_t k) { return row.Cell(k); }, IsPlainText(row.Text()), row.Text().size());
}

void AlignedTableText::Write(TextTable::RowView row) {
    Write([&](std::size_t k) { return row.Cell(k); }, IsPlainText(row.Text()), row.TextLength());
}

void AlignedTableText::Finish() {
    m_lines.Flush();
}

void WriteAlignedTable(std::ostream& out, std::string_view name, const TextTable& list) {
    AlignedTableText text(list);
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        text.Measure(list.Row(r));
    text.Begin(out, name);
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        text.Write(list.Row(r));
    text.Finish();
}

} // namespace quill
