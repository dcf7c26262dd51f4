#pragma once

#include "cellvalues.h"
#include "core/textencoding.h"
#include "zipwriter.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// At most this many rows in a sheet, its header row included.
constexpr std::size_t kMaxSheetRows = 1048576;

// A column of a sheet: its title, what its cells hold, and the longest text
// it shows (the title included), in characters.
struct SheetColumn {
    std::string_view title;
    CellKind kind = CellKind::Text;
    std::size_t longestText = 0;
};

// The width of a column: its longest text, at most 60 characters, and two
// more.
double ColumnWidth(std::size_t longestText);

// One worksheet written as an entry of the workbook's archive while its rows
// come: the header row (bold, frozen, with an autofilter over the rows
// written), the column widths, then one row at a time, each cell typed by
// its column. Nothing of a row is kept once it is written.
class SheetWriter {
public:
    // The entry is begun at once.
    SheetWriter(ZipWriter& zip, std::string_view entryName, std::vector<SheetColumn> columns);

    // The cells of one row in column order; missing ones are empty. A cell
    // whose typed value (when typed is given, count of them) is not empty is
    // written as that value, any other typed by its column from its text.
    // False once the archive has failed or the sheet is full (see RowCount).
    bool AddRow(const std::string_view* cells, std::size_t count, const CellValue* typed = nullptr);
    // Ends the sheet's entry.
    bool Finish();
    // How the texts of the rows to come are encoded.
    void SetTextEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // Rows written, the header row included.
    std::size_t RowCount() const { return m_rows; }
    // The reference of the autofilter's range, such as "A1:O42".
    std::string FilterRange() const;

private:
    void AddCell(std::size_t column, std::string_view text, int style);
    void AddValueCell(std::size_t column, const CellValue& value);
    bool FlushWhenFull();

    ZipWriter& m_zip;
    std::vector<SheetColumn> m_columns;
    std::vector<std::string> m_columnNames;
    std::string m_xml;
    CellValue m_typed;
    std::size_t m_rows = 0;
    bool m_ok = true;
    TextEncoding m_encoding = TextEncoding::Windows1252;
};

// "A" for column 0, "Z" for 25, "AA" for 26.
std::string ColumnName(std::size_t column);

} // namespace quill
