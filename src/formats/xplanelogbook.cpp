#include "xplanelogbook.h"

#include "core/numbertext.h"
#include "core/utf8text.h"

#include <array>
#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>

// A flight line, split on runs of spaces:
//   2 YYMMDD FROM TO LANDINGS TOTAL NIGHT IFR CROSS-COUNTRY TAIL  AIRCRAFT
// The hours' order is what X-Plane writes (its manual names them without
// one): cross-country time is non-zero exactly on flights between two
// airports. The tail number ends at the first run of two or more spaces;
// the aircraft (its file's name, which may hold single spaces) is the rest.

namespace quill {

namespace {

// The tokens after the leading "2", in the order X-Plane writes them.
enum Token { kDate, kFrom, kTo, kLandings, kTotal, kNight, kIfr, kCrossCountry, kTokens };

constexpr std::size_t kMostCodeCharacters = 10;

std::string_view TrimmedEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Plain loops: a flight line is some sixty characters in ten short tokens,
// for which the library's searches cost more than they save.
std::string_view SkipSpaces(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end && *at == ' ')
        ++at;
    return {at, static_cast<std::size_t>(end - at)};
}

// The next token of rest, which then starts after it.
std::string_view NextToken(std::string_view& rest) {
    const char* at = rest.data();
    const char* const end = at + rest.size();
    while (at != end && *at == ' ')
        ++at;
    const char* const start = at;
    while (at != end && *at != ' ')
        ++at;
    rest = {at, static_cast<std::size_t>(end - at)};
    return {start, static_cast<std::size_t>(at - start)};
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

unsigned TwoDigits(const char* at) {
    return static_cast<unsigned>((at[0] - '0') * 10 + (at[1] - '0'));
}

// Hours as X-Plane writes them, "12.3": digits, then optionally a point and
// at least one digit. With one decimal the value is the float nearest the
// decimal, as from_chars gives it, found without its general search.
std::optional<float> ParseHours(std::string_view text) {
    std::uint32_t tenths = 0;
    std::size_t at = 0;
    for (; at < text.size() && at < 7 && text[at] >= '0' && text[at] <= '9'; ++at)
        tenths = tenths * 10 + static_cast<std::uint32_t>(text[at] - '0');
    if (at != 0 && text.size() == at + 2 && text[at] == '.' && text[at + 1] >= '0' &&
        text[at + 1] <= '9') {
        tenths = tenths * 10 + static_cast<std::uint32_t>(text[at + 1] - '0');
        // A decimal of at most eight digits lies nowhere near a float's
        // rounding boundary, so rounding through double gives the same.
        return static_cast<float>(tenths / 10.0);
    }
    const std::size_t point = text.find('.');
    if (!AllDigits(text.substr(0, point)))
        return std::nullopt;
    if (point != std::string_view::npos && !AllDigits(text.substr(point + 1)))
        return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> ParseLandings(std::string_view text) {
    if (!AllDigits(text) || text.size() > 5)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool IsAirportCode(std::string_view token) {
    return token.size() <= kMostCodeCharacters || Utf8CharacterCount(token) <= kMostCodeCharacters;
}

} // namespace

bool IsXPlaneLogbookStart(std::string_view head) {
    const std::size_t firstEnd = head.find('\n');
    if (firstEnd == std::string_view::npos)
        return false;
    const std::string_view first = TrimmedEnd(head.substr(0, firstEnd));
    if (first != "I" && first != "A")
        return false;
    std::string_view second = head.substr(firstEnd + 1);
    second = SkipSpaces(second.substr(0, second.find('\n')));
    const std::size_t digits = std::min(second.find_first_not_of("0123456789"), second.size());
    if (digits == 0)
        return false;
    second.remove_prefix(digits);
    if (second.empty() || second.front() != ' ')
        return false;
    return TrimmedEnd(NextToken(second)) == "Version";
}

XPlaneLineReader::XPlaneLineReader() {
    m_flight.recorded = kXPlaneRecords;
    m_flight.text = TextEncoding::Utf8;
    m_flight.landsAtArrival = false;
}

XPlaneLineReader::Line XPlaneLineReader::Read(std::string_view line) {
    ++m_lines;
    if (m_lines <= 2)
        return Line::Other; // "I" and the version
    line = TrimmedEnd(line);
    if (line.empty() || line == "99")
        return Line::Other;
    if (!IsAscii(line)) {
        m_decoded.clear();
        AppendLenientUtf8(m_decoded, line);
        line = m_decoded;
    }
    return ReadFlight(line) ? Line::Flight : Line::NotAFlight;
}

bool XPlaneLineReader::ReadFlight(std::string_view line) {
    std::string_view rest = line;
    if (NextToken(rest) != "2")
        return false;
    std::array<std::string_view, kTokens> tokens;
    for (std::string_view& token : tokens) {
        token = NextToken(rest);
        if (token.empty())
            return false; // cut short
    }
    const std::string_view date = tokens[kDate];
    if (date.size() != 6 || !AllDigits(date))
        return false;
    if (!IsAirportCode(tokens[kFrom]) || !IsAirportCode(tokens[kTo]))
        return false;
    const std::optional<std::uint16_t> landings = ParseLandings(tokens[kLandings]);
    const std::optional<float> total = ParseHours(tokens[kTotal]);
    const std::optional<float> night = ParseHours(tokens[kNight]);
    const std::optional<float> ifr = ParseHours(tokens[kIfr]);
    const std::optional<float> crossCountry = ParseHours(tokens[kCrossCountry]);
    if (!landings || !total || !night || !ifr || !crossCountry)
        return false;

    FlightRecord& flight = m_flight;
    flight.year = static_cast<std::uint16_t>(2000 + TwoDigits(date.data()));
    flight.month = static_cast<std::uint8_t>(TwoDigits(date.data() + 2));
    flight.day = static_cast<std::uint8_t>(TwoDigits(date.data() + 4));
    flight.departure = tokens[kFrom];
    flight.arrival = tokens[kTo];
    flight.totalHours = *total;
    flight.nightHours = *night;
    flight.instrumentHours = *ifr;
    flight.landings.clear();
    if (*landings != 0)
        flight.landings.push_back({tokens[kTo], *landings});

    // The tail number, then after a run of two or more spaces the aircraft;
    // a lone text is the aircraft.
    rest = SkipSpaces(rest);
    const std::size_t gap = rest.find("  ");
    std::string_view aircraft = TrimmedEnd(
        SkipSpaces(gap == std::string_view::npos ? std::string_view() : rest.substr(gap)));
    std::string_view tail = TrimmedEnd(rest.substr(0, gap));
    if (aircraft.empty())
        std::swap(aircraft, tail);
    flight.title = aircraft;
    flight.registration = tail;

    m_comment.clear();
    if (*crossCountry != 0) {
        m_comment = "Cross-country ";
        AppendFixed(m_comment, *crossCountry, 1);
    }
    flight.comment = m_comment;
    return true;
}

bool XPlaneLogbookUnfinished(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // The last line is "99", perhaps followed by blanks and line ends.
    constexpr std::streamoff kTail = 64;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return false;
    const std::streamoff start = size > kTail ? size - kTail : 0;
    file.seekg(start);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(file.gcount()));
    std::string_view text = tail;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t'))
        text.remove_suffix(1);
    const std::size_t lineStart = text.find_last_of('\n');
    const std::string_view last =
        SkipSpaces(lineStart == std::string_view::npos ? text : text.substr(lineStart + 1));
    return last != "99";
}

} // namespace quill
