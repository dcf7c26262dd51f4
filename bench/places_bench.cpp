// The airport lookup the report, the CLI's names and the tooltips make for
// every code: known codes spread over the table, in mixed case, and unknown
// ones that search the whole way down.
#include "places/airports.h"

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

} // namespace
