/*
 * Checks quill's cell typing against tables of inputs. TypedValue decides whether a text becomes a
 * number cell, and DateValue and TimeValue turn date and time fields into spreadsheet values. Each
 * case gives the input and whether typing succeeds. On success it also gives the exact value
 * string and style expected in the CellValue that was filled in.
 */
#include "workbook/cellvalues.h"

#include <gtest/gtest.h>

using quill::CellKind;
using quill::CellValue;

namespace {

// One input to TypedValue. The value and style are compared only when typed is true, so failing
// rows leave them empty and zero.
struct TypedCase {
    CellKind kind;
    const char* text;
    bool typed;
    const char* value; // when typed
    int style;
};

// The style follows the digits after the point: none gives kStyleNumber, one adds 1 and two add 2,
// while "1.234" still types but with kStyleText. The value is the input text unchanged, so "-0.00"
// stays "-0.00". Exponents, a leading plus, a missing digit on either side of the point, nan and
// inf are refused, and the Text-kind "42" stays untyped.
const TypedCase kCases[] = {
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
};

TEST(CellValues, TypedOnlyWhenTheTextIsAValidValue) {
    for (const TypedCase& c : kCases) {
        CellValue cell;
        const bool typed = quill::TypedValue(c.kind, c.text, cell);
        EXPECT_EQ(typed, c.typed) << c.text;
        // Checking both flags keeps an unexpected success from being compared with the empty value
        // of a failing case.
        if (typed && c.typed) {
            EXPECT_EQ(cell.value, c.value) << c.text;
            EXPECT_EQ(cell.style, c.style) << c.text;
        }
    }
}

// An empty serial marks fields DateValue must refuse. In the 1900 system 1900-03-01 is 61, and
// 2000-02-29 follows from 1999-12-31 = 36525 plus 31 days of January and 29 of February, giving
// 36585.
struct DateCase {
    int year;
    unsigned month, day;
    const char* serial; // "" when not a date
};

// Serial numbers as spreadsheets count them (1900 date system).
const DateCase kDates[] = {
    {1900, 3, 1, "61"},        {1999, 12, 31, "36525"},
    {2000, 2, 29, "36585"},    {2024, 7, 14, "45487"},
    {9999, 12, 31, "2958465"}, {1900, 2, 28, ""}, // before the day the system counts wrong
    {1900, 2, 29, ""},                            // the day that never was
    {2100, 2, 29, ""},         {2009, 2, 30, ""},
    {2009, 13, 5, ""},         {2009, 1, 0, ""},
    {10000, 1, 1, ""},         {0, 0, 0, ""},
    {65535, 255, 255, ""},     {2009, 256 + 1, 1, ""},
    {-32768, 1, 1, ""},
};

TEST(CellValues, DatesFromTheirFieldsOnlyWhenARealDay) {
    for (const DateCase& c : kDates) {
        CellValue cell;
        const bool typed = quill::DateValue(c.year, c.month, c.day, cell);
        // The expectation comes from the serial: a non-empty serial means the fields must type.
        EXPECT_EQ(typed, *c.serial != 0) << c.year << '-' << c.month << '-' << c.day;
        if (typed) {
            EXPECT_EQ(cell.value, c.serial);
            EXPECT_EQ(cell.style, quill::kStyleDate);
        }
    }
}

TEST(CellValues, TimesFromTheirFieldsOnlyWhenATimeOfDay) {
    // A time is a fraction of a day counted in minutes: 12:00 is 720/1440 = 0.5 and 23:59 is
    // 1439/1440, written to sixteen decimals. Minute 75, hour 24 and 255:255 are refused.
    const struct {
        unsigned hour, minute;
        const char* fraction; // "" when not a time
    } cases[] = {{0, 0, "0"},  {12, 0, "0.5"}, {6, 0, "0.25"}, {23, 59, "0.9993055555555556"},
                 {10, 75, ""}, {24, 0, ""},    {255, 255, ""}};
    for (const auto& c : cases) {
        CellValue cell;
        const bool typed = quill::TimeValue(c.hour, c.minute, cell);
        EXPECT_EQ(typed, *c.fraction != 0) << c.hour << ':' << c.minute;
        if (typed) {
            EXPECT_EQ(cell.value, c.fraction);
            EXPECT_EQ(cell.style, quill::kStyleTime);
        }
    }
}

// A number beyond a double's range is text, never a wrong value.
TEST(CellValues, NumberBeyondADoubleIsText) {
    CellValue cell;
    // Four hundred nines exceed a double's range, so typing fails.
    EXPECT_FALSE(quill::TypedValue(CellKind::Number, std::string(400, '9'), cell));
    const std::string floatMax = "340282346638528859811704183484516925440.00";
    // The largest float with two decimals lies inside a double's range. It types, and the stored
    // value is the text as given, not a reformatted double.
    ASSERT_TRUE(quill::TypedValue(CellKind::Number, floatMax, cell));
    EXPECT_EQ(cell.value, floatMax);
}

} // namespace
