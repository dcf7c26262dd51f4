#include "rowsort.h"

#include "asciicase.h"
#include "hugepages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace quill {

namespace {

std::string_view SkipLeadingSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    return text;
}

int Sign(double difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Hours texts may say "nan" for a damaged file; a sort needs a strict order,
// so such rows compare equal to each other and after every number.
int CompareHours(double a, double b) {
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    if (aNan || bNan)
        return static_cast<int>(aNan) - static_cast<int>(bNan);
    return Sign(a - b);
}

int CompareIntegers(long long a, long long b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsNumericColumn(ListKind kind, int column) {
    return kind == ListKind::Planes ? column == 1 : (column == 1 || column == 2);
}

} // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const int cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

double LeadingDouble(std::string_view text) {
    text = SkipLeadingSpace(text);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} ? value : 0.0;
}

long long LeadingInteger(std::string_view text) {
    text = SkipLeadingSpace(text);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<long long>::min()
                                     : std::numeric_limits<long long>::max();
    return result.ec == std::errc{} ? value : 0;
}

std::vector<std::size_t> SortListRows(TextTable& list, ListKind kind, int column, bool ascending) {
    const std::size_t rows = list.RowCount();
    if ((kind != ListKind::Planes && kind != ListKind::Airports) || column < 0 ||
        static_cast<std::size_t>(column) >= list.ColumnCount()) {
        std::vector<std::size_t> unchanged(rows);
        std::iota(unchanged.begin(), unchanged.end(), std::size_t{0});
        return unchanged;
    }
    // Keys are read once per row, not once per comparison: a sort of a large
    // list then costs little more than the sort itself.
    const auto cell = static_cast<std::size_t>(column);
    const int direction = ascending ? 1 : -1;
    if (IsNumericColumn(kind, column)) {
        if (kind == ListKind::Planes) {
            std::vector<double> hours;
            hours.reserve(rows);
            for (std::size_t r = 0; r < rows; ++r)
                hours.push_back(LeadingDouble(list.GetItemText(r, cell)));
            return list.StableSortRows([&](std::size_t a, std::size_t b) {
                return direction * CompareHours(hours[a], hours[b]) < 0;
            });
        }
        std::vector<long long> counts;
        counts.reserve(rows);
        for (std::size_t r = 0; r < rows; ++r)
            counts.push_back(LeadingInteger(list.GetItemText(r, cell)));
        return list.StableSortRows([&](std::size_t a, std::size_t b) {
            return direction * CompareIntegers(counts[a], counts[b]) < 0;
        });
    }
    struct Key {
        std::string_view text;
        std::size_t row;
    };
    std::pmr::vector<Key> keys(HugePageResource());
    keys.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r)
        keys.push_back({list.GetItemText(r, cell), r});
    const auto less = [direction](const Key& a, const Key& b) {
        return direction * CompareTextNoCase(a.text, b.text) < 0;
    };
    // The stretches already in order are merged two by two (a natural merge
    // sort). The planes and airports are filled in byte order, which is the
    // order by name but where a name begins with a small letter or a sign
    // that falls between the capitals and the small letters: a million
    // titles are then sorted by name in one or two merges, not the twenty
    // passes of a sort that knows nothing of the order it is given.
    std::vector<std::size_t> runEnds;
    for (std::size_t r = 1; r < rows; ++r)
        if (less(keys[r], keys[r - 1]))
            runEnds.push_back(r);
    runEnds.push_back(rows);
    std::vector<std::size_t> order(rows);
    if (runEnds.size() == 1) {
        std::iota(order.begin(), order.end(), std::size_t{0});
        return order;
    }
    while (runEnds.size() > 1) {
        std::vector<std::size_t> merged;
        std::size_t begin = 0;
        for (std::size_t i = 0; i < runEnds.size(); i += 2) {
            if (i + 1 < runEnds.size()) {
                const auto at = [&](std::size_t index) {
                    return keys.begin() + static_cast<std::ptrdiff_t>(index);
                };
                std::inplace_merge(at(begin), at(runEnds[i]), at(runEnds[i + 1]), less);
            }
            merged.push_back(runEnds[std::min(i + 1, runEnds.size() - 1)]);
            begin = merged.back();
        }
        runEnds = std::move(merged);
    }
    for (std::size_t i = 0; i < rows; ++i)
        order[i] = keys[i].row;
    list.ReorderRows(order);
    return order;
}

} // namespace quill
