#pragma once

#include <string>
#include <string_view>

namespace quill {

// What a column of a sheet holds; a cell whose text is not such a value (a
// damaged record, a NaN) is written as its text instead.
enum class CellKind {
    Text,
    Date,   // "DD/MM/YYYY"
    Time,   // "HH:MM"
    Number, // "-?D+(.D+)?", its decimals shown as in the window
};

// A typed cell: the text of its value and the style that shows it.
struct CellValue {
    std::string value;
    int style = 0;
};

// The cell styles of styles.xml, by index.
enum CellStyle : int {
    kStyleText = 0,
    kStyleHeader = 1,
    kStyleDate = 2,   // dd/mm/yyyy
    kStyleTime = 3,   // hh:mm
    kStyleNumber = 4, // 0, then 0.0 and 0.00 for one and two decimals
};
constexpr int kMostStyledDecimals = 2;

// The value of text as a cell of kind, or false when it is not one: a date
// in the 1900 date system between 1900-03-01 (before it the system counts a
// day that never was) and 9999-12-31 that is a real calendar day; a time of
// day with an hour up to 23 and a minute up to 59; a finite decimal number,
// held as the very text shown (0.70, never 0.699999988).
bool TypedValue(CellKind kind, std::string_view text, CellValue& cell);

} // namespace quill
