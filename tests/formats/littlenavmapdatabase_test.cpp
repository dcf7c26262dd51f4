// Little Navmap's logbook database, made here with SQLite from the layout
// of its logbook table: the rows in logbook_id order, an older table, what
// is not a logbook, the files left as they were in rollback and WAL mode,
// and a writer that keeps the database locked.
#include "core/pathtext.h"
#include "formats/littlenavmapdatabase.h"
#include "littlenavmapfixtures.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <set>

using namespace quill;
using namespace quill::testing;

namespace {

// A connection of the test's own, as Little Navmap would hold one.
class Connection {
public:
    // The path is handed to sqlite3_open as UTF-8, the encoding that sqlite3_open expects. A
    // failure is reported with ADD_FAILURE and does not throw, so the test goes on and fails later
    // on its own checks.
    explicit Connection(const std::filesystem::path& path) {
        if (sqlite3_open(PathToUtf8(path).c_str(), &m_db) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << PathToUtf8(path);
    }
    // The handle is closed when the object is destroyed. Tests put their connections in blocks so
    // that the file is closed before the reader runs.
    ~Connection() { sqlite3_close(m_db); }
    // Copying is deleted because two copies would close the same handle.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        // The SQL may hold several statements. SQLite allocates any error text, which is freed
        // whether or not it was set.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }

    // The named values of a row, bound as text (as blobs for the blob columns).
    void Insert(const std::string& table, std::int64_t id, std::string_view key,
                const std::vector<std::pair<std::string_view, std::string>>& values) {
        // This builds the column list with the key first and one "?" per column. For example, key
        // logbook_id with values a and b gives "(logbook_id, a, b) VALUES (?, ?, ?)". The id is
        // then bound at index 1 and the values from index 2 onward, in the same order.
        std::string names = std::string(key);
        std::string marks = "?";
        for (const auto& value : values) {
            names += ", " + std::string(value.first);
            marks += ", ?";
        }
        sqlite3_stmt* statement = nullptr;
        const std::string sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
        // ASSERT_EQ returns from Insert when preparing fails, so no statement is left to finalize.
        ASSERT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_int64(statement, 1, id);
        int index = 2;
        for (const auto& [name, value] : values) {
            // Blob columns are picked by their exact lowercase names. Columns named in another
            // letter case, as in the older table below, are bound as text. Both binds pass an
            // explicit length and SQLITE_TRANSIENT, so SQLite copies exactly those bytes.
            const bool blob =
                name == "flightplan" || name == "aircraft_perf" || name == "aircraft_trail";
            if (blob)
                sqlite3_bind_blob(statement, index++, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(statement, index++, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
        }
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(m_db);
        sqlite3_finalize(statement);
    }

private:
    sqlite3* m_db = nullptr;
};

// Gives the declared type used for each column of today's layout. The type sets SQLite's column
// affinity: under DOUBLE, numeric text such as "139.779839" is stored as a number; under VARCHAR
// it stays text; BLOB leaves the value as it was bound.
std::string ColumnType(std::string_view column) {
    static const std::set<std::string_view> kReal = {"flightplan_cruise_altitude",
                                                     "block_fuel",
                                                     "trip_fuel",
                                                     "used_fuel",
                                                     "grossweight",
                                                     "distance",
                                                     "distance_flown",
                                                     "departure_lonx",
                                                     "departure_laty",
                                                     "departure_alt",
                                                     "destination_lonx",
                                                     "destination_laty",
                                                     "destination_alt"};
    if (kReal.count(column))
        return "DOUBLE";
    if (column == "is_jetfuel")
        return "INTEGER";
    if (column == "flightplan" || column == "aircraft_perf" || column == "aircraft_trail")
        return "BLOB";
    return "VARCHAR(250)";
}

const char* const kLogbookTable = "logbook";

// The rows in the logbook table of today's layout, in the order 3, 1, 4, 2.
void MakeLogbook(Connection& db, const std::vector<LogbookRow>& rows) {
    // Declaring logbook_id as INTEGER PRIMARY KEY makes it the rowid. Inserting the fixture rows
    // at indexes 2, 0, 3, 1 gives ids 3, 1, 4, 2, so a reader that returned the rows in storage
    // order would fail ExpectFlights. This needs at least four rows.
    std::string columns = "logbook_id INTEGER PRIMARY KEY";
    for (const std::string_view column : kLittleNavmapColumns)
        columns += ", " + std::string(column) + " " + ColumnType(column);
    db.Exec("CREATE TABLE logbook (" + columns + ")");
    for (const std::size_t i : {2, 0, 3, 1})
        db.Insert(kLogbookTable, rows[i].id, "logbook_id", rows[i].values);
}

void MakeLogbookFile(const std::filesystem::path& path, const char* journalMode) {
    // The journal mode is set before the table is created. The connection closes when the function
    // returns, which leaves the file as a closed database in that mode.
    Connection db(path);
    db.Exec(std::string("PRAGMA journal_mode=") + journalMode);
    MakeLogbook(db, LogbookRows());
}

struct Read {
    Result result;
    std::vector<LittleNavmapFlight> flights;
};

// The reader calls the callback once for each flight. The lambda copies each flight into read, so
// the flights keep the order of those calls.
Read ReadDatabase(const std::filesystem::path& path) {
    Read read;
    read.result = ReadLittleNavmapDatabase(
        path, [&](const LittleNavmapFlight& f) { read.flights.push_back(f); });
    return read;
}

std::string ReasonOf(const Result& result) {
    // A success gives a text that no reason equals, so comparing a successful result against a
    // reason fails with a readable message instead of calling GetFailure on a success.
    return result ? "(read)" : result.GetFailure().reason;
}

TEST(LittleNavmapDatabase, ReadsTheRowsInLogbookIdOrder) {
    TempDir dir;
    MakeLogbookFile(dir / "little_navmap_logbook.sqlite", "DELETE");
    const Read read = ReadDatabase(dir / "little_navmap_logbook.sqlite");
    ASSERT_TRUE(read.result) << FailureTextOf(read.result);
    ExpectFlights(read.flights, LogbookRows());
}

// The reader must find columns by name in any letter case, not by position, and must ignore a
// column it does not know. The newline in the description comes out as a space. The value " 11.35"
// is stored as text because its column has no declared type, and it is read as 11.35. INT PRIMARY
// KEY is not a rowid alias, so the row with id 20 is stored first but must come out second.
TEST(LittleNavmapDatabase, ReadsAnOlderTableByItsColumnsNames) {
    TempDir dir;
    {
        Connection db(dir / "old.sqlite");
        // Fewer columns in another order and letter case, one unknown,
        // coordinates kept as text and as an integer, and a key that is not
        // the row's number, so that the rows lie in another order.
        db.Exec("CREATE TABLE LogBook (LOGBOOK_ID INT PRIMARY KEY, Departure_Ident VARCHAR, "
                "aircraft_NAME VARCHAR, DESTINATION_ident VARCHAR, departure_time VARCHAR, "
                "destination_time VARCHAR, description VARCHAR, future_column VARCHAR, "
                "departure_lonx, departure_laty)");
        db.Insert("LogBook", 20, "LOGBOOK_ID",
                  {{"Departure_Ident", "LOWI"},
                   {"aircraft_NAME", "Old Cub"},
                   {"DESTINATION_ident", "LOWS"},
                   {"departure_time", "2015-06-01T10:00:00"},
                   {"destination_time", "2015-06-01T11:30:00"},
                   {"description", "one\ntwo"},
                   {"future_column", "ignored"},
                   {"departure_lonx", " 11.35"}});
        // This inserts 48 as an integer literal and the destination as an empty string. The first
        // expected flight therefore has latitude 48, an empty destination and no times.
        db.Exec("INSERT INTO LogBook (LOGBOOK_ID, Departure_Ident, DESTINATION_ident, "
                "departure_laty) VALUES (10, 'LOWW', '', 48)");
    }
    const Read read = ReadDatabase(dir / "old.sqlite");
    ASSERT_TRUE(read.result) << FailureTextOf(read.result);
    ASSERT_EQ(read.flights.size(), 2u);
    LittleNavmapFlight first;
    first.departureIdent = "LOWW";
    first.departureLatitude = 48;
    ExpectFlight(read.flights[0], first);
    LittleNavmapFlight second;
    second.aircraftName = "Old Cub";
    second.departureIdent = "LOWI";
    second.destinationIdent = "LOWS";
    second.departureTime = IsoTime{Utc(2015, 6, 1, 10, 0, 0), 0, false};
    second.destinationTime = IsoTime{Utc(2015, 6, 1, 11, 30, 0), 0, false};
    second.description = "one two";
    second.departureLongitude = 11.35;
    ExpectFlight(read.flights[1], second);
}

// Each of these files must give kNotALogbookReason and no flights: a table with another name, a
// logbook table without destination_ident, a database with no tables, plain text, a 16-byte SQLite
// header with no page, an empty file, and a header with a damaged page size.
TEST(LittleNavmapDatabase, WhatIsNoLogbookSaysSo) {
    TempDir dir;
    {
        Connection db(dir / "other.sqlite");
        db.Exec(
            "CREATE TABLE flights (id INTEGER PRIMARY KEY, departure_ident, destination_ident)");
    }
    {
        Connection db(dir / "noidents.sqlite");
        db.Exec("CREATE TABLE logbook (logbook_id INTEGER PRIMARY KEY, aircraft_name, "
                "departure_ident)");
    }
    {
        Connection db(dir / "empty.sqlite");
        // Setting user_version writes the database's first page, so the file is a real SQLite
        // database that holds no tables rather than an empty file.
        db.Exec("PRAGMA user_version=1");
    }
    WriteFile(dir / "text.sqlite", "aircraft_name,aircraft_type\n");
    WriteFile(dir / "short.sqlite", std::string("SQLite format 3\0", 16));
    WriteFile(dir / "nothing.sqlite", "");
    std::string damaged = ReadFile(dir / "other.sqlite");
    // Offset 16 is where the SQLite header keeps the page size, as a big-endian two-byte value.
    damaged.replace(16, 2, "\x00\x03", 2); // a page size of 3 bytes
    WriteFile(dir / "damaged.sqlite", damaged);
    for (const char* name : {"other.sqlite", "noidents.sqlite", "empty.sqlite", "text.sqlite",
                             "short.sqlite", "nothing.sqlite", "damaged.sqlite"}) {
        const Read read = ReadDatabase(dir / name);
        EXPECT_EQ(ReasonOf(read.result), kNotALogbookReason) << name;
        EXPECT_TRUE(read.flights.empty()) << name;
    }
    // For a missing path and for a directory, the reason is the operating system's error text, not
    // kNotALogbookReason.
    EXPECT_EQ(ReasonOf(ReadDatabase(dir / "missing.sqlite").result), std::strerror(ENOENT));
    EXPECT_EQ(ReasonOf(ReadDatabase(dir.Path()).result), std::strerror(EISDIR));
}

// Every file of a folder by name: its size, a hash of its bytes and the time
// of its last change; the -shm's, SQLite's shared memory between its
// readers, are not kept.
using FolderState = std::map<std::string, std::string>;

// Each file is keyed by name. Its description changes if its size, bytes or modification time
// change. std::hash is only compared within one run, so its value may differ between runs. A -shm
// file is recorded by its name alone, so creating or deleting one still changes the map.
FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = PathToUtf8(entry.path().filename());
        // The check that the name is longer than 4 keeps compare within the string. It also means
        // that a file named just "-shm" is hashed like any other.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) {
            state[name] = "shared memory";
            continue;
        }
        const std::string bytes = ReadFile(entry.path());
        state[name] = std::to_string(bytes.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>()(bytes)) + ", changed at " +
                      std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return state;
}

TEST(LittleNavmapDatabase, LeavesTheDatabaseAndItsFolderAsTheyWere) {
    const std::vector<LogbookRow> rows = LogbookRows();
    // A closed database in TRUNCATE mode keeps its empty journal; in WAL
    // mode it has neither -wal nor -shm.
    const std::pair<const char*, std::size_t> modes[] = {
        {"DELETE", 1}, {"TRUNCATE", 2}, {"WAL", 1}};
    for (const auto& [mode, files] : modes) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const auto path = dir / "little_navmap_logbook.sqlite";
        MakeLogbookFile(path, mode);
        const FolderState before = StateOf(dir.Path());
        ASSERT_EQ(before.size(), files);
        const Read read = ReadDatabase(path);
        ASSERT_TRUE(read.result) << FailureTextOf(read.result);
        ExpectFlights(read.flights, rows);
        EXPECT_EQ(StateOf(dir.Path()), before);
    }
}

TEST(LittleNavmapDatabase, ReadsWhatAWriterHasInItsWalAndLeavesItsFilesAsTheyWere) {
    TempDir dir;
    const auto path = dir / "little_navmap_logbook.sqlite";
    Connection writer(path);
    writer.Exec("PRAGMA journal_mode=WAL");
    // Turning off automatic checkpoints keeps every committed page in the -wal. Because the writer
    // stays open, the -wal and -shm stay in the folder, and a reader that looked at the main file
    // alone would find no rows.
    writer.Exec("PRAGMA wal_autocheckpoint=0");
    std::vector<LogbookRow> rows = LogbookRows();
    MakeLogbook(writer, rows);
    const FolderState before = StateOf(dir.Path());
    ASSERT_EQ(before.size(), 3u) << "the database, its -wal and its -shm";
    EXPECT_EQ(ReadFile(path).find("RJTT"), std::string::npos) << "the rows are in the -wal alone";
    const Read read = ReadDatabase(path);
    ASSERT_TRUE(read.result) << FailureTextOf(read.result);
    ExpectFlights(read.flights, rows);
    // The -wal's bytes and modification time are unchanged after reading, so the reader did not
    // checkpoint into the database or write to the -wal.
    EXPECT_EQ(StateOf(dir.Path()), before);

    // A -wal without its -shm is no file to make.
    TempDir copy;
    // This copies the database and its -wal but not the -shm. The reader must report
    // kLittleNavmapBusyReason, and because StateOf records a -shm by its name, the comparison
    // after reading shows that no -shm was created in the copy.
    std::filesystem::copy_file(path, copy / "little_navmap_logbook.sqlite");
    std::filesystem::copy_file(dir / "little_navmap_logbook.sqlite-wal",
                               copy / "little_navmap_logbook.sqlite-wal");
    const FolderState copied = StateOf(copy.Path());
    EXPECT_EQ(ReasonOf(ReadDatabase(copy / "little_navmap_logbook.sqlite").result),
              kLittleNavmapBusyReason);
    EXPECT_EQ(StateOf(copy.Path()), copied);
}

TEST(LittleNavmapDatabase, AWriterHoldingTheLockForTwoSecondsIsReported) {
    TempDir dir;
    const auto path = dir / "little_navmap_logbook.sqlite";
    MakeLogbookFile(path, "DELETE");
    Connection writer(path);
    // The writer holds an exclusive lock until COMMIT. The reader is expected to wait about two
    // seconds and then report kLittleNavmapBusyReason with no flights. The lower bound of 1900 ms
    // leaves room for timer slack, and the upper bound of 30 s only catches a reader that hangs.
    writer.Exec("BEGIN EXCLUSIVE");
    const auto start = std::chrono::steady_clock::now();
    const Read busy = ReadDatabase(path);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ReasonOf(busy.result), kLittleNavmapBusyReason);
    EXPECT_TRUE(busy.flights.empty());
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(30));
    // Once the lock is released, the same path reads every row.
    writer.Exec("COMMIT");
    EXPECT_EQ(ReadDatabase(path).flights.size(), LogbookRows().size());
}

TEST(LittleNavmapDatabase, ReadsPathsOfAnyName) {
    TempDir dir;
#ifdef _WIN32
    // The name holds non-ASCII letters, characters that have a meaning in URI filenames, and a '/'
    // that makes a subfolder. The Windows name leaves out '?', which Windows file names cannot
    // hold.
    const std::string name = "Logbücher #1 %41 & más;=/日本 ~+.sqlite";
#else
    const std::string name = "Logbücher #1 %41 & más;=?/日本 ~+?.sqlite";
#endif
    // PathFromUtf8 turns the UTF-8 name into a path. create_directories then makes the subfolder
    // that the '/' introduces.
    const auto path = dir.Path() / PathFromUtf8(name);
    std::filesystem::create_directories(path.parent_path());
    MakeLogbookFile(path, "WAL");
    const Read read = ReadDatabase(path);
    ASSERT_TRUE(read.result) << FailureTextOf(read.result);
    ExpectFlights(read.flights, LogbookRows());
}

} // namespace
