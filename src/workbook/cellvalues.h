#pragma once

#include <string>
#include <string_view>

namespace quill {

// What a column of a sheet holds; a cell whose text is not such a value (a
// damaged record, a NaN) is written as its text instead. Dates and times are
// typed from the record's fields (DateValue, TimeValue), never from a text.
enum class CellKind {
    Text,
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
    kStyleDate = 2,   // the built-in short date (14), in the reader's own order
    kStyleTime = 3,   // hh:mm
    kStyleNumber = 4, // 0, then 0.0 and 0.00 for one and two decimals
};
constexpr int kMostStyledDecimals = 2;

// The value of text as a cell of kind, or false when it is not one: a finite
// decimal number, held as the very text shown (0.70, never 0.699999988).
bool TypedValue(CellKind kind, std::string_view text, CellValue& cell);

// A day as a date cell, or false when it is not one: a real calendar day
// between 1900-03-01 (before it the 1900 date system counts a day that never
// was) and 9999-12-31.
bool DateValue(int year, unsigned month, unsigned day, CellValue& cell);
// A time of day as a time cell, or false for an hour above 23 or a minute
// above 59.
bool TimeValue(unsigned hour, unsigned minute, CellValue& cell);

} // namespace quill
