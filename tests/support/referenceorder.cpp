/*
 * Decides by plain comparisons whether one row of a planes or airports table may precede another
 * when that table is sorted ascending by a column. ReferenceInOrder reads both cells and picks a
 * comparison: case-folded text for column 0, strtod values for the planes' other column, and
 * strtoll values for every other case.
 */
#include "referenceorder.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace quill::testing {

namespace {

unsigned char Folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

bool TextInOrder(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (Folded(a[i]) != Folded(b[i]))
            return Folded(a[i]) < Folded(b[i]);
    // With a common prefix the shorter text comes first, as "ab" before "abc"; equal texts count
    // as in order, so the test then holds both ways.
    return a.size() <= b.size();
}

bool HoursInOrder(const std::string& a, const std::string& b) {
    const double x = std::strtod(a.c_str(), nullptr);
    const double y = std::strtod(b.c_str(), nullptr);
    if (std::isnan(y))
        return true;
    return !std::isnan(x) && x <= y;
}

bool CountsInOrder(const std::string& a, const std::string& b) {
    return std::strtoll(a.c_str(), nullptr, 10) <= std::strtoll(b.c_str(), nullptr, 10);
}

} // namespace

bool ReferenceInOrder(const TextTable& list, ListKind kind, std::size_t row1, std::size_t row2,
                      int column) {
    const auto cell = static_cast<std::size_t>(column);
    const std::string a(list.GetItemText(row1, cell));
    const std::string b(list.GetItemText(row2, cell));
    if (column == 0)
        return TextInOrder(a, b);
    return kind == ListKind::Planes ? HoursInOrder(a, b) : CountsInOrder(a, b);
}

} // namespace quill::testing
