#include "referencetext.h"

#include "core/windows1252.h"

#include <algorithm>
#include <vector>

namespace quill::testing {

std::string ReferenceDelimited(const TextTable& list, bool isLogbook, char separator) {
    std::string text;
    for (std::size_t k = 0; k < list.ColumnCount(); ++k)
        text += (k ? std::string(1, separator) : "") + list.Column(k).title.substr(0, 127);
    text += "\r\n";
    const std::size_t rows = list.RowCount() - (isLogbook ? 1 : 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            text += (k ? std::string(1, separator) : "") + std::string(list.GetItemText(r, k));
        text += "\r\n";
    }
    return text;
}

std::string ReferenceAligned(std::string_view name, const TextTable& list) {
    std::vector<std::size_t> widths(list.ColumnCount());
    for (std::size_t k = 0; k < list.ColumnCount(); ++k) {
        widths[k] = list.Column(k).title.size();
        for (std::size_t r = 0; r < list.RowCount(); ++r)
            widths[k] = std::max(widths[k], list.GetItemText(r, k).size());
        widths[k] = std::min<std::size_t>(widths[k], 40);
    }
    std::string text = std::string(name) + "\n";
    for (std::size_t r = 0; r <= list.RowCount(); ++r) {
        std::string line;
        for (std::size_t k = 0; k < list.ColumnCount(); ++k) {
            const std::string_view cell =
                r == 0 ? std::string_view(list.Column(k).title) : list.GetItemText(r - 1, k);
            for (const char c : cell) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte == 0x7F)
                    line += ' ';
                else
                    AppendWindows1252AsUtf8(line, std::string_view(&c, 1));
            }
            if (k + 1 < list.ColumnCount())
                line.append(std::max(widths[k], cell.size()) - cell.size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

} // namespace quill::testing
