/*
 * Recognizes the two Little Navmap inputs by their first bytes and turns each LittleNavmapFlight
 * into one reused FlightRecord. Texts that are not ASCII are rewritten as UTF-8 into per-field
 * buffers, and idents are cut to ten characters. The date comes from the departure's seconds
 * through a days-to-calendar conversion. The total comes from the chosen pair of times, and night
 * hours from NightHours once both places are known.
 */
#include "littlenavmaplogbook.h"

#include "core/utf8text.h"
#include "places/airports.h"
#include "places/nighthours.h"

#include <optional>

namespace quill {

namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::size_t kLeastCsvFields = 30;
constexpr std::size_t kMostCodeCharacters = 10;
constexpr std::int64_t kSecondsPerDay = 86400;

// Indexes into m_texts; kTexts is 6, the size of that array.
enum Text { kName, kType, kRegistration, kFrom, kTo, kComment, kTexts };

struct CivilTime {
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
};

// The date and time of a UTC clock at seconds since 1970 (the proleptic
// Gregorian calendar's days counted in eras of 400 years).
CivilTime CivilFromSeconds(std::int64_t seconds) {
    // Worked example: 0 seconds gives days 719468, era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306 and shiftedMonth 10. That traces to day 1, month 1 and year 369+1600+1, which
    // is 1970-01-01 00:00.
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Floors negative times: -1 second becomes day -1 with 86399 seconds left, which is 23:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilTime civil;
    civil.day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    // Years run from March here, so shiftedMonth 0 is March and January and February count toward
    // the following year.
    civil.month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    civil.year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (civil.month <= 2 ? 1 : 0);
    civil.hour = static_cast<unsigned>(rest / 3600);
    civil.minute = static_cast<unsigned>(rest % 3600 / 60);
    return civil;
}

// An airport code of at most ten characters, longer ones cut.
std::string_view CodeOf(std::string_view text) {
    // Counts characters, not bytes: a two-byte letter counts once. An invalid byte, where the
    // length is 0, counts as one so the loop always advances. "ABCDEFGHIJKL" becomes "ABCDEFGHIJ".
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size() && characters < kMostCodeCharacters;
         ++characters) {
        char32_t code = 0;
        const std::size_t length = Utf8Length(text, at, code);
        at += length == 0 ? 1 : length;
    }
    return text.substr(0, at);
}

std::optional<LatLon> PlaceOf(std::optional<double> latitude, std::optional<double> longitude,
                              std::string_view ident) {
    // The row's coordinates win only when both are present; otherwise the full ident, not the cut
    // code, is looked up with FindAirport.
    if (latitude && longitude)
        return LatLon{*latitude, *longitude};
    if (ident.empty())
        return std::nullopt;
    const std::optional<Airport> airport = FindAirport(ident);
    if (!airport)
        return std::nullopt;
    return LatLon{airport->latitude, airport->longitude};
}

} // namespace

bool IsSqliteDatabaseStart(std::string_view head) {
    return head.starts_with(kSqliteMagic);
}

bool IsLittleNavmapCsvStart(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF"))
        head.remove_prefix(3);
    // Counts the commas outside quotes on the first line. It is true at the 29th comma, which
    // makes 30 fields; a head that ends sooner gives false. A doubled quote toggles twice and so
    // stays inside the field.
    std::size_t fields = 1;
    bool quoted = false;
    for (const char c : head) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted && ++fields >= kLeastCsvFields)
            return true;
        else if (c == '\n' && !quoted)
            break;
    }
    return false;
}

LittleNavmapRecordMaker::LittleNavmapRecordMaker() {
    m_record.recorded = kLittleNavmapRecords;
    m_record.text = TextEncoding::Utf8;
}

// ASCII text is returned without a copy. Other text is rewritten into storage, and the view holds
// until the next Make.
std::string_view LittleNavmapRecordMaker::Utf8(std::string& storage, std::string_view text) {
    if (IsAscii(text))
        return text;
    storage.clear();
    AppendLenientUtf8(storage, text);
    return storage;
}

const FlightRecord& LittleNavmapRecordMaker::Make(const LittleNavmapFlight& flight) {
    FlightRecord& record = m_record;
    record.title = Utf8(m_texts[kName], flight.aircraftName);
    record.aircraftType = Utf8(m_texts[kType], flight.aircraftType);
    record.registration = Utf8(m_texts[kRegistration], flight.aircraftRegistration);
    record.departure = CodeOf(Utf8(m_texts[kFrom], flight.departureIdent));
    record.arrival = CodeOf(Utf8(m_texts[kTo], flight.destinationIdent));
    record.comment = Utf8(m_texts[kComment], flight.description);

    const std::optional<IsoTime>& start =
        flight.departureTimeSim ? flight.departureTimeSim : flight.departureTime;
    // m_record is reused, so every field a flight may lack is reset here.
    record.year = record.month = record.day = record.hour = record.minute = 0;
    record.recorded.time = start.has_value();
    if (start) {
        const CivilTime civil =
            CivilFromSeconds(flight.departureTimeSim ? start->utcSeconds : start->LocalSeconds());
        if (civil.year >= 0 && civil.year <= 0xFFFF) {
            record.year = static_cast<std::uint16_t>(civil.year);
            record.month = static_cast<std::uint8_t>(civil.month);
            record.day = static_cast<std::uint8_t>(civil.day);
            record.hour = static_cast<std::uint8_t>(civil.hour);
            record.minute = static_cast<std::uint8_t>(civil.minute);
        }
    }

    // Simulator times when both are there, else real times.
    const bool simulated = flight.departureTimeSim && flight.destinationTimeSim;
    const std::optional<IsoTime>& from = simulated ? flight.departureTimeSim : flight.departureTime;
    const std::optional<IsoTime>& to =
        simulated ? flight.destinationTimeSim : flight.destinationTime;
    record.totalHours = 0;
    record.nightHours = 0;
    record.recorded.night = false;
    // Missing times, or a destination before the departure, leave the total and night at 0.
    if (!from || !to || to->utcSeconds < from->utcSeconds) {
        ++m_noUsableTimes;
        return record;
    }
    // For example, 10:00 to 11:30 UTC is 5400 seconds, which gives 1.5 hours.
    record.totalHours =
        static_cast<float>(static_cast<double>(to->utcSeconds - from->utcSeconds) / 3600.0);
    const std::optional<LatLon> departure =
        PlaceOf(flight.departureLatitude, flight.departureLongitude, flight.departureIdent);
    const std::optional<LatLon> destination =
        PlaceOf(flight.destinationLatitude, flight.destinationLongitude, flight.destinationIdent);
    if (departure && destination) {
        if (const std::optional<double> night =
                NightHours(*departure, *destination, from->utcSeconds, to->utcSeconds)) {
            record.nightHours = static_cast<float>(*night);
            record.recorded.night = true;
        }
    }
    return record;
}

} // namespace quill
