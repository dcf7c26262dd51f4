#include "airportnames.h"

#include "airports.h"
#include "core/windows1252.h"

#include <array>
#include <optional>

namespace quill {

namespace {

const std::array<ColumnSpec, 3> kNameColumns{{{"Name", 240}, {"City", 120}, {"Country", 60}}};

// The byte for a character of 0x80-0x9F in the code page, or 0.
char HighWindows1252Byte(char32_t code) {
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
        if (Windows1252ToUnicode(static_cast<unsigned char>(byte)) == code)
            return static_cast<char>(byte);
    }
    return 0;
}

} // namespace

void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = lead & (0x7F >> length);
        std::size_t n = 1;
        for (; length > 1 && n < length && i + n < utf8.size(); ++n) {
            const auto next = static_cast<unsigned char>(utf8[i + n]);
            if ((next & 0xC0) != 0x80)
                break;
            code = code << 6 | (next & 0x3F);
        }
        i += n;
        if (n != length || length == 1) {
            out += '?';
        } else if (code >= 0xA0 && code <= 0xFF) {
            out += static_cast<char>(code);
        } else if (const char byte = HighWindows1252Byte(code); byte != 0) {
            out += byte;
        } else {
            out += '?';
        }
    }
}

TextTable AirportListWithNames(const TextTable& airports, NameText text) {
    std::vector<ColumnSpec> columns = airports.Columns();
    columns.insert(columns.end(), kNameColumns.begin(), kNameColumns.end());
    TextTable named(std::move(columns));
    const std::size_t own = airports.ColumnCount();
    std::vector<std::string_view> cells(own + kNameColumns.size());
    std::string name;
    std::string city;
    for (std::size_t r = 0; r < airports.RowCount(); ++r) {
        const TextTable::RowView row = airports.Row(r);
        for (std::size_t k = 0; k < own; ++k)
            cells[k] = row.Cell(k);
        name.clear();
        city.clear();
        std::string_view country;
        if (const std::optional<Airport> airport = FindAirport(own > 0 ? row.Cell(0) : "")) {
            if (text == NameText::Utf8) {
                name = airport->name;
                city = airport->city;
            } else {
                AppendUtf8AsWindows1252(name, airport->name);
                AppendUtf8AsWindows1252(city, airport->city);
            }
            country = airport->country;
        }
        cells[own] = name;
        cells[own + 1] = city;
        cells[own + 2] = country;
        named.AppendRow(cells.data(), cells.size());
    }
    return named;
}

} // namespace quill
