#pragma once

#include "core/result.h"
#include "littlenavmaprows.h"

#include <filesystem>
#include <string_view>

namespace quill {

// The reasons a database read fails with besides the system's and SQLite's.
inline constexpr std::string_view kNotALogbookReason = "not a logbook Quillmere can read";
inline constexpr std::string_view kLittleNavmapBusyReason =
    "Little Navmap is writing the logbook; try again";

// Reads the flights of Little Navmap's logbook database, in logbook_id
// order, to onFlight. The file is opened read-only and never written, and
// no file is left beside it that was not there: a database in WAL mode
// without its -wal and -shm files beside it (none has it open) is read as
// immutable, as a read-only reader could not make them; one with a -wal but
// no -shm is not read (SQLite would make the -shm): kLittleNavmapBusyReason. Everything is read in one read
// transaction, so the flights are those of one moment.
//
// Columns are found by name, in any letter case: an older database may lack
// any but the departure's and destination's idents, a newer one may have
// more. An SQLite file without such a logbook table is kNotALogbookReason;
// a writer that keeps the file locked for two seconds, kLittleNavmapBusyReason.
Result ReadLittleNavmapDatabase(const std::filesystem::path& path,
                                const LittleNavmapFlightHandler& onFlight);

} // namespace quill
