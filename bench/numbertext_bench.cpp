// The number texts of the lists: integers, zero-padded date fields and the
// fixed-point hours, each written into a buffer as the row builder does.
#include "core/numbertext.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kValues = 4096;

// Counts as a logbook holds them (landings, flights) or any 32-bit value.
std::vector<std::int32_t> IntValues(bool fullRange) {
    std::mt19937 random(42);
    std::uniform_int_distribution<std::int32_t> small(0, 2000);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    std::vector<std::int32_t> values(kValues);
    for (auto& value : values)
        value = fullRange ? any(random) : small(random);
    return values;
}

void BM_WriteInt(benchmark::State& state) {
    const std::vector<std::int32_t> values = IntValues(state.range(0) != 0);
    char buffer[quill::kMaxNumberText];
    for (auto _ : state) {
        for (const std::int32_t value : values)
            benchmark::DoNotOptimize(quill::WriteInt(buffer, value));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
BENCHMARK(BM_WriteInt)->ArgName("full_range")->Arg(0)->Arg(1);

// A date's fields: day and month in two digits, the year in four.
void BM_WriteZeroPadded(benchmark::State& state) {
    std::mt19937 random(42);
    std::uniform_int_distribution<unsigned> day(1, 31), year(1990, 2030);
    std::vector<unsigned> days(kValues), years(kValues);
    for (std::size_t i = 0; i < kValues; ++i) {
        days[i] = day(random);
        years[i] = year(random);
    }
    char buffer[quill::kMaxNumberText];
    for (auto _ : state) {
        for (std::size_t i = 0; i < kValues; ++i) {
            char* at = quill::WriteZeroPadded(buffer, days[i], 2);
            benchmark::DoNotOptimize(quill::WriteZeroPadded(at, years[i], 4));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
BENCHMARK(BM_WriteZeroPadded);

// Flight hours as floats, with one decimal.
void BM_WriteFixed(benchmark::State& state) {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> hours(0.0f, 20.0f);
    std::vector<double> values(kValues);
    for (auto& value : values)
        value = hours(random);
    char buffer[quill::kMaxNumberText];
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(quill::WriteFixed(buffer, value, 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}
BENCHMARK(BM_WriteFixed);

} // namespace
