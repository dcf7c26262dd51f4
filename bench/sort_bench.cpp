// A header click on a 100,000-row planes list and airports list.
#include "benchdata.h"

#include "core/rowsort.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t kRows = 100'000;

template <typename MakeList>
void SortOnce(benchmark::State& state, quill::ListKind kind, MakeList make) {
    const int column = static_cast<int>(state.range(0));
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        quill::TextTable list = make(kRows, seed++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(quill::SortListRows(list, kind, column, true).data());
        benchmark::DoNotOptimize(list.GetItemText(0, 0).data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}

// Columns: 0 "Plane" (text), 1 "Hours" (number).
void BM_SortPlanes(benchmark::State& state) {
    SortOnce(state, quill::ListKind::Planes, quill::bench::PlanesList);
}
BENCHMARK(BM_SortPlanes)->ArgName("column")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Columns: 0 "Airport" (text), 1 "Landings" and 2 "Take Off" (integers).
void BM_SortAirports(benchmark::State& state) {
    SortOnce(state, quill::ListKind::Airports, quill::bench::AirportsList);
}
BENCHMARK(BM_SortAirports)
    ->ArgName("column")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
