// Little Navmap's flights as the seam hands them on: the mapping of a row to
// a FlightRecord, and the database and CSV told apart and read through
// LogbookFile like every other logbook.
#include "littlenavmapfixtures.h"
#include "testfiles.h"

#include "core/flightrows.h"
#include "formats/littlenavmaplogbook.h"
#include "formats/logbookfile.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quill {
namespace {

using testing::Utc;

IsoTime At(std::int64_t utcSeconds, std::int32_t offsetSeconds = 0, bool hasOffset = true) {
    // With the defaults, this gives a UTC time marked as having a zero offset, the way a time
    // ending in Z parses.
    return {utcSeconds, offsetSeconds, hasOffset};
}

struct MappingCase {
    const char* name;
    LittleNavmapFlight flight;
    // The fields are the case's name, the flight, the expected date and time, total hours and
    // night hours, and whether the maker should count the flight as having usable times.
    const char* date; // "dd/mm/yyyy hh:mm", "" where no time is recorded
    double total;
    std::optional<double> night; // none: not recorded
    bool usableTimes;
};

LittleNavmapFlight Flight(std::optional<IsoTime> depSim, std::optional<IsoTime> destSim,
                          std::optional<IsoTime> dep = {}, std::optional<IsoTime> dest = {}) {
    // Every flight gets the same aircraft and the route EDDF to LFPG. The simulator times come
    // first, and the real times are optional.
    LittleNavmapFlight flight;
    flight.aircraftName = "Boeing 737-800";
    flight.aircraftType = "B738";
    flight.aircraftRegistration = "D-ABCD";
    flight.departureIdent = "EDDF";
    flight.destinationIdent = "LFPG";
    flight.departureTimeSim = depSim;
    flight.destinationTimeSim = destSim;
    flight.departureTime = dep;
    flight.destinationTime = dest;
    return flight;
}

std::string DateTime(const FlightRecord& record) {
    // A record without a recorded time gives empty text, which matches the "" of the case with no
    // times. A time gives 16 characters, which fit the buffer.
    if (!record.recorded.time)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04u %02u:%02u", record.day, record.month,
                  record.year, record.hour, record.minute);
    return text;
}

TEST(LittleNavmapLogbook, MakesRecordsAsPilotsLogThem) {
    const std::int64_t noon = Utc(2021, 6, 21, 12, 0, 0);
    const std::int64_t lateEvening = Utc(2021, 12, 21, 23, 30, 0);
    // The departure is at noon+7200 UTC with offset +2h, and the destination at noon+3h UTC with
    // offset +1h, so both clocks read 16:00. The expected total of 1.0 shows that the hours come
    // from the UTC seconds, while the date is the departure's clock reading.
    LittleNavmapFlight realOnly = Flight({}, {}, At(noon + 7200, 7200), At(noon + 3 * 3600, 3600));
    LittleNavmapFlight noOffset = Flight({}, {}, At(noon, 0, false), At(noon + 1800, 0, false));
    // XX99 has no coordinates, so night is expected to be unrecorded while the times stay usable.
    // rowPlace adds the row's coordinates, and night becomes 0.
    LittleNavmapFlight unknownPlace = Flight(At(noon), At(noon + 3600));
    unknownPlace.departureIdent = "XX99";
    LittleNavmapFlight rowPlace = unknownPlace;
    rowPlace.departureLatitude = 50.0;
    rowPlace.departureLongitude = 8.5;
    // The simulator times are an hour apart while the real ones are 48 hours apart. The expected
    // total of 1.0 and time of 12:00 show that the simulator times are chosen.
    LittleNavmapFlight simulatorFirst =
        Flight(At(noon), At(noon + 3600), At(noon - 86400), At(noon + 86400));
    LittleNavmapFlight halfSimulated = Flight(At(noon), {}, At(noon), At(noon + 5400));
    // At noon in June the flight is all day, and at 23:30 in December the hour is all night.
    // Backwards times give 0 hours and no night. Backwards times and missing times each count one
    // flight without usable times.
    const MappingCase cases[] = {
        {"simulator times in June daylight", Flight(At(noon), At(noon + 5400)), "21/06/2021 12:00",
         1.5, 0.0, true},
        {"over midnight UTC in December night", Flight(At(lateEvening), At(lateEvening + 3600)),
         "21/12/2021 23:30", 1.0, 1.0, true},
        {"simulator times before real ones", simulatorFirst, "21/06/2021 12:00", 1.0, 0.0, true},
        {"real times with offsets: the clock's date, the hours between", realOnly,
         "21/06/2021 16:00", 1.0, 0.0, true},
        {"real times without offset", noOffset, "21/06/2021 12:00", 0.5, 0.0, true},
        {"one simulator time: the real ones give the total", halfSimulated, "21/06/2021 12:00", 1.5,
         0.0, true},
        {"backwards times", Flight(At(noon), At(noon - 60)), "21/06/2021 12:00", 0.0, std::nullopt,
         false},
        {"no times", Flight({}, {}), "", 0.0, std::nullopt, false},
        {"a place no data knows", unknownPlace, "21/06/2021 12:00", 1.0, std::nullopt, true},
        {"the row's coordinates", rowPlace, "21/06/2021 12:00", 1.0, 0.0, true},
    };
    for (const MappingCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh maker for each case makes NoUsableTimes count only this case's flight.
        LittleNavmapRecordMaker maker;
        const FlightRecord& record = maker.Make(test.flight);
        EXPECT_EQ(DateTime(record), test.date);
        EXPECT_NEAR(record.totalHours, test.total, 1e-4);
        EXPECT_EQ(record.recorded.night, test.night.has_value());
        if (test.night) {
            EXPECT_NEAR(record.nightHours, *test.night, 1.0 / 60);
        }
        // Day hours are the total minus night, and when night is not recorded, day hours equal the
        // total.
        EXPECT_NEAR(DayHours(record), test.total - test.night.value_or(0.0), 1.0 / 60);
        EXPECT_EQ(maker.NoUsableTimes(), test.usableTimes ? 0u : 1u);
        EXPECT_FALSE(record.recorded.instrument);
        EXPECT_FALSE(record.recorded.multiEngine);
        EXPECT_FALSE(record.recorded.category);
    }
}

TEST(LittleNavmapLogbook, RowTextsBecomeTheLogbooksColumns) {
    LittleNavmapFlight flight =
        Flight(At(Utc(2021, 5, 16, 21, 55, 0)), At(Utc(2021, 5, 16, 23, 1, 0)));
    flight.aircraftName = "ボーイング 737-800";
    flight.departureIdent = "ABCDEFGHIJKL";
    flight.description = "first line second line";
    flight.aircraftRegistration = "JA73NX";
    LittleNavmapRecordMaker maker;
    const FlightRecord& record = maker.Make(flight);
    EXPECT_EQ(record.title, "ボーイング 737-800");
    EXPECT_EQ(record.registration, "JA73NX");
    EXPECT_EQ(record.aircraftType, "B738");
    EXPECT_EQ(record.departure, "ABCDEFGHIJ") << "codes are cut to ten characters";
    EXPECT_EQ(record.arrival, "LFPG");
    EXPECT_EQ(record.comment, "first line second line");
    EXPECT_EQ(record.text, TextEncoding::Utf8);
    EXPECT_TRUE(record.landings.empty());
    EXPECT_EQ(record.landingCount(), 1u) << "one landing at the destination";
    // The pointers differ, so KeptFlight holds its own copy of the text rather than pointing into
    // the record's storage.
    KeptFlight kept(record);
    EXPECT_EQ(kept.aircraftType, "B738");
    EXPECT_NE(kept.aircraftType.data(), record.aircraftType.data());

    flight.destinationIdent.clear();
    EXPECT_EQ(maker.Make(flight).landingCount(), 0u) << "no landing without a destination";
    // 0xFF is not valid UTF-8, so the name is converted byte by byte, and the byte becomes two
    // bytes in UTF-8.
    flight.aircraftName = "bad \xFF byte";
    EXPECT_EQ(maker.Make(flight).title, "bad \xC3\xBF byte") << "read as Windows-1252";
}

TEST(LittleNavmapLogbook, TheFormIsToldByTheFirstBytes) {
    // The header text alone, with or without a UTF-8 byte order mark, counts as the CSV. A first
    // line of 29 commas, that is 30 empty fields, also counts, while one of 28 commas does not,
    // even when a later line has more. Commas inside quotes do not split fields. The SQLite header
    // string followed by further bytes counts as the database.
    const std::string header = testing::LittleNavmapCsvText({});
    EXPECT_EQ(DetectLogbookFormat(header), LogbookFormat::LittleNavmapCsv);
    EXPECT_EQ(DetectLogbookFormat("\xEF\xBB\xBF" + header), LogbookFormat::LittleNavmapCsv);
    EXPECT_EQ(DetectLogbookFormat(std::string(29, ',') + "\n"), LogbookFormat::LittleNavmapCsv);
    EXPECT_EQ(DetectLogbookFormat(std::string(28, ',') + "\n" + std::string(40, ',')),
              std::nullopt);
    EXPECT_EQ(DetectLogbookFormat("\"a,b,c\"" + std::string(28, ',')), std::nullopt)
        << "commas in quotes part no fields";
    EXPECT_EQ(DetectLogbookFormat(std::string("SQLite format 3\0\x10\0", 19)),
              LogbookFormat::LittleNavmapDatabase);
}

TEST(LittleNavmapLogbook, AnSqliteFileWithoutALogbookTableIsNoLogbook) {
    TempDir dir;
    const auto path = dir / "other.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE flights (id INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    LogbookFile file;
    const Result opened = file.Open(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.GetFailure().reason, kNotALogbook);
}

// The columns every format holds alike for the generated flights.
std::vector<std::string> SharedColumns(const std::filesystem::path& path, std::uint64_t* noTimes) {
    // Each flight becomes one line with its date and time, title, registration, departure,
    // arrival, total hours to two decimals, and landing count. When noTimes is given, it receives
    // the file's count of flights without usable times.
    std::vector<std::string> lines;
    LogbookFile file;
    EXPECT_TRUE(file.Open(path)) << path;
    file.ReadAll([&](const FlightRecord& flight) {
        std::string line = DateTime(flight) + '|' + std::string(flight.title) + '|' +
                           std::string(flight.registration) + '|' + std::string(flight.departure) +
                           '|' + std::string(flight.arrival) + '|';
        char hours[32];
        std::snprintf(hours, sizeof hours, "%.2f|%u", flight.totalHours, flight.landingCount());
        lines.push_back(line + hours);
    });
    if (noTimes)
        *noTimes = file.NoUsableTimes();
    return lines;
}

TEST(LittleNavmapLogbook, BothFormsHoldTheFlightsOfFsxsLogbook) {
    testing::GeneratorOptions options;
    options.flights = 500;
    options.portable = true;
    options.otherRecords = false;
    const std::vector<testing::FlightToWrite> flights = testing::GenerateFlights(options);
    TempDir dir;
    testing::LogbookWriter fsx;
    // The same generated flights are written as an FSX logbook, a Little Navmap database and a CSV
    // export. The FSX reading gives the expected lines, and each Little Navmap form must match
    // them line for line.
    testing::GenerateLogbook(fsx, options);
    const auto fsxPath = dir.Save(fsx);
    const auto database = dir / "little_navmap_logbook.sqlite";
    testing::WriteLittleNavmapDatabase(database, flights);
    const auto csv = dir / "logbook.csv";
    WriteFile(csv, testing::LittleNavmapCsvText(flights, true));

    const std::vector<std::string> expected = SharedColumns(fsxPath, nullptr);
    ASSERT_EQ(expected.size(), flights.size());
    for (const auto& path : {database, csv}) {
        SCOPED_TRACE(path.filename().string());
        // noTimes starts at 1, so the check below fails if SharedColumns never writes it.
        std::uint64_t noTimes = 1;
        EXPECT_EQ(SharedColumns(path, &noTimes), expected);
        EXPECT_EQ(noTimes, 0u);
    }
}

TEST(LittleNavmapLogbook, ASecondReadingMeetsTheSameFlightsOrSaysTheFileChanged) {
    testing::GeneratorOptions options;
    options.flights = 300;
    const std::vector<testing::FlightToWrite> flights = testing::GenerateFlights(options);
    TempDir dir;
    const auto database = dir / "little_navmap_logbook.sqlite";
    testing::WriteLittleNavmapDatabase(database, flights, true);
    const auto csv = dir / "logbook.csv";
    WriteFile(csv, testing::LittleNavmapCsvText(flights));
    for (const auto& path : {database, csv}) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = ReadFile(path);
        LogbookFile file;
        ASSERT_TRUE(file.Open(path));
        ReadingMark mark;
        std::size_t first = 0;
        std::size_t second = 0;
        // ReadOnce fills the mark, and ReadAgain reads with it, returning true here because the
        // file is unchanged. Both readings must meet every flight and leave the file's bytes as
        // they were.
        file.ReadOnce([&](const FlightRecord&) { ++first; }, mark);
        EXPECT_TRUE(file.ReadAgain(mark, [&](const FlightRecord&) { ++second; }));
        EXPECT_EQ(first, flights.size());
        EXPECT_EQ(second, first);
        EXPECT_EQ(ReadFile(path), bytes);
    }
    // The CSV rewritten between the readings.
    LogbookFile file;
    ASSERT_TRUE(file.Open(csv));
    ReadingMark mark;
    file.ReadOnce([](const FlightRecord&) {}, mark);
    // Between the readings, the CSV is rewritten with the same flights in reverse order, so
    // ReadAgain must return false.
    WriteFile(csv, testing::LittleNavmapCsvText(
                       std::vector<testing::FlightToWrite>(flights.rbegin(), flights.rend())));
    EXPECT_FALSE(file.ReadAgain(mark, [](const FlightRecord&) {}));
}

} // namespace
} // namespace quill
