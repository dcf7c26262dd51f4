#pragma once

#include "core/result.h"
#include "littlenavmaprows.h"
#include "logbookformat.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quill {

// The reason a database read fails with besides the system's, SQLite's
// and kNotALogbook.
inline constexpr std::string_view kLittleNavmapBusyReason =
    "Little Navmap is writing the logbook; try again";

// Reads the flights of Little Navmap's logbook database, in logbook_id
// order, to onFlight. The file is opened read-only and never written, and
// no file is left beside it that was not there: a database in WAL mode
// without its -wal and -shm files beside it (none has it open) is read as
// immutable, as a read-only reader could not make them; one with a -wal but
// no -shm is not read (SQLite would make the -shm): kLittleNavmapBusyReason. Everything is read in
// one read transaction, so the flights are those of one moment.
//
// Columns are found by name, in any letter case: an older database may lack
// any but the departure's and destination's idents, a newer one may have
// more. An SQLite file without such a logbook table is kNotALogbook;
// a writer that keeps the file locked for two seconds, kLittleNavmapBusyReason.
Result ReadLittleNavmapDatabase(const std::filesystem::path& path,
                                const LittleNavmapFlightHandler& onFlight);

// The same in steps, for an output that reads the flights twice: Open
// begins the read transaction every ReadFlights reads in, Close ends it.
class LittleNavmapDatabase {
public:
    LittleNavmapDatabase() = default;
    LittleNavmapDatabase(const LittleNavmapDatabase&) = delete;
    LittleNavmapDatabase& operator=(const LittleNavmapDatabase&) = delete;
    ~LittleNavmapDatabase();

    Result Open(const std::filesystem::path& path);
    Result ReadFlights(const LittleNavmapFlightHandler& onFlight);
    void Close();

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Result Failure(int status) const;
    Result Prepare(const std::string& sql, Statement& statement) const;
    // The logbook table's columns: which of ours it has, and its key.
    Result FindColumns();

    std::filesystem::path m_path;
    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    std::array<int, kLittleNavmapColumnCount> m_columns{};
    std::string m_select;
    LittleNavmapFlight m_flight;
};

} // namespace quill
