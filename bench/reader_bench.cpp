// The reader alone, and the whole loading pass into the four lists.
#include "benchdata.h"

#include "formats/loadingpass.h"
#include "formats/logbookfile.h"

#include <benchmark/benchmark.h>

namespace {

using quill::bench::LogbookOfFlights;

void BM_ReadFlightRecords(benchmark::State& state) {
    const auto& path = LogbookOfFlights(static_cast<std::size_t>(state.range(0)));
    std::size_t flights = 0;
    for (auto _ : state) {
        // Reset on each pass so that after the loop the count is the records of one read, not of
        // all iterations.
        flights = 0;
        const quill::Result opened =
            quill::ReadFlightRecords(path, [&](const quill::FlightRecord& flight) {
                benchmark::DoNotOptimize(flight.totalHours);
                ++flights;
            });
        if (!opened)
            state.SkipWithError("cannot open the generated logbook");
    }
    // Throughput counts the whole file per iteration, with its size read once after the loop.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * flights));
}
BENCHMARK(BM_ReadFlightRecords)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_LoadLogbookFile(benchmark::State& state) {
    const auto flights = static_cast<std::size_t>(state.range(0));
    const auto& path = LogbookOfFlights(flights);
    for (auto _ : state) {
        // Fresh lists and summary on each iteration, so every pass fills empty tables as a first
        // load would.
        quill::LogbookLists lists;
        quill::LogbookSummary summary;
        if (!quill::LoadLogbookFile(path, lists, summary))
            state.SkipWithError("cannot open the generated logbook");
        benchmark::DoNotOptimize(lists.logbook.RowCount());
    }
    // Items use the requested flight count, not a count taken from the loaded lists.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * flights));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadLogbookFile)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
