#include "textlayout.h"

#include "core/windows1252.h"

#include <vector>

namespace quill {

namespace {

std::string DisplayText(std::string_view cell) {
    std::string text;
    text.reserve(cell.size());
    for (const char c : cell) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            text += ' ';
        else
            AppendWindows1252AsUtf8(text, std::string_view(&c, 1));
    }
    return text;
}

// Each byte of a Windows-1252 text is one character on the terminal.
std::size_t DisplayWidth(std::string_view cell) { return cell.size(); }

} // namespace

void WriteAlignedTable(std::ostream& out, std::string_view name, const TextTable& list) {
    const std::size_t columns = list.ColumnCount();
    std::vector<std::size_t> widths(columns);
    for (std::size_t k = 0; k < columns; ++k)
        widths[k] = DisplayWidth(list.Column(k).title);
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        for (std::size_t k = 0; k < columns; ++k)
            widths[k] = std::max(widths[k], DisplayWidth(list.GetItemText(r, k)));

    std::string line;
    const auto emit = [&](auto cellAt) {
        line.clear();
        for (std::size_t k = 0; k < columns; ++k) {
            const std::string_view cell = cellAt(k);
            line += DisplayText(cell);
            if (k + 1 < columns)
                line.append(widths[k] - DisplayWidth(cell) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        line += '\n';
        out << line;
    };

    out << name << '\n';
    emit([&](std::size_t k) { return std::string_view(list.Column(k).title); });
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        emit([&](std::size_t k) { return list.GetItemText(r, k); });
}

} // namespace quill
