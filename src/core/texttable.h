#pragma once

#include "textencoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct ColumnSpec {
    std::string title;
    int width = 0;       // pixels; a number column's least width
    bool number = false; // holds numbers: its longest cell is kept
};

// One of the program's four lists: column titles and widths, and rows of 8-bit
// text cells kept exactly as read from the logbook, in the logbook's encoding. It is the only store
// of what was read; exports, the clipboard and sorting all work on it.
//
// Rows live packed in large blocks (no heap allocation per cell), so a list of
// a million flights costs little more than its text. A row is addressed by its
// current display index; sorting only permutes row handles.
class TextTable {
public:
    explicit TextTable(std::vector<ColumnSpec> columns = {});
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;
    TextTable(TextTable&&) noexcept = default;
    TextTable& operator=(TextTable&&) noexcept = default;

    std::size_t ColumnCount() const { return m_columns.size(); }
    const ColumnSpec& Column(std::size_t index) const { return m_columns[index]; }
    const std::vector<ColumnSpec>& Columns() const { return m_columns; }

    // How the cells' texts are encoded; titles are ASCII.
    TextEncoding Encoding() const { return m_encoding; }
    void SetEncoding(TextEncoding encoding) { m_encoding = encoding; }

    std::size_t RowCount() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }

    // Room for this many row handles without growing: a list filled with a
    // known most number of rows is not copied as it grows.
    void ReserveRows(std::size_t rows) { m_rows.reserve(rows); }

    // Appends a whole row at once; missing cells are empty, extra ones ignored.
    void AppendRow(const std::string_view* cells, std::size_t count);
    void AppendRow(std::initializer_list<std::string_view> cells) {
        AppendRow(cells.begin(), cells.size());
    }
    // The same for a row given as its cells written one after the other in
    // column order, cellEnds[i] being where cell i ends in text (non-decreasing,
    // at most text.size()). The row is copied in one piece.
    void AppendJoinedRow(std::string_view text, const std::uint32_t* cellEnds, std::size_t count);

    // Empty for a row or column out of range.
    std::string_view GetItemText(std::size_t row, std::size_t column) const;
    // The longest cell of a number column so far, the first of equal length;
    // noted as rows are appended, so that a window measures one text rather
    // than every row. Empty for another column or before the first row.
    std::string_view LongestCell(std::size_t column) const {
        return column < m_longest.size() ? m_longest[column] : std::string_view();
    }
    void DeleteAllItems();

    // One row, for reading many of its cells: no range check per cell. The
    // text it points at never moves: it stays valid, whatever the list's rows
    // become later, until DeleteAllItems or the list's end.
    class RowView {
    public:
        // column < ColumnCount()
        std::string_view Cell(std::size_t column) const {
            const std::uint32_t begin = column == 0 ? 0 : End(column - 1);
            return {m_text + begin, End(column) - begin};
        }
        // The bytes of all its cells together.
        std::size_t TextLength() const { return m_columns == 0 ? 0 : End(m_columns - 1); }
        // All its cells one after another.
        std::string_view Text() const { return {m_text, TextLength()}; }

    private:
        friend class TextTable;
        RowView(const char* row, std::size_t columns)
            : m_ends(row + 1), m_text(m_ends + columns * static_cast<unsigned char>(*row)),
              m_columns(columns), m_width(static_cast<unsigned char>(*row)) {}
        std::uint32_t End(std::size_t column) const {
            const char* at = m_ends + column * m_width;
            if (m_width == 1)
                return static_cast<unsigned char>(*at);
            if (m_width == 2) {
                std::uint16_t end;
                std::memcpy(&end, at, sizeof end);
                return end;
            }
            std::uint32_t end;
            std::memcpy(&end, at, sizeof end);
            return end;
        }

        const char* m_ends;
        const char* m_text;
        std::size_t m_columns;
        unsigned m_width;
    };
    // row < RowCount()
    RowView Row(std::size_t row) const { return RowView(m_rows[row], m_columns.size()); }

    // Reorders the rows; rows whose keys compare equal keep their order.
    // less(a, b) receives display row indices as they were before the sort.
    // Returns the order made: the row now at i stood at order[i] before.
    std::vector<std::size_t>
    StableSortRows(const std::function<bool(std::size_t, std::size_t)>& less);
    // Puts the rows in the order given: the row now at i stood at order[i]
    // before. order is a permutation of the display indices.
    void ReorderRows(const std::vector<std::size_t>& order);

private:
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    // Row layout: one byte giving the width of the offsets that follow (1, 2
    // or 4 bytes, the fewest that hold the row's text length), for each
    // column the offset where its text ends, counted from the end of these
    // offsets, then the texts of all columns one after the other. A cell is
    // then found without walking the row, and a flight's row of some 90
    // bytes of text spends 16 bytes on them rather than 60: the rows of a
    // million flights are a third smaller, fewer pages to fault in.
    const char* StoreRow(const std::string_view* cells, std::size_t count);
    // Room for a row of textBytes bytes of text, its first byte giving the
    // width of its offsets.
    char* AllocateRow(std::size_t textBytes);
    char* Allocate(std::size_t bytes);
    void NoteLongestCells(const char* row);

    std::vector<ColumnSpec> m_columns;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::vector<std::size_t> m_numberColumns;
    // By column; views into the blocks, which never move.
    std::vector<std::string_view> m_longest;
    std::vector<const char*> m_rows;
    std::vector<Block> m_blocks;
};

} // namespace quill
