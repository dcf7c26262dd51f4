#include "workbook/cellvalues.h"

#include <gtest/gtest.h>

using quill::CellKind;
using quill::CellValue;

namespace {

struct TypedCase {
    CellKind kind;
    const char* text;
    bool typed;
    const char* value; // when typed
    int style;
};

// Serial numbers as spreadsheets count them (1900 date system).
const TypedCase kCases[] = {
    {CellKind::Date, "01/03/1900", true, "61", quill::kStyleDate},
    {CellKind::Date, "31/12/1999", true, "36525", quill::kStyleDate},
    {CellKind::Date, "29/02/2000", true, "36585", quill::kStyleDate},
    {CellKind::Date, "14/07/2024", true, "45487", quill::kStyleDate},
    {CellKind::Date, "31/12/9999", true, "2958465", quill::kStyleDate},
    {CellKind::Date, "28/02/1900", false, "", 0}, // before the day the system counts wrong
    {CellKind::Date, "29/02/1900", false, "", 0}, // the day that never was
    {CellKind::Date, "29/02/2100", false, "", 0},
    {CellKind::Date, "30/02/2009", false, "", 0},
    {CellKind::Date, "05/13/2009", false, "", 0},
    {CellKind::Date, "00/01/2009", false, "", 0},
    {CellKind::Date, "01/01/10000", false, "", 0},
    {CellKind::Date, "00/00/0000", false, "", 0},
    {CellKind::Date, "1/1/2009x", false, "", 0},
    {CellKind::Date, "", false, "", 0},
    {CellKind::Time, "00:00", true, "0", quill::kStyleTime},
    {CellKind::Time, "12:00", true, "0.5", quill::kStyleTime},
    {CellKind::Time, "06:00", true, "0.25", quill::kStyleTime},
    {CellKind::Time, "23:59", true, "0.9993055555555556", quill::kStyleTime},
    {CellKind::Time, "10:75", false, "", 0},
    {CellKind::Time, "24:00", false, "", 0},
    {CellKind::Time, "255:255", false, "", 0},
    {CellKind::Time, "12", false, "", 0},
    {CellKind::Number, "0.70", true, "0.70", quill::kStyleNumber + 2},
    {CellKind::Number, "488.2", true, "488.2", quill::kStyleNumber + 1},
    {CellKind::Number, "42", true, "42", quill::kStyleNumber},
    {CellKind::Number, "-2147483648", true, "-2147483648", quill::kStyleNumber},
    {CellKind::Number, "-0.00", true, "-0.00", quill::kStyleNumber + 2},
    {CellKind::Number, "1.234", true, "1.234", quill::kStyleText},
    {CellKind::Number, "nan", false, "", 0},
    {CellKind::Number, "-nan", false, "", 0},
    {CellKind::Number, "inf", false, "", 0},
    {CellKind::Number, "-inf", false, "", 0},
    {CellKind::Number, "1.", false, "", 0},
    {CellKind::Number, ".5", false, "", 0},
    {CellKind::Number, "1e5", false, "", 0},
    {CellKind::Number, "+1", false, "", 0},
    {CellKind::Number, "-", false, "", 0},
    {CellKind::Number, "0.70 hours (42 min)", false, "", 0},
    {CellKind::Number, "", false, "", 0},
    {CellKind::Text, "42", false, "", 0},
    {CellKind::Text, "01/01/2009", false, "", 0},
};

TEST(CellValues, TypedOnlyWhenTheTextIsAValidValue) {
    for (const TypedCase& c : kCases) {
        CellValue cell;
        const bool typed = quill::TypedValue(c.kind, c.text, cell);
        EXPECT_EQ(typed, c.typed) << c.text;
        if (typed && c.typed) {
            EXPECT_EQ(cell.value, c.value) << c.text;
            EXPECT_EQ(cell.style, c.style) << c.text;
        }
    }
}

// A number beyond a double's range is text, never a wrong value.
TEST(CellValues, NumberBeyondADoubleIsText) {
    CellValue cell;
    EXPECT_FALSE(quill::TypedValue(CellKind::Number, std::string(400, '9'), cell));
    const std::string floatMax = "340282346638528859811704183484516925440.00";
    ASSERT_TRUE(quill::TypedValue(CellKind::Number, floatMax, cell));
    EXPECT_EQ(cell.value, floatMax);
}

} // namespace
