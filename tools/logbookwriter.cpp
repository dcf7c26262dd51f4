/*
 * Builds binary logbook files in memory. Small helpers write little-endian integers, float bit
 * patterns and zero-padded fixed-width text. FlightBody lays out a flight record's body, adding
 * the optional landings and comment blocks and applying the damage overrides. LogbookWriter
 * appends records, each behind a 4-byte header of type, 16-bit length and a zero byte, in the
 * order they are called. Save writes the whole buffer at once.
 */
#include "logbookwriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace quill::testing {

namespace {

// Low byte first.
void PutU16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutFloat(std::string& out, float value) {
    std::uint32_t bits;
    // Copies the float's raw bits so they can be written as a little-endian integer.
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// A fixed-width text field: the text cut to the width, zero-padded.
void PutText(std::string& out, const std::string& text, std::size_t width) {
    // The text is cut or zero-padded to exactly the width: "KX" with width 4 becomes KX plus two
    // zero bytes.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    out += field;
}

} // namespace

FlightToWrite Dated(int year, int month, int day, FlightToWrite flight) {
    flight.year = static_cast<std::uint16_t>(year);
    flight.month = static_cast<std::uint8_t>(month);
    flight.day = static_cast<std::uint8_t>(day);
    return flight;
}

std::string FlightBody(const FlightToWrite& f) {
    std::string body;
    PutU32(body, 0);
    PutU16(body, f.year);
    body += '\0';
    body += static_cast<char>(f.month);
    body += static_cast<char>(f.day);
    body += static_cast<char>(f.hour);
    body += static_cast<char>(f.minute);
    body += '\0';
    PutText(body, f.departure, 4);
    PutText(body, f.arrival, 4);
    PutFloat(body, f.totalHours);
    PutFloat(body, f.nightHours);
    PutFloat(body, f.instrumentHours);
    PutU16(body, f.category);
    body += static_cast<char>(f.flags);
    // The title is cut to 255 bytes so its length fits one byte. titleLengthByte may store a
    // different value.
    const std::string title = f.title.substr(0, 255);
    body += static_cast<char>(f.titleLengthByte.value_or(static_cast<std::uint8_t>(title.size())));
    PutText(body, f.registration, 10);
    body += title;
    if (f.landings) {
        // The landings block holds type byte 3, three zero bytes, a 16-bit count, then 5 bytes per
        // landing: a 4-byte airport and the landing count.
        body += '\3';
        body.append(3, '\0');
        PutU16(body, f.landingsCountField.value_or(static_cast<std::uint16_t>(f.landings->size())));
        for (const LandingToWrite& landing : *f.landings) {
            PutText(body, landing.airport, 4);
            body += static_cast<char>(landing.count);
        }
    }
    if (f.comment) {
        body += '\4';
        // The default length covers the whole block: the 4-byte head, the text and its closing
        // zero. A comment "hi" gives 7.
        PutU16(body, f.commentLengthField.value_or(
                         static_cast<std::uint16_t>(4 + f.comment->size() + 1)));
        body += '\0';
        body += *f.comment;
        body += '\0';
    }
    body += f.trailing;
    return body;
}

LogbookWriter& LogbookWriter::Flight(const FlightToWrite& flight) {
    // Flights are records of type 5.
    return Record(5, FlightBody(flight));
}

LogbookWriter& LogbookWriter::Record(std::uint8_t type, const std::string& body) {
    // The length field counts the 4-byte header too, so a body longer than 65531 bytes throws.
    if (body.size() + 4 > 0xFFFF)
        throw std::length_error("a record holds at most 65535 bytes");
    return RecordWithLength(type, static_cast<std::uint16_t>(body.size() + 4), body);
}

LogbookWriter& LogbookWriter::RecordWithLength(std::uint8_t type, std::uint16_t lengthField,
                                               const std::string& body) {
    m_bytes += static_cast<char>(type);
    PutU16(m_bytes, lengthField);
    m_bytes += '\0';
    m_bytes += body;
    return *this;
}

LogbookWriter& LogbookWriter::Raw(const std::string& bytes) {
    m_bytes += bytes;
    return *this;
}

void LogbookWriter::Save(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A file that cannot be opened or written leaves the stream failed, and that failure throws.
    file.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace quill::testing
