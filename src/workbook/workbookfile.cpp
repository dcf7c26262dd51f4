/*
 * Builds the logbook workbook in two walks over the same logbook. The first walk,
 * CountKeptFlights, fills FirstWalk with the summary lists, period totals, flight count and widest
 * cell per column. That data sets the column widths and lets an oversized sheet be refused before
 * the target is opened. The second walk, ReadKeptFlightsAgain with the ReadingMark from the first,
 * streams each flight into the Logbook sheet, and the five summary sheets and workbook.xml follow.
 * All output passes through ZipWriter into an AtomicFile that is committed only after the archive
 * finishes.
 */
#include "workbookfile.h"

#include "core/flightrows.h"
#include "core/periodtables.h"
#include "core/rowsort.h"
#include "export/atomicfile.h"
#include "formats/loadingpass.h"
#include "formats/logbookfile.h"
#include "sheetwriter.h"
#include "workbookparts.h"

#include <algorithm>
#include <array>
#include <memory>

namespace quill {

namespace {

constexpr std::string_view kLogbookSheet = "Logbook";

// Only these five columns are typed from their text. Date and Time are typed from the record's
// fields in TypeDateAndTime, and every other column stays text.
std::array<CellKind, kLogbookColumnCount> LogbookKinds() {
    using enum LogbookColumn;
    std::array<CellKind, kLogbookColumnCount> kinds;
    kinds.fill(CellKind::Text);
    for (const LogbookColumn column : {Total, Day, Night, Ifr, Count})
        kinds[Index(column)] = CellKind::Number;
    return kinds;
}

// The flight's date and time cells typed from its record's fields; one left
// untyped (shown as its row's text) when its fields are not a real date or
// time, and the time, like its text, empty where the format records none.
void TypeDateAndTime(const FlightRecord& flight, CellValue& date, CellValue& time) {
    // The CellValues are reused for each flight, so a failed conversion must clear the value.
    // Otherwise the previous flight's date would be written; with an empty value AddRow falls back
    // to the cell's text.
    if (!DateValue(flight.year, flight.month, flight.day, date))
        date.value.clear();
    if (!flight.recorded.time || !TimeValue(flight.hour, flight.minute, time))
        time.value.clear();
}

// What the first walk gives: everything but the flights' rows.
struct FirstWalk {
    LogbookLists lists;
    LogbookSummary summary;
    PeriodTotals periods;
    std::size_t flights = 0;
    // For each logbook column, the largest Cell(i).size() seen in any kept flight.
    std::array<std::size_t, kLogbookColumnCount> longestCell{};
};

// A summary table as a sheet: its first column text, the others numbers
// where their text is one.
struct SummarySheet {
    std::string_view name;
    const TextTable* table;
};

// With numbers set, every column except the first is numeric. longestText is the largest size()
// among the title and that column's cells in every row.
std::vector<SheetColumn> ColumnsOf(const TextTable& table, bool numbers) {
    std::vector<SheetColumn> columns;
    for (std::size_t i = 0; i < table.ColumnCount(); ++i) {
        SheetColumn column;
        column.title = table.Column(i).title;
        column.kind = i > 0 && numbers ? CellKind::Number : CellKind::Text;
        column.longestText = column.title.size();
        columns.push_back(column);
    }
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        const TextTable::RowView row = table.Row(r);
        for (std::size_t i = 0; i < columns.size(); ++i)
            columns[i].longestText = std::max(columns[i].longestText, row.Cell(i).size());
    }
    return columns;
}

bool WriteSummarySheet(ZipWriter& zip, std::size_t index, const SummarySheet& sheet,
                       std::vector<SheetEntry>& entries) {
    SheetWriter writer(zip, SheetEntryName(index), ColumnsOf(*sheet.table, true));
    writer.SetTextEncoding(sheet.table->Encoding());
    std::vector<std::string_view> cells(sheet.table->ColumnCount());
    for (std::size_t r = 0; r < sheet.table->RowCount(); ++r) {
        const TextTable::RowView row = sheet.table->Row(r);
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] = row.Cell(i);
        if (!writer.AddRow(cells.data(), cells.size()))
            return false;
    }
    // The entry is recorded before Finish, with the range covering every row added, so
    // workbook.xml lists sheets in the order they were written.
    entries.push_back({sheet.name, writer.FilterRange()});
    return writer.Finish();
}

// TooLarge and Deflate get their own reasons, while None and Sink fall through to the general one.
Failure ZipFailure(const std::filesystem::path& target, ZipWriter::Failure failure) {
    switch (failure) {
    case ZipWriter::Failure::TooLarge:
        return {target, "the workbook would be larger than 4 GiB"};
    case ZipWriter::Failure::Deflate:
        return {target, "the workbook could not be compressed"};
    case ZipWriter::Failure::None:
    case ZipWriter::Failure::Sink:
        break;
    }
    return {target, "the workbook could not be written"};
}

} // namespace

// Position matters: the name at index i belongs to file sheet(i+1).xml, as SheetEntryName and the
// writing order below use it.
std::vector<std::string_view> WorkbookSheetNames() {
    return {kLogbookSheet, "Statistics", "Planes", "Airports", "Months", "Years"};
}

Result WriteLogbookWorkbook(LogbookFile& file, const DateRange& range,
                            const std::vector<ListOrder>& orders,
                            const std::filesystem::path& target, std::string_view tooLongHint) {
    // Held on the heap: the lists' blocks are large.
    auto first = std::make_unique<FirstWalk>();
    FlightRowText row;
    ReadingMark reading;
    first->periods.recorded = file.Recorded();
    // In the first walk each kept flight feeds the period totals and the count, and its row text
    // is built only to measure cell widths. reading is handed to the second walk.
    CountKeptFlights(
        file, first->lists, first->summary, range,
        [&](const FlightRecord& flight) {
            first->periods.Add(flight);
            ++first->flights;
            row.BuildCells(flight);
            for (std::size_t i = 0; i < kLogbookColumnCount; ++i)
                first->longestCell[i] = std::max(first->longestCell[i], row.Cell(i).size());
        },
        &reading);
    // Sorting is done on the finished lists, so the Planes and Airports sheets follow the orders
    // given.
    for (const ListOrder& order : orders)
        SortListRows(first->lists.List(order.kind), order.kind, order.column, order.ascending);
    const TextTable months = MakePeriodTable(first->periods, Period::Month);
    const TextTable years = MakePeriodTable(first->periods, Period::Year);
    // These are pointers into first and into months and years, so all of them must outlive the
    // writing below.
    const std::array<SummarySheet, 5> summaries{{
        {"Statistics", &first->lists.statistics},
        {"Planes", &first->lists.planes},
        {"Airports", &first->lists.airports},
        {"Months", &months},
        {"Years", &years},
    }};

    // Refused before anything is created.
    const auto refuse = [&](std::string_view sheet, std::size_t rows) {
        // rows excludes the header, so the limit named is kMaxSheetRows - 1, which is 1048575.
        std::string reason = "the " + std::string(sheet) + " sheet would hold " +
                             std::to_string(rows) +
                             " rows below its header, more than a sheet holds (" +
                             std::to_string(kMaxSheetRows - 1) + ")";
        if (!tooLongHint.empty())
            reason += "; " + std::string(tooLongHint);
        return Failed(target, std::move(reason));
    };
    // The flights plus the header row must fit. 1048575 flights make 1048576 rows and pass, while
    // 1048576 flights are refused.
    if (first->flights >= kMaxSheetRows)
        return refuse(kLogbookSheet, first->flights);
    for (const SummarySheet& sheet : summaries)
        if (sheet.table->RowCount() >= kMaxSheetRows)
            return refuse(sheet.name, sheet.table->RowCount());

    AtomicFile out;
    Result written = out.Open(target);
    if (!written)
        return written;
    // The sink keeps AtomicFile's Result in written, so a failed write can be returned as it is
    // after zip.Finish.
    ZipWriter zip([&](std::string_view data) {
        written = out.Write(data);
        return written.Ok();
    });
    const std::vector<std::string_view> names = WorkbookSheetNames();
    const auto part = [&](std::string_view name, const std::string& xml) {
        return zip.BeginEntry(name) && zip.Write(xml) && zip.EndEntry();
    };
    part("[Content_Types].xml", ContentTypesPart(names.size()));
    part("_rels/.rels", PackageRelationshipsPart());
    part("xl/_rels/workbook.xml.rels", WorkbookRelationshipsPart(names.size()));
    part("xl/styles.xml", StylesPart());

    std::vector<SheetColumn> columns;
    const auto kinds = LogbookKinds();
    const std::vector<ColumnSpec> titles = ListColumns(ListKind::Logbook);
    // Each width is the larger of the title's size and the widest cell from the first walk.
    for (std::size_t i = 0; i < kLogbookColumnCount; ++i) {
        columns.push_back(
            {titles[i].title, kinds[i], std::max(titles[i].title.size(), first->longestCell[i])});
    }
    std::vector<SheetEntry> entries;
    {
        SheetWriter sheet(zip, SheetEntryName(0), std::move(columns));
        sheet.SetTextEncoding(file.Encoding());
        std::array<std::string_view, kLogbookColumnCount> cells;
        std::array<CellValue, kLogbookColumnCount> typed;
        bool full = false;
        // The callback runs once for each kept flight. cells point into row, which is rebuilt for
        // each flight after AddRow has copied the previous texts into the sheet's XML.
        const bool same =
            ReadKeptFlightsAgain(file, reading, range, [&](const FlightRecord& flight) {
                // The same bytes hold more flights than they did: rewritten in
                // place between the walks.
                if (sheet.RowCount() >= kMaxSheetRows) {
                    // Later flights are skipped, and the export is refused below instead of
                    // writing a cut-off sheet.
                    full = true;
                    return;
                }
                row.BuildCells(flight);
                for (std::size_t i = 0; i < kLogbookColumnCount; ++i)
                    cells[i] = row.Cell(i);
                using enum LogbookColumn;
                TypeDateAndTime(flight, typed[Index(Date)], typed[Index(Time)]);
                sheet.AddRow(cells.data(), cells.size(), typed.data());
            });
        // Returning here, before Commit, leaves the target as it was, as every failure below does.
        if (!same)
            return Failed(file.Path(), std::string(kChangedWhileRead));
        if (full)
            return refuse(kLogbookSheet, sheet.RowCount());
        entries.push_back({kLogbookSheet, sheet.FilterRange()});
        sheet.Finish();
    }
    // The summaries become sheet2 to sheet6, after the Logbook's sheet1, matching
    // WorkbookSheetNames.
    for (std::size_t i = 0; i < summaries.size(); ++i)
        WriteSummarySheet(zip, i + 1, summaries[i], entries);
    part("xl/workbook.xml", WorkbookPart(entries));

    // If a write through the sink failed, written holds that failure and is returned; otherwise
    // the zip's own failure is described.
    if (!zip.Finish())
        return written ? ZipFailure(target, zip.Failed()) : written;
    // The target receives the new workbook only at this point.
    return out.Commit();
}

} // namespace quill
