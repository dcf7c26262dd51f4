/*
 * Builds a copy of an airports list with three more columns, filled for each row from the bundled
 * airport table by the code in that row's first column. Each row keeps its own cells unchanged. A
 * code the table lacks leaves the three new cells empty.
 */
#include "airportnames.h"

#include "airports.h"
#include "core/utf8text.h"

#include <array>
#include <optional>

namespace quill {

namespace {

const std::array<ColumnSpec, 3> kNameColumns{{{"Name", 240}, {"City", 120}, {"Country", 60}}};

} // namespace

TextTable AirportListWithNames(const TextTable& airports) {
    std::vector<ColumnSpec> columns = airports.Columns();
    columns.insert(columns.end(), kNameColumns.begin(), kNameColumns.end());
    TextTable named(std::move(columns));
    named.SetEncoding(airports.Encoding());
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
        // Column 0 holds the code. A table without columns looks up an empty string, which
        // FindAirport rejects because it is not four bytes long.
        if (const std::optional<Airport> airport = FindAirport(own > 0 ? row.Cell(0) : "")) {
            if (airports.Encoding() == TextEncoding::Utf8) {
                name = airport->name;
                city = airport->city;
            } else {
                AppendUtf8AsWindows1252(name, airport->name);
                AppendUtf8AsWindows1252(city, airport->city);
            }
            country = airport->country;
        }
        // cells holds views into name and city, so both must stay untouched until AppendRow
        // returns.
        cells[own] = name;
        cells[own + 1] = city;
        cells[own + 2] = country;
        named.AppendRow(cells.data(), cells.size());
    }
    return named;
}

} // namespace quill
