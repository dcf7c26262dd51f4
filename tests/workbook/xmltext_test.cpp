/*
 * Checks AppendCellText and NeedsSpacePreserved. AppendCellText appends Windows-1252 bytes to a
 * string as XML-escaped UTF-8. NeedsSpacePreserved tells whether a cell's whitespace must be
 * marked to survive a reader.
 */
#include "workbook/xmltext.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    std::string bytes; // Windows-1252
    std::string xml;   // UTF-8
};

// A literal _xHHHH_ with lowercase x has its underscore escaped as _x005F_; uppercase X and
// malformed forms pass unchanged. CR and the C0 controls other than tab and newline become
// escapes, while 0x7F passes raw.
const TextCase kTextCases[] = {
    {"Cessna 172", "Cessna 172"},
    {"a<b>&c\"d'", "a&lt;b&gt;&amp;c\"d'"},
    {"tab\tand\nline", "tab\tand\nline"},
    {"cr\rlf", "cr_x000D_lf"},
    {std::string("\x01\x1F\x7F", 3), "_x0001__x001F_\x7F"},
    {"_x0041_", "_x005F_x0041_"},
    {"_xbeef_ _XBEEF_", "_x005F_xbeef_ _XBEEF_"},
    {"_x00G1_ _x004 _x0041", "_x00G1_ _x004 _x0041"},
    {"__x0041__", "__x005F_x0041__"},
    {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
    {"\x80\x99\x9F", "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8"},
    // Undefined in the code page: the C1 control of the same value, which
    // XML 1.0 holds.
    {"\x81\x9D", "\xC2\x81\xC2\x9D"},
    {"\xFF", "\xC3\xBF"},
};

TEST(CellText, EscapedForXmlAndDecodedFromWindows1252) {
    for (const TextCase& c : kTextCases) {
        std::string out = "kept:";
        quill::AppendCellText(out, c.bytes);
        EXPECT_EQ(out, "kept:" + c.xml) << c.bytes;
    }
}

TEST(CellText, WhitespaceKeptWhereAReaderWouldTrimIt) {
    const std::pair<const char*, bool> cases[] = {
        {"plain text", false}, {" leading", true}, {"trailing ", true}, {"in\tside", true},
        {"two\nlines", true},  {"", false},        {"\rcr", true},      {"a  b", false},
    };
    for (const auto& [text, preserved] : cases)
        EXPECT_EQ(quill::NeedsSpacePreserved(text), preserved) << text;
}

} // namespace
