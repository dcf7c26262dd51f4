/*
 * Reads a Little Navmap logbook from an SQLite file without writing to it. It first checks the
 * file's header bytes and the -wal and -shm files beside it, then opens the file read-only through
 * an SQLite URI. Inside one BEGIN and COMMIT, FindColumns maps our column names to positions in a
 * SELECT built from the table's own names, and ReadRows steps that SELECT. Each row goes through
 * DatabaseRow into ReadLittleNavmapFlight and then to the handler. Failure turns SQLite's codes
 * into the busy or not-a-logbook reasons where they match.
 */
#include "littlenavmapdatabase.h"

#include "filetoread.h"

#include "core/asciicase.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace quill {

namespace {

constexpr int kBusyMilliseconds = 2000;
// The explicit length keeps the trailing NUL, so all 16 bytes are compared; a view built from the
// bare literal would stop at the embedded NUL after 15.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// The file format's write and read versions are 2 in WAL mode.
constexpr std::size_t kWriteVersionOffset = 18;
// Enough bytes to reach kWriteVersionOffset, once Read has checked that the header is this long.
constexpr std::size_t kHeaderBytes = 20;

// These deleters let every early return close the connection or finalize the statement. Statements
// live as locals and so are finalized before the Reader's connection closes.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Double quotes make the name an SQL identifier; an embedded quote is doubled, so a"b becomes
// "a""b". Names taken from table_info can then be put into a SELECT as they are.
std::string QuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + '"';
}

// An SQLite URI of the path: absolute, '/' between its names, every byte
// but letters, digits and "/-._~:" escaped.
std::string UriPath(const std::filesystem::path& path) {
    std::error_code ignored;
    // If absolute fails, the path is used as given.
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    if (absolute.empty())
        absolute = path;
    const std::u8string generic = absolute.generic_u8string();
    std::string text(generic.begin(), generic.end());
    if (text.empty() || text.front() != '/')
        text.insert(text.begin(), '/');
    // An empty authority, then the path: file:///home/..., file:///C:/...,
    // file:////server/share/...
    std::string uri = "file://";
    // Escaping keeps '?', '#' and '%' in a file name from being read as the URI's query, such as
    // "?mode=ro". Each byte of a multibyte character is escaped on its own: é, bytes C3 A9,
    // becomes %C3%A9.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') ||
            std::string_view("/-._~:").find(c) != std::string_view::npos) {
            uri.push_back(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return uri;
}

bool Exists(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path beside = path;
    beside += suffix;
    std::error_code ignored;
    return std::filesystem::exists(beside, ignored);
}

// The file's first bytes, or the system's reason it cannot be read.
Result ReadHeader(const std::filesystem::path& path, std::string& header) {
    FileToRead file;
    if (Result opened = OpenFileToRead(path, file); !opened)
        return opened;
    // A file shorter than 20 bytes leaves a shorter header, which Read rejects as not a logbook.
    header.assign(kHeaderBytes, '\0');
    header.resize(std::fread(header.data(), 1, header.size(), file.get()));
    if (std::ferror(file.get()))
        return Failed(path, std::strerror(errno != 0 ? errno : EIO));
    return {};
}

class DatabaseRow : public LittleNavmapRow {
public:
    // columns: where each column of kLittleNavmapColumns is in the
    // statement's results, -1 where the table lacks it.
    DatabaseRow(sqlite3_stmt* statement, const std::array<int, kLittleNavmapColumnCount>& columns)
        : m_statement(statement), m_columns(columns) {}

    // sqlite3_column_text converts an integer or real value to text. Reading the byte count after
    // it gives the length of that text, and the view stays valid only until the next step.
    std::optional<std::string_view> Text(LittleNavmapColumn column) const override {
        const int index = m_columns[static_cast<std::size_t>(column)];
        if (index < 0 || sqlite3_column_type(m_statement, index) == SQLITE_NULL)
            return std::nullopt;
        const unsigned char* text = sqlite3_column_text(m_statement, index);
        if (!text)
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(text),
                                static_cast<std::size_t>(sqlite3_column_bytes(m_statement, index)));
    }

    // Integers and reals are read directly, text goes through the base class's ParseDecimal, and
    // blobs or NULL give none; a stored infinity also gives none.
    std::optional<double> Number(LittleNavmapColumn column) const override {
        const int index = m_columns[static_cast<std::size_t>(column)];
        if (index < 0)
            return std::nullopt;
        switch (sqlite3_column_type(m_statement, index)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(m_statement, index);
            return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
        }
        case SQLITE_TEXT:
            return LittleNavmapRow::Number(column);
        default:
            return std::nullopt;
        }
    }

private:
    sqlite3_stmt* m_statement;
    const std::array<int, kLittleNavmapColumnCount>& m_columns;
};

// Holds references to the caller's path and handler, so it lives only for one Read call.
class Reader {
public:
    Reader(const std::filesystem::path& path, const LittleNavmapFlightHandler& onFlight)
        : m_path(path), m_onFlight(onFlight) {}

    Result Read() {
        std::string uri = UriPath(m_path) + "?mode=ro";
        // The header says whether the file is in WAL mode; the files beside
        // it, whether a connection (Little Navmap's) has it open.
        std::string header;
        if (Result read = ReadHeader(m_path, header); !read)
            return read;
        // Files that are too short or lack the magic are rejected before SQLite opens them.
        if (header.size() < kHeaderBytes ||
            header.compare(0, kSqliteMagic.size(), kSqliteMagic) != 0)
            return Failed(m_path, std::string(kNotALogbookReason));
        if (header[kWriteVersionOffset] == 2) {
            const bool hasWal = Exists(m_path, "-wal");
            const bool hasShm = Exists(m_path, "-shm");
            // SQLite would make the -shm that Little Navmap makes beside its -wal.
            if (hasWal && !hasShm)
                return Failed(m_path, std::string(kLittleNavmapBusyReason));
            // Nothing to read but the file itself; a read-only reader could
            // not make the -wal and -shm it would otherwise want.
            if (!hasWal && !hasShm)
                uri += "&immutable=1";
        }
        sqlite3* opened = nullptr;
        const int status =
            sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        // The handle is taken even when opening fails, so it is closed and Failure can report its
        // message.
        m_db.reset(opened);
        if (status != SQLITE_OK)
            return Failure(status);
        sqlite3_busy_timeout(m_db.get(), kBusyMilliseconds);
        // Both FindColumns and the SELECT run inside this transaction, so the columns and the rows
        // come from one snapshot.
        if (const int begun = sqlite3_exec(m_db.get(), "BEGIN", nullptr, nullptr, nullptr);
            begun != SQLITE_OK)
            return Failure(begun);
        Result read = ReadRows();
        // Nothing was written, so COMMIT's result is ignored and ReadRows' result is returned.
        sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr);
        return read;
    }

private:
    Result Failure(int status) const {
        // Only the low byte is kept, so an extended code such as SQLITE_BUSY_SNAPSHOT counts as
        // SQLITE_BUSY.
        switch (status & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failed(m_path, std::string(kLittleNavmapBusyReason));
        case SQLITE_NOTADB:
            return Failed(m_path, std::string(kNotALogbookReason));
        }
        // The connection's last message is used when there is one, else the generic text for the
        // code.
        return Failed(m_path, m_db ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(status));
    }

    Result Prepare(const std::string& sql, Statement& statement) const {
        sqlite3_stmt* prepared = nullptr;
        const int status = sqlite3_prepare_v2(m_db.get(), sql.c_str(), -1, &prepared, nullptr);
        statement.reset(prepared);
        return status == SQLITE_OK ? Result() : Failure(status);
    }

    // The logbook table's columns: which of ours it has, and its key.
    Result FindColumns(std::string& select, std::string& key) {
        Statement statement;
        if (Result prepared = Prepare("PRAGMA table_info(\"logbook\")", statement); !prepared)
            return prepared;
        m_columns.fill(-1);
        int selected = 0;
        int status;
        while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
            const std::string_view name =
                text ? std::string_view(
                           text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 1)))
                     : std::string_view();
            if (EqualsIgnoringCase(name, "logbook_id"))
                key = QuotedName(name);
            for (std::size_t i = 0; i < kLittleNavmapColumnCount; ++i) {
                // Only flight columns are selected, so blob columns such as aircraft_trail are
                // never read.
                if (m_columns[i] < 0 && IsLittleNavmapFlightColumn(i) &&
                    EqualsIgnoringCase(name, kLittleNavmapColumns[i])) {
                    select += (selected > 0 ? ", " : "") + QuotedName(name);
                    m_columns[i] = selected++;
                }
            }
        }
        if (status != SQLITE_DONE)
            return Failure(status);
        using C = LittleNavmapColumn;
        if (m_columns[static_cast<std::size_t>(C::DepartureIdent)] < 0 ||
            m_columns[static_cast<std::size_t>(C::DestinationIdent)] < 0)
            return Failed(m_path, std::string(kNotALogbookReason));
        return {};
    }

    Result ReadRows() {
        std::string select;
        std::string key;
        if (Result found = FindColumns(select, key); !found)
            return found;
        Statement statement;
        std::string sql = "SELECT " + select + " FROM \"logbook\"";
        if (!key.empty())
            sql += " ORDER BY " + key;
        if (Result prepared = Prepare(sql, statement); !prepared)
            return prepared;
        // The row is built once and reads whichever row the statement is on. m_flight is reused,
        // so its strings keep their capacity.
        const DatabaseRow row(statement.get(), m_columns);
        int status;
        while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
            ReadLittleNavmapFlight(row, m_flight);
            m_onFlight(m_flight);
        }
        // Flights handed over before a failing step stay handed over, and the failure is returned
        // after them.
        return status == SQLITE_DONE ? Result() : Failure(status);
    }

    const std::filesystem::path& m_path;
    const LittleNavmapFlightHandler& m_onFlight;
    Database m_db;
    std::array<int, kLittleNavmapColumnCount> m_columns{};
    LittleNavmapFlight m_flight;
};

} // namespace

Result ReadLittleNavmapDatabase(const std::filesystem::path& path,
                                const LittleNavmapFlightHandler& onFlight) {
    return Reader(path, onFlight).Read();
}

} // namespace quill
