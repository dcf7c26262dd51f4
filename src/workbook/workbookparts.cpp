/*
 * Builds the fixed XML parts of the workbook package: content types, package and workbook
 * relationships, styles, and workbook.xml. Sheets are numbered by position: index i becomes file
 * sheet(i+1).xml, relationship rId(i+1), sheetId i+1 and localSheetId i. So the count and the
 * SheetEntry list passed in must list the sheets in the order their entries were written. The
 * styles relationship takes the id after the last sheet's.
 */
#include "workbookparts.h"

namespace quill {

namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The sheet's relationship id in the workbook's relationships; the styles
// take the one after the last sheet's.
std::string SheetRelationshipId(std::size_t index) {
    // Index 0 gives rId1; with six sheets the styles get rId7.
    return "rId" + std::to_string(index + 1);
}

// "'Logbook'!$A$1:$O$42" of "A1:O42": the defined name of an autofilter.
std::string AbsoluteRange(std::string_view sheet, std::string_view range) {
    std::string absolute = "'" + std::string(sheet) + "'!";
    bool letters = false;
    for (const char c : range) {
        const bool letter = c >= 'A' && c <= 'Z';
        // A $ goes before the first letter of each run and before the first digit after letters,
        // but not before the colon. For "A1:O42": A gets one, 1 gets one, : none, O gets one, 4
        // gets one, 2 none, giving $A$1:$O$42.
        if ((letter && !letters) || (!letter && letters && c != ':'))
            absolute += '$';
        letters = letter;
        absolute += c;
    }
    return absolute;
}

} // namespace

std::string SheetEntryName(std::size_t index) {
    // Files are numbered from one: index 0 is xl/worksheets/sheet1.xml.
    return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string ContentTypesPart(std::size_t sheetCount) {
    std::string xml(kXmlDeclaration);
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // There is one override per sheet, so sheetCount must match the number of sheet entries
    // written.
    for (std::size_t i = 0; i < sheetCount; ++i) {
        xml += "<Override PartName=\"/" + SheetEntryName(i) +
               "\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    xml += "</Types>";
    return xml;
}

std::string PackageRelationshipsPart() {
    std::string xml(kXmlDeclaration);
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"";
    xml += kRelationshipTypes;
    xml += "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    return xml;
}

std::string WorkbookRelationshipsPart(std::size_t sheetCount) {
    std::string xml(kXmlDeclaration);
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 0; i < sheetCount; ++i) {
        xml += "<Relationship Id=\"" + SheetRelationshipId(i) + "\" Type=\"";
        xml += kRelationshipTypes;
        // The targets are relative to xl/, the folder of workbook.xml.
        xml += "/worksheet\" Target=\"worksheets/sheet" + std::to_string(i + 1) + ".xml\"/>";
    }
    xml += "<Relationship Id=\"" + SheetRelationshipId(sheetCount) + "\" Type=\"";
    xml += kRelationshipTypes;
    xml += "/styles\" Target=\"styles.xml\"/></Relationships>";
    return xml;
}

std::string WorkbookPart(const std::vector<SheetEntry>& sheets) {
    std::string xml(kXmlDeclaration);
    xml += "<workbook xmlns=\"";
    xml += kMainNamespace;
    xml += "\" xmlns:r=\"";
    xml += kRelationshipTypes;
    // activeTab 0 opens the workbook on the first sheet listed.
    xml += "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        xml += "<sheet name=\"" + std::string(sheets[i].name) + "\" sheetId=\"" +
               std::to_string(i + 1) + "\" r:id=\"" + SheetRelationshipId(i) + "\"/>";
    }
    xml += "</sheets><definedNames>";
    // Each autofilter's range, as spreadsheet programs record it.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // localSheetId counts from zero, while the sheetId above counts from one; both come from
        // the same position i.
        xml += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(i) +
               "\" hidden=\"1\">" + AbsoluteRange(sheets[i].name, sheets[i].filterRange) +
               "</definedName>";
    }
    xml += "</definedNames></workbook>";
    return xml;
}

std::string StylesPart() {
    // The cellXfs follow CellStyle order: 0 plain, 1 bold header, 2 date in built-in format 14, 3
    // hh:mm, then 4, 5 and 6 for numbers with 0, 1 and 2 decimals (built-in 1 "0", custom 166
    // "0.0", built-in 2 "0.00"). kStyleNumber + decimals depends on this order, so 1.5 gets style
    // 5.
    std::string xml(kXmlDeclaration);
    xml += "<styleSheet xmlns=\"";
    xml += kMainNamespace;
    // Dates in the built-in short date (14), which spreadsheets show in their
    // reader's own order; times as the window shows them.
    xml += "\"><numFmts count=\"2\">"
           "<numFmt numFmtId=\"165\" formatCode=\"hh:mm\"/>"
           "<numFmt numFmtId=\"166\" formatCode=\"0.0\"/>"
           "</numFmts>"
           "<fonts count=\"2\">"
           "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
           "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
           "</fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs>"
           "<cellXfs count=\"7\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyFont=\"1\"/>"
           "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
           "</cellStyles></styleSheet>";
    return xml;
}

} // namespace quill
