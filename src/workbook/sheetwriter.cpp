#include "sheetwriter.h"

#include "xmltext.h"

#include <algorithm>
#include <charconv>

namespace quill {

namespace {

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
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

double ColumnWidth(std::size_t longestText) {
    return static_cast<double>(std::min(longestText, kWidestText) + 2);
}

SheetWriter::SheetWriter(ZipWriter& zip, std::string_view entryName,
                         std::vector<SheetColumn> columns)
    : zip_(zip), columns_(std::move(columns)) {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columnNames_.push_back(ColumnName(i));
    ok_ = zip_.BeginEntry(entryName);
    xml_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheetViews><sheetView workbookViewId=\"0\">"
           "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
           "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
           "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        xml_ += "<col min=\"";
        AppendNumber(xml_, i + 1);
        xml_ += "\" max=\"";
        AppendNumber(xml_, i + 1);
        xml_ += "\" width=\"";
        AppendNumber(xml_, static_cast<std::size_t>(ColumnWidth(columns_[i].longestText)));
        xml_ += "\" customWidth=\"1\"/>";
    }
    xml_ += "</cols><sheetData>";
    xml_ += "<row r=\"1\">";
    rows_ = 1;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        AddCell(i, columns_[i].title, kStyleHeader);
    xml_ += "</row>";
}

void SheetWriter::AddCell(std::size_t column, std::string_view text, int style) {
    if (text.empty())
        return;
    xml_ += "<c r=\"";
    xml_ += columnNames_[column];
    AppendNumber(xml_, rows_);
    if (style != kStyleHeader && TypedValue(columns_[column].kind, text, typed_)) {
        if (typed_.style != kStyleText) {
            xml_ += "\" s=\"";
            AppendNumber(xml_, static_cast<std::size_t>(typed_.style));
        }
        xml_ += "\"><v>";
        xml_ += typed_.value;
        xml_ += "</v></c>";
        return;
    }
    if (style != kStyleText) {
        xml_ += "\" s=\"";
        AppendNumber(xml_, static_cast<std::size_t>(style));
    }
    xml_ += NeedsSpacePreserved(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                      : "\" t=\"inlineStr\"><is><t>";
    AppendCellText(xml_, text);
    xml_ += "</t></is></c>";
}

bool SheetWriter::FlushWhenFull() {
    if (xml_.size() < kFlushBytes)
        return ok_;
    ok_ = ok_ && zip_.Write(xml_);
    xml_.clear();
    return ok_;
}

bool SheetWriter::AddRow(const std::string_view* cells, std::size_t count) {
    if (!ok_ || rows_ >= kMaxSheetRows)
        return false;
    ++rows_;
    xml_ += "<row r=\"";
    AppendNumber(xml_, rows_);
    xml_ += "\">";
    for (std::size_t i = 0; i < std::min(count, columns_.size()); ++i)
        AddCell(i, cells[i], kStyleText);
    xml_ += "</row>";
    return FlushWhenFull();
}

std::string SheetWriter::FilterRange() const {
    std::string range = "A1:" + ColumnName(columns_.empty() ? 0 : columns_.size() - 1);
    AppendNumber(range, rows_);
    return range;
}

bool SheetWriter::Finish() {
    xml_ += "</sheetData><autoFilter ref=\"";
    xml_ += FilterRange();
    xml_ += "\"/></worksheet>";
    ok_ = ok_ && zip_.Write(xml_) && zip_.EndEntry();
    xml_.clear();
    return ok_;
}

} // namespace quill
