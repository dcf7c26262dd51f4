/*
 * Reads a logbook CSV in chunks of any size through a state machine that keeps its place across
 * Feed calls. Feed strips a leading UTF-8 byte order mark, and Consume splits fields into
 * m_fields. EndRecord turns each finished row into a flight for the handler via CsvRow and
 * ReadLittleNavmapFlight. Finish flushes what a file's end leaves pending.
 */
#include "littlenavmapcsv.h"

#include "filetoread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace quill {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvRow : public LittleNavmapRow {
public:
    // Refers to the parser's own fields, so a row lives only through the ReadLittleNavmapFlight
    // call; an empty field reads as absent.
    explicit CsvRow(const std::array<std::string, kLittleNavmapColumnCount>& fields)
        : m_fields(fields) {}

    std::optional<std::string_view> Text(LittleNavmapColumn column) const override {
        const std::string& field = m_fields[static_cast<std::size_t>(column)];
        return field.empty() ? std::nullopt : std::optional<std::string_view>(field);
    }

private:
    const std::array<std::string, kLittleNavmapColumnCount>& m_fields;
};

} // namespace

LittleNavmapCsvParser::LittleNavmapCsvParser(LittleNavmapFlightHandler onFlight)
    : m_onFlight(std::move(onFlight)) {}

void LittleNavmapCsvParser::Feed(std::string_view bytes) {
    // The byte order mark may come in pieces; bytes that only began like it
    // are text.
    while (m_markBytes < kByteOrderMark.size() && !bytes.empty()) {
        // If some mark bytes matched before a differing byte arrived, those bytes are handed to
        // Consume as text ahead of the rest.
        if (bytes.front() != kByteOrderMark[m_markBytes]) {
            const std::size_t matched = m_markBytes;
            m_markBytes = kByteOrderMark.size();
            Consume(kByteOrderMark.substr(0, matched));
            break;
        }
        bytes.remove_prefix(1);
        ++m_markBytes;
    }
    Consume(bytes);
}

void LittleNavmapCsvParser::Consume(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (m_state) {
        case State::FieldStart:
            if (c == '"') {
                m_state = State::Quoted;
            } else if (c == ',') {
                EndField();
            } else if (c == '\n') {
                EndField();
                EndRecord();
            } else {
                Append(c);
                m_state = State::Unquoted;
            }
            break;
        case State::Unquoted: {
            // Takes the whole run up to a comma or newline at once. A chunk ending mid-field
            // returns still Unquoted, so the next Feed continues that field.
            std::size_t end = i;
            while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\n')
                ++end;
            Append(bytes.substr(i, end - i));
            if (end == bytes.size())
                return;
            i = end;
            // A CRLF line end leaves a carriage return on the last field. It is dropped only
            // before a newline, so a \r elsewhere in a field stays.
            if (bytes[end] == '\n' && KeepsField() && !m_fields[m_field].empty() &&
                m_fields[m_field].back() == '\r')
                m_fields[m_field].pop_back();
            EndField();
            if (bytes[end] == '\n')
                EndRecord();
            break;
        }
        case State::Quoted: {
            // Up to the next quote at once: the blobs' many lines are most of a file.
            const std::size_t quote = bytes.find('"', i);
            Append(bytes.substr(i, quote - i));
            if (quote == std::string_view::npos)
                return;
            i = quote;
            m_state = State::QuoteInQuoted;
            break;
        }
        case State::QuoteInQuoted:
            // Two quotes in a row make one literal quote, and a single closing quote followed by a
            // comma or newline ends the field. A \r right after it is skipped so CRLF still ends
            // the row.
            if (c == '"') {
                Append('"');
                m_state = State::Quoted;
            } else if (c == ',') {
                EndField();
            } else if (c == '\n') {
                EndField();
                EndRecord();
            } else if (c != '\r') {
                // Text after the closing quote belongs to the field.
                Append(c);
                m_state = State::Unquoted;
            }
            break;
        }
    }
}

void LittleNavmapCsvParser::Finish() {
    if (m_markBytes < kByteOrderMark.size()) {
        Consume(kByteOrderMark.substr(0, m_markBytes));
        m_markBytes = kByteOrderMark.size();
    }
    // A quote left open ends with the file.
    if (m_state == State::Quoted)
        m_state = State::QuoteInQuoted;
    // Supplies the newline a last line lacks. With nothing begun the state is FieldStart at field
    // 0, so no empty row is made.
    if (m_state != State::FieldStart || m_field > 0)
        Consume("\n");
}

bool LittleNavmapCsvParser::KeepsField() const {
    // The first record keeps every column so IsHeader can compare names. Later rows keep only
    // flight columns, and nothing past the array.
    return m_field < m_fields.size() && (m_firstRecord || IsLittleNavmapFlightColumn(m_field));
}

void LittleNavmapCsvParser::Append(char c) {
    if (KeepsField())
        m_fields[m_field].push_back(c);
}

void LittleNavmapCsvParser::Append(std::string_view text) {
    if (KeepsField())
        m_fields[m_field].append(text);
}

void LittleNavmapCsvParser::EndField() {
    ++m_field;
    m_state = State::FieldStart;
}

void LittleNavmapCsvParser::EndRecord() {
    // A line with nothing on it ends one empty field. It is skipped and does not count as the
    // first record.
    const bool blank = m_field == 1 && m_fields[0].empty();
    m_field = 0;
    if (!blank) {
        if (!(m_firstRecord && IsHeader())) {
            ReadLittleNavmapFlight(CsvRow(m_fields), m_flight);
            m_onFlight(m_flight);
        }
        m_firstRecord = false;
    }
    for (std::string& field : m_fields)
        field.clear();
}

bool LittleNavmapCsvParser::IsHeader() const {
    for (std::size_t i = 0; i < kLittleNavmapColumnCount; ++i) {
        if (!IsLittleNavmapHeaderName(m_fields[i], kLittleNavmapColumns[i]))
            return false;
    }
    return true;
}

Result ReadLittleNavmapCsv(const std::filesystem::path& path,
                           const LittleNavmapFlightHandler& onFlight) {
    FileToRead file;
    if (Result opened = OpenFileToRead(path, file); !opened)
        return opened;
    LittleNavmapCsvParser parser(onFlight);
    std::vector<char> buffer(1 << 16);
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get()))
        parser.Feed({buffer.data(), count});
    // A read error ends the loop like end of file, and ferror tells the two apart. EIO is reported
    // when errno was not set.
    if (std::ferror(file.get()))
        return Failed(path, std::strerror(errno != 0 ? errno : EIO));
    parser.Finish();
    return {};
}

} // namespace quill
