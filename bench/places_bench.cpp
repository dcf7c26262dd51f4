// The airport lookup the report, the CLI's names and the tooltips make for
// every code: known codes spread over the table, in mixed case, and unknown
// ones that search the whole way down. The night hours of flights between
// airports of the table, at any hour of thirty years.
#include "places/airports.h"
#include "places/distance.h"
#include "places/nighthours.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Codes(bool known) {
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> index(0, quill::AirportTableSize() - 1);
    std::vector<std::string> codes;
    for (int i = 0; i < 4096; ++i) {
        std::string code(quill::AirportAt(index(random)).code);
        if (i % 2)
            code[0] = static_cast<char>(code[0] | 0x20); // lower case where it is a letter
        if (!known)
            code[3] = '#';
        codes.push_back(code);
    }
    return codes;
}

void BM_FindAirport(benchmark::State& state) {
    const std::vector<std::string> codes = Codes(state.range(0) != 0);
    for (auto _ : state) {
        for (const std::string& code : codes)
            benchmark::DoNotOptimize(quill::FindAirport(code));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * codes.size()));
}
BENCHMARK(BM_FindAirport)->ArgName("known")->Arg(1)->Arg(0);

struct TimedFlight {
    quill::LatLon from;
    quill::LatLon to;
    std::int64_t departure = 0;
    std::int64_t arrival = 0;
};

// Up to 4,000 NM at 450 knots and half an hour on the ground, leaving at any
// second of 2000 to 2029.
std::vector<TimedFlight> Flights() {
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> index(0, quill::AirportTableSize() - 1);
    std::uniform_int_distribution<std::int64_t> departure(946'684'800, 1'893'456'000);
    std::vector<TimedFlight> flights;
    while (flights.size() < 4096) {
        const quill::Airport from = quill::AirportAt(index(random));
        const quill::Airport to = quill::AirportAt(index(random));
        const double nm =
            quill::GreatCircleNm(from.latitude, from.longitude, to.latitude, to.longitude);
        if (nm > 4000)
            continue;
        TimedFlight flight{
            {from.latitude, from.longitude}, {to.latitude, to.longitude}, departure(random)};
        flight.arrival = flight.departure + static_cast<std::int64_t>(nm / 450 * 3600) + 1800;
        flights.push_back(flight);
    }
    return flights;
}

void BM_NightHours(benchmark::State& state) {
    const std::vector<TimedFlight> flights = Flights();
    for (auto _ : state) {
        for (const TimedFlight& f : flights)
            benchmark::DoNotOptimize(quill::NightHours(f.from, f.to, f.departure, f.arrival));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * flights.size()));
}
BENCHMARK(BM_NightHours);

} // namespace
