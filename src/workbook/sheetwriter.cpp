/*
 * Streams one worksheet's XML into an entry of the archive. The constructor begins the entry and
 * buffers the sheet's opening XML, the column widths and a bold header row. AddRow appends one row
 * at a time, writing each cell either as a typed value or as an inline string, and hands the
 * buffer to the archive once it passes 64 KiB. Finish closes the sheet with an autofilter over
 * every row written and ends the entry. m_ok keeps the first archive failure, after which no more
 * data is written.
 */
#include "sheetwriter.h"

#include "xmltext.h"

#include <algorithm>
#include <charconv>

namespace quill {

namespace {

// 64 << 10 is 65536 bytes of buffered XML before FlushWhenFull writes it out.
constexpr std::size_t kFlushBytes = std::size_t{64} << 10;
constexpr std::size_t kWidestText = 60;

void AppendNumber(std::string& out, std::size_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

std::string ColumnName(std::size_t column) {
    std::string name;
    // Base 26 with no zero digit: subtracting one before each step makes 26 end in Z. For column
    // 27, n=28 gives 'B', then n=1 gives 'A', so "AB".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

double ColumnWidth(std::size_t longestText) {
    // A longest text of 75 gives 62; one of 10 gives 12.
    return static_cast<double>(std::min(longestText, kWidestText) + 2);
}

SheetWriter::SheetWriter(ZipWriter& zip, std::string_view entryName,
                         std::vector<SheetColumn> columns)
    : m_zip(zip), m_columns(std::move(columns)) {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columnNames.push_back(ColumnName(i));
    // A failed BeginEntry is kept in m_ok, so every AddRow then returns false and nothing more is
    // written.
    m_ok = m_zip.BeginEntry(entryName);
    m_xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheetViews><sheetView workbookViewId=\"0\">"
            "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
            "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
            "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_xml += "<col min=\"";
        AppendNumber(m_xml, i + 1);
        m_xml += "\" max=\"";
        AppendNumber(m_xml, i + 1);
        m_xml += "\" width=\"";
        AppendNumber(m_xml, static_cast<std::size_t>(ColumnWidth(m_columns[i].longestText)));
        m_xml += "\" customWidth=\"1\"/>";
    }
    m_xml += "</cols><sheetData>";
    m_xml += "<row r=\"1\">";
    // Set before the header cells are added, so that their references read row 1.
    m_rows = 1;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        AddCell(i, m_columns[i].title, kStyleHeader);
    m_xml += "</row>";
}

void SheetWriter::AddValueCell(std::size_t column, const CellValue& value) {
    m_xml += "<c r=\"";
    m_xml += m_columnNames[column];
    AppendNumber(m_xml, m_rows);
    // Style 0 is the default cell format, so its attribute is left out.
    if (value.style != kStyleText) {
        m_xml += "\" s=\"";
        AppendNumber(m_xml, static_cast<std::size_t>(value.style));
    }
    // There is no t attribute, so the cell is numeric and value.value is written as the number
    // itself.
    m_xml += "\"><v>";
    m_xml += value.value;
    m_xml += "</v></c>";
}

void SheetWriter::AddCell(std::size_t column, std::string_view text, int style) {
    // An empty text writes no cell at all, and that column is simply absent from the row's XML.
    if (text.empty())
        return;
    // Header titles always stay strings. Any other cell becomes a numeric cell when its column's
    // kind parses the text; m_typed is reused as the buffer for that.
    if (style != kStyleHeader && TypedValue(m_columns[column].kind, text, m_typed)) {
        AddValueCell(column, m_typed);
        return;
    }
    m_xml += "<c r=\"";
    m_xml += m_columnNames[column];
    AppendNumber(m_xml, m_rows);
    if (style != kStyleText) {
        m_xml += "\" s=\"";
        AppendNumber(m_xml, static_cast<std::size_t>(style));
    }
    m_xml += NeedsSpacePreserved(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                       : "\" t=\"inlineStr\"><is><t>";
    AppendCellText(m_xml, text, m_encoding);
    m_xml += "</t></is></c>";
}

bool SheetWriter::FlushWhenFull() {
    // Below the threshold the XML stays buffered, and any failure already kept is still reported.
    if (m_xml.size() < kFlushBytes)
        return m_ok;
    // Once m_ok is false the archive is never written again, but the buffer is still cleared.
    m_ok = m_ok && m_zip.Write(m_xml);
    m_xml.clear();
    return m_ok;
}

bool SheetWriter::AddRow(const std::string_view* cells, std::size_t count, const CellValue* typed) {
    // m_rows includes the header row, so the last row accepted is row 1048576.
    if (!m_ok || m_rows >= kMaxSheetRows)
        return false;
    ++m_rows;
    m_xml += "<row r=\"";
    AppendNumber(m_xml, m_rows);
    m_xml += "\">";
    // Cells beyond the column count are ignored, and columns beyond count get no cell.
    for (std::size_t i = 0; i < std::min(count, m_columns.size()); ++i) {
        if (typed != nullptr && !typed[i].value.empty())
            AddValueCell(i, typed[i]);
        else
            AddCell(i, cells[i], kStyleText);
    }
    m_xml += "</row>";
    return FlushWhenFull();
}

std::string SheetWriter::FilterRange() const {
    // With no columns the range still names column A.
    std::string range = "A1:" + ColumnName(m_columns.empty() ? 0 : m_columns.size() - 1);
    AppendNumber(range, m_rows);
    return range;
}

bool SheetWriter::Finish() {
    m_xml += "</sheetData><autoFilter ref=\"";
    m_xml += FilterRange();
    m_xml += "\"/></worksheet>";
    // The remaining XML is written only if nothing has failed yet, and the entry is ended only if
    // that write succeeded.
    m_ok = m_ok && m_zip.Write(m_xml) && m_zip.EndEntry();
    m_xml.clear();
    return m_ok;
}

} // namespace quill
