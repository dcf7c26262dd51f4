#pragma once

#include "core/result.h"
#include "littlenavmaprows.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Little Navmap's CSV export, fed in pieces of any size: the logbook's
// columns without logbook_id, 36 fields a record, separated by commas. A
// field in double quotes may hold commas, line breaks and doubled quotes.
// Lines end in LF or CR LF; a UTF-8 byte order mark is skipped. A first
// record whose fields are the column names (see IsLittleNavmapHeaderName)
// is the header, not a flight. A record with fewer fields lacks the rest;
// fields past the 36th and blank lines are ignored. Only the fields a flight
// is made of are kept, so a record's long blobs cost no memory.
class LittleNavmapCsvParser {
public:
    explicit LittleNavmapCsvParser(LittleNavmapFlightHandler onFlight);

    void Feed(std::string_view bytes);
    // The end of the file, which may end a last record without a line end.
    void Finish();

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    void Consume(std::string_view bytes);
    bool KeepsField() const;
    void Append(char c);
    void Append(std::string_view text);
    void EndField();
    void EndRecord();
    bool IsHeader() const;

    LittleNavmapFlightHandler m_onFlight;
    State m_state = State::FieldStart;
    std::size_t m_field = 0;
    std::size_t m_markBytes = 0; // of the byte order mark, read so far or skipped
    bool m_firstRecord = true;
    std::array<std::string, kLittleNavmapColumnCount> m_fields;
    LittleNavmapFlight m_flight;
};

// Reads the CSV file at path through the parser, flights in file order.
// Fails when the file cannot be opened or read, with the system's reason.
Result ReadLittleNavmapCsv(const std::filesystem::path& path,
                           const LittleNavmapFlightHandler& onFlight);

} // namespace quill
