/*
 * Produces the expected delimited export and aligned text of a table by walking its cells
 * directly. ReferenceDelimited joins titles and cells with the separator. ReferenceAligned first
 * measures each column's widest entry, then writes the titles and every row. It blanks controls
 * and decodes Windows-1252 bytes, or, for a UTF-8 table, passes each cell through AppendShownUtf8.
 */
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
    // The logbook's last row is its totals row, which the export leaves out.
    const std::size_t rows = list.RowCount() - (isLogbook ? 1 : 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            text += (k ? std::string(1, separator) : "") + std::string(list.GetItemText(r, k));
        text += "\r\n";
    }
    return text;
}

namespace {

// Characters of valid UTF-8: every byte but the continuation bytes.
std::size_t Characters(std::string_view text, bool utf8) {
    if (!utf8)
        return text.size();
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Valid UTF-8 with its controls (C1 as two bytes C2 80 to C2 9F) as blanks.
void AppendShownUtf8(std::string& line, std::string_view cell) {
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cell[i]);
        const bool c1 = byte == 0xC2 && i + 1 < cell.size() &&
                        static_cast<unsigned char>(cell[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(cell[i + 1]) <= 0x9F;
        if (c1) {
            line += ' ';
            // The C1 pair becomes one blank, matching Characters, which counts that pair as one
            // character.
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            line += ' ';
        } else {
            line += cell[i];
        }
    }
}

} // namespace

std::string ReferenceAligned(std::string_view name, const TextTable& list) {
    const bool utf8 = list.Encoding() == TextEncoding::Utf8;
    std::vector<std::size_t> widths(list.ColumnCount());
    for (std::size_t k = 0; k < list.ColumnCount(); ++k) {
        widths[k] = list.Column(k).title.size();
        for (std::size_t r = 0; r < list.RowCount(); ++r)
            widths[k] = std::max(widths[k], Characters(list.GetItemText(r, k), utf8));
        // The cap limits padding only; a cell longer than 40 is never cut.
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
                // A UTF-8 table skips this byte loop entirely and is written by AppendShownUtf8
                // below.
                if (utf8)
                    break;
                if (byte < 0x20 || byte == 0x7F)
                    line += ' ';
                else
                    AppendWindows1252AsUtf8(line, std::string_view(&c, 1));
            }
            if (utf8)
                AppendShownUtf8(line, cell);
            // Titles are measured in bytes, as widths[k] started from title.size(), while the rows
            // of a UTF-8 table count characters.
            const std::size_t shown = Characters(cell, utf8 && r > 0);
            if (k + 1 < list.ColumnCount())
                line.append(std::max(widths[k], shown) - shown + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

} // namespace quill::testing
