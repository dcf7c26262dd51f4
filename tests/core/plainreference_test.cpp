// The loading pass, the delimited writer and the text layout take shortcuts
// for speed (number texts without printf, rows stored in one piece, a hashed
// map of their own). Here each is checked against a deliberately plain
// version that formats digit by digit and keeps figures in std::map, over
// logbooks full of damage and odd values.
#include "cli/textlayout.h"
#include "core/loadingpass.h"
#include "core/logbookreader.h"
#include "core/windows1252.h"
#include "decimalreference.h"
#include "export/delimitedwriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

using namespace quill;
using quill::testing::ExactFixed;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

using Rows = std::vector<std::vector<std::string>>;

template <typename... Args> std::string Format(const char* format, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string CategoryText(std::uint16_t category) {
    static const char* const names[] = {"Unknown", "Glider", "Plane", "Water", "Helicopter"};
    return names[category <= 4 ? category : 0];
}

// The four lists as a plain reading of the file gives them.
struct Reference {
    Rows logbook, statistics, planes, airports;
};

Reference PlainLoad(const std::filesystem::path& path) {
    Reference result;
    std::map<std::string, float> hoursByPlane;
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> airports; // landings, take-offs
    float hoursTotal = 0, hoursNight = 0, hoursInstrument = 0, hoursMulti = 0;
    std::uint32_t landingTotal = 0, takeOffTotal = 0;
    const auto wrap = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    const auto addLandings = [&](const std::string& airport, int count) {
        auto& figures = airports[airport].first;
        figures = wrap(static_cast<std::uint32_t>(figures) + static_cast<std::uint32_t>(count));
    };

    // Once a sum is NaN it keeps that NaN, whichever NaN is added to it.
    const auto addHours = [](float& sum, float hours) {
        if (!std::isnan(sum))
            sum += hours;
    };
    ReadFlightRecords(path, [&](const FlightRecord& f) {
        std::vector<std::string> row(15);
        row[0] = Format("%02d/%02d/%04d", f.day, f.month, f.year);
        row[1] = Format("%02d:%02d", f.hour, f.minute);
        row[2] = f.title;
        addHours(hoursByPlane[f.title], f.totalHours);
        row[3] = f.registration;
        row[4] = f.departure;
        if (!f.departure.empty()) {
            auto& takeOffs = airports[f.departure].second;
            takeOffs = wrap(static_cast<std::uint32_t>(takeOffs) + 1);
            ++takeOffTotal;
        }
        row[5] = f.arrival;
        std::uint32_t count = f.arrival.empty() ? 0 : 1;
        if (!f.arrival.empty())
            addLandings(f.arrival, 1);
        row[6] = ExactFixed(static_cast<double>(f.totalHours), 2);
        row[7] = ExactFixed(static_cast<double>(f.totalHours) - f.nightHours, 2);
        row[8] = ExactFixed(static_cast<double>(f.nightHours), 2);
        row[9] = ExactFixed(static_cast<double>(f.instrumentHours), 2);
        addHours(hoursTotal, f.totalHours);
        addHours(hoursNight, f.nightHours);
        addHours(hoursInstrument, f.instrumentHours);
        if (f.flags & 0x40) {
            row[10] = "Yes";
            addHours(hoursMulti, f.totalHours);
        }
        row[11] = CategoryText(f.category);
        for (const LandingEntry& landing : f.landings) {
            if (!landing.airport.empty())
                addLandings(landing.airport, landing.count);
            row[12] +=
                (row[12].empty() ? "" : ",") + landing.airport + Format("/%d", landing.count);
            count += landing.count;
        }
        if (!f.arrival.empty())
            row[12] += (row[12].empty() ? "" : ",") + f.arrival + "/1";
        row[13] = Format("%d", wrap(count));
        landingTotal += count;
        row[14] = f.comment;
        result.logbook.push_back(row);
    });

    const auto flights = static_cast<int>(result.logbook.size());
    result.logbook.push_back({"TOTALS", "", Format("%d", static_cast<int>(hoursByPlane.size())), "",
                              Format("%d", wrap(takeOffTotal)), "",
                              ExactFixed(static_cast<double>(hoursTotal), 1),
                              ExactFixed(static_cast<double>(hoursTotal) - hoursNight, 1),
                              ExactFixed(static_cast<double>(hoursNight), 1),
                              ExactFixed(static_cast<double>(hoursInstrument), 1),
                              ExactFixed(static_cast<double>(hoursMulti), 1), "", "",
                              Format("%d", wrap(landingTotal)), ""});
    for (const auto& [title, hours] : hoursByPlane)
        result.planes.push_back({title, ExactFixed(static_cast<double>(hours), 1)});
    for (const auto& [airport, figures] : airports)
        result.airports.push_back(
            {airport, Format("%d", figures.first), Format("%d", figures.second)});

    std::string average = "0.00 hours (0 min)";
    if (flights > 0) {
        const double hours = static_cast<double>(hoursTotal) / flights;
        const double minutes = std::trunc(hours * 60.0);
        const bool fits = minutes >= -2147483648.0 && minutes <= 2147483647.0;
        average = ExactFixed(hours, 2) + " hours (" +
                  Format("%d", fits ? static_cast<int>(minutes) : static_cast<int>(INT32_MIN)) +
                  " min)";
    }
    result.statistics = {{"Flights", Format("%d", flights)},
                         {"Planes used", Format("%d", static_cast<int>(hoursByPlane.size()))},
                         {"Airports used", Format("%d", static_cast<int>(airports.size()))},
                         {"Take Off", Format("%d", wrap(takeOffTotal))},
                         {"Landing", Format("%d", wrap(landingTotal))},
                         {"Hours", ExactFixed(static_cast<double>(hoursTotal), 1)},
                         {"Night", ExactFixed(static_cast<double>(hoursNight), 1)},
                         {"IFR", ExactFixed(static_cast<double>(hoursInstrument), 1)},
                         {"Multi", ExactFixed(static_cast<double>(hoursMulti), 1)},
                         {"Avg Flight Time", average}};
    return result;
}

Rows RowsOf(const TextTable& table) {
    Rows rows;
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t k = 0; k < table.ColumnCount(); ++k)
            row.emplace_back(table.GetItemText(r, k));
        rows.push_back(row);
    }
    return rows;
}

// A logbook whose every field is drawn at random, hours as whole bit
// patterns, with damaged lengths and counts, records of other types and
// bodies of noise between the flights.
LogbookWriter DamagedLogbook(std::uint32_t seed, int records) {
    std::mt19937 random(seed);
    const auto below = [&](std::uint32_t n) { return random() % n; };
    const auto text = [&](std::uint32_t longest) {
        std::string bytes(below(longest + 1), 'x');
        for (char& c : bytes)
            c = static_cast<char>(below(4) == 0 ? below(256) : 'A' + below(30));
        return bytes;
    };
    const auto hours = [&]() {
        switch (below(5)) {
        case 0: {
            const std::uint32_t bits = random();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return -static_cast<float>(below(1000)) / 1000.0f;
        case 2: {
            static const float kEdges[] = {0.005f, 0.125f,  0.375f, 2.675f, -0.0f,
                                           1e10f,  3.4e38f, 1e-40f, 9.995f, 0.05f};
            return kEdges[below(10)];
        }
        default:
            return static_cast<float>(below(100000)) / 1000.0f;
        }
    };
    LogbookWriter writer;
    for (int i = 0; i < records; ++i) {
        if (below(40) == 0) {
            writer.Record(static_cast<std::uint8_t>(below(256)), text(60));
            continue;
        }
        if (below(40) == 0) {
            writer.Record(5, text(120)); // a flight body of noise
            continue;
        }
        FlightToWrite f;
        f.year = static_cast<std::uint16_t>(random());
        f.month = static_cast<std::uint8_t>(random());
        f.day = static_cast<std::uint8_t>(random());
        f.hour = static_cast<std::uint8_t>(below(3) ? below(24) : random());
        f.minute = static_cast<std::uint8_t>(random());
        f.departure = text(5);
        f.arrival = text(5);
        f.totalHours = hours();
        f.nightHours = hours();
        f.instrumentHours = hours();
        f.category = static_cast<std::uint16_t>(below(3) == 0 ? random() : below(6));
        f.flags = static_cast<std::uint8_t>(random());
        f.registration = text(12);
        f.title = below(3) == 0 ? text(255) : "Plane " + std::to_string(below(40));
        if (below(3) == 0) {
            std::vector<LandingToWrite> landings;
            for (std::uint32_t n = below(5); n > 0; --n)
                landings.push_back({text(5), static_cast<std::uint8_t>(random())});
            f.landings = landings;
        }
        if (below(3) == 0)
            f.comment = text(80);
        if (below(15) == 0)
            f.titleLengthByte = static_cast<std::uint8_t>(random());
        if (below(15) == 0)
            f.landingsCountField = static_cast<std::uint16_t>(below(20));
        if (below(15) == 0)
            f.commentLengthField = static_cast<std::uint16_t>(below(100));
        if (below(10) == 0)
            f.trailing = text(10);
        writer.Flight(f);
    }
    return writer;
}

// The delimited text as the writer's rules state it, cell by cell.
std::string PlainDelimited(const TextTable& list, bool isLogbook, char separator) {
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

void ExpectListsMatchPlainReading(const std::filesystem::path& path) {
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    const Reference expected = PlainLoad(path);
    EXPECT_EQ(RowsOf(lists.logbook), expected.logbook);
    EXPECT_EQ(RowsOf(lists.statistics), expected.statistics);
    EXPECT_EQ(RowsOf(lists.planes), expected.planes);
    EXPECT_EQ(RowsOf(lists.airports), expected.airports);

    for (ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        const TextTable& list = lists.List(kind);
        std::string text;
        ASSERT_TRUE(WriteDelimitedList(list, nullptr, &lists.logbook, &text, ';'));
        EXPECT_EQ(text, PlainDelimited(list, kind == ListKind::Logbook, ';'));
    }
}

} // namespace

TEST(PlainReference, DamagedLogbooksLoadAsAPlainReadingGivesThem) {
    TempDir dir;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto path = dir.Save(DamagedLogbook(seed, 1500), "damaged.bin");
        ExpectListsMatchPlainReading(path);
    }
}

TEST(PlainReference, LargeGeneratedLogbookLoadsAndExportsAsAPlainReadingGivesIt) {
    // Over a megabyte of delimited text, so the writer hands it on in several pieces.
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GeneratorOptions options;
    options.flights = 12000;
    options.seed = 11;
    quill::testing::GenerateLogbook(writer, options);
    const auto path = dir.Save(writer);
    ExpectListsMatchPlainReading(path);

    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    const auto file = dir / "logbook.csv";
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.logbook, &file, &lists.logbook, &text, ','));
    EXPECT_GT(text.size(), std::size_t{1} << 20);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(text, PlainDelimited(lists.logbook, true, ','));
}

TEST(PlainReference, CellsLargerThanTheWritersBufferAreWrittenWhole) {
    TextTable list({{"A", 10}, {"B", 10}});
    const std::string big(3 << 20, 'q');
    list.AppendRow({"first", big});
    list.AppendRow({big + "x", ""});
    list.AppendRow({"last", "z"});
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(list, nullptr, nullptr, &text, ','));
    EXPECT_EQ(text, PlainDelimited(list, false, ','));
}

TEST(PlainReference, AlignedTextDecodesAndPadsAsThePlainLayoutDoes) {
    // Every cell byte by byte: controls as blanks, Windows-1252 decoded,
    // columns padded to the widest cell but to at most 40 bytes, each cell
    // followed by two blanks at least, trailing blanks trimmed.
    const auto plain = [](std::string_view name, const TextTable& list) {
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
    };

    TextTable list({{"Name", 10}, {"Note", 10}, {"", 10}});
    list.AppendRow({"plain ascii text of some length", "x", ""});
    list.AppendRow({"tab\there\x7F and\x01 bell", "Gen\xE8ve \x80 \x9D\xFF", "   "});
    list.AppendRow({"", "", ""});
    list.AppendRow({"eight!!!",
                    "\x1F"
                    "1234567\x7E~",
                    "trailing  "});
    TempDir dir;
    const auto path = dir.Save(DamagedLogbook(9, 400), "damaged.bin");
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));

    for (const TextTable* table : {&list, &lists.logbook, &lists.planes}) {
        std::ostringstream out;
        WriteAlignedTable(out, "Table", *table);
        EXPECT_EQ(out.str(), plain("Table", *table));
    }
}
