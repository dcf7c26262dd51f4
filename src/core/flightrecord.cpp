/*
 * Gives a KeptFlight its own copy of its texts. OwnTexts sums the lengths of every text the record
 * points at and copies them into one vector, in ForEachText's order. It then points each view at
 * its copy.
 */
#include "flightrecord.h"

#include <cstring>
#include <functional>

namespace quill {

namespace {

// std::less gives a total order even for pointers into unrelated arrays, where the built-in <
// leaves the result unspecified. An empty text is never inside.
bool Inside(std::string_view text, const std::vector<char>& storage) {
    const std::less<const char*> before;
    return !text.empty() && !storage.empty() && !before(text.data(), storage.data()) &&
           before(text.data(), storage.data() + storage.size());
}

template <typename Visit> void ForEachText(FlightRecord& flight, const Visit& visit) {
    visit(flight.departure);
    visit(flight.arrival);
    visit(flight.registration);
    visit(flight.title);
    for (LandingEntry& landing : flight.landings)
        visit(landing.airport);
    visit(flight.comment);
    visit(flight.aircraftType);
}

} // namespace

KeptFlight& KeptFlight::operator=(const FlightRecord& flight) {
    // Assigning a flight to itself leaves it as it is.
    if (this != &flight) {
        FlightRecord::operator=(flight);
        OwnTexts();
    }
    return *this;
}

void KeptFlight::OwnTexts() {
    std::size_t bytes = 0;
    bool aliased = false;
    ForEachText(*this, [&](std::string_view text) {
        bytes += text.size();
        aliased = aliased || Inside(text, m_texts);
    });
    // Texts already in m_texts (another record pointing into this one's
    // storage) are copied into new storage, so no copy reads what it wrote.
    std::vector<char> fresh;
    std::vector<char>& into = aliased ? fresh : m_texts;
    into.resize(bytes);
    char* at = into.data();
    // Each view moves to the next offset. For example, departure "EGLL" and arrival "KJFK" land at
    // offsets 0 and 4.
    ForEachText(*this, [&](std::string_view& text) {
        // An empty text copies nothing, but its view still points into the new storage.
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        text = std::string_view(at, text.size());
        at += text.size();
    });
    if (aliased)
        m_texts = std::move(fresh);
}

} // namespace quill
