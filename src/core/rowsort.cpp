#include "rowsort.h"

#include "asciicase.h"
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
    // Folded once into one buffer: comparing the folded bytes is a plain
    // byte comparison, many times faster than folding inside every one of
    // the n log n comparisons of a long list. Each key is sorted beside its
    // row, so that a comparison reads the two texts and nothing else.
    std::size_t bytes = 0;
    for (std::size_t r = 0; r < rows; ++r)
        bytes += list.GetItemText(r, cell).size();
    std::string folded(bytes, '\0');
    struct Key {
        std::string_view text;
        std::size_t row;
    };
    std::vector<Key> keys;
    keys.reserve(rows);
    char* at = folded.data();
    for (std::size_t r = 0; r < rows; ++r) {
        const std::string_view text = list.GetItemText(r, cell);
        for (std::size_t i = 0; i < text.size(); ++i)
            at[i] = AsciiLower(text[i]);
        keys.push_back({std::string_view(at, text.size()), r});
        at += text.size();
    }
    // Unsigned bytes, as CompareTextNoCase orders them.
    const auto less = [direction](const Key& a, const Key& b) {
        return direction * a.text.compare(b.text) < 0;
    };
    std::vector<std::size_t> order(rows);
    // A list already in order (the planes by name, as they are filled)
    // costs one look at each neighbour instead of a sort.
    if (!std::is_sorted(keys.begin(), keys.end(), less)) {
        std::stable_sort(keys.begin(), keys.end(), less);
        for (std::size_t i = 0; i < rows; ++i)
            order[i] = keys[i].row;
        list.ReorderRows(order);
    } else {
        std::iota(order.begin(), order.end(), std::size_t{0});
    }
    return order;
}

} // namespace quill
