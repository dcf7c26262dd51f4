#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// A sheet as the workbook's own parts name it: its name on the tab and the
// range of its autofilter ("A1:O42").
struct SheetEntry {
    std::string_view name;
    std::string filterRange;
};

// The archive entry of the sheet at index (0 for the first): "xl/worksheets/sheet1.xml".
std::string SheetEntryName(std::size_t index);

// The parts of a workbook of sheetCount sheets besides the sheets themselves,
// in the transitional form that spreadsheet programs write.
std::string ContentTypesPart(std::size_t sheetCount);
std::string PackageRelationshipsPart();
std::string WorkbookRelationshipsPart(std::size_t sheetCount);
std::string WorkbookPart(const std::vector<SheetEntry>& sheets);
// The cell styles of CellStyle: plain, bold header, date, time, numbers.
std::string StylesPart();

} // namespace quill
