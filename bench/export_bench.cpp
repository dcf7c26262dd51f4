// WriteDelimitedList of the logbook list, to a text buffer and to a file.
#include "benchdata.h"

#include "export/delimitedwriter.h"
#include "formats/loadingpass.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// Loads each size's logbook into lists once and keeps them for the process, so repeated runs of a
// benchmark time only the export; the load result is discarded.
const quill::LogbookLists& LoadedLists(std::size_t flights) {
    static std::map<std::size_t, std::unique_ptr<quill::LogbookLists>> loaded;
    auto& lists = loaded[flights];
    if (!lists) {
        lists = std::make_unique<quill::LogbookLists>();
        quill::LogbookSummary summary;
        (void)quill::LoadLogbookFile(quill::bench::LogbookOfFlights(flights), *lists, summary);
    }
    return *lists;
}

void BM_WriteDelimitedList_Buffer(benchmark::State& state) {
    const auto& lists = LoadedLists(static_cast<std::size_t>(state.range(0)));
    // The buffer is reused across iterations, and the bytes per iteration are taken from its size
    // after the last write.
    std::string text;
    for (auto _ : state) {
        (void)quill::WriteDelimitedList(lists.logbook, nullptr, quill::LastRow::LeftOut, &text,
                                        ',');
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * lists.logbook.RowCount()));
}
BENCHMARK(BM_WriteDelimitedList_Buffer)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_WriteDelimitedList_File(benchmark::State& state) {
    const auto& lists = LoadedLists(static_cast<std::size_t>(state.range(0)));
    // One file per process, overwritten by each iteration, measured after the loop and then
    // removed.
    const auto path = std::filesystem::temp_directory_path() /
                      ("quill-bench-" + std::to_string(::getpid()) + "-logbook.csv");
    for (auto _ : state) {
        const quill::Result written =
            quill::WriteDelimitedList(lists.logbook, &path, quill::LastRow::LeftOut, nullptr, ',');
        // A failed write stops the benchmark with the failure text.
        if (!written)
            state.SkipWithError(quill::FailureText(written.GetFailure()).c_str());
    }
    // The size of the last file written stands for every iteration in the throughput.
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * lists.logbook.RowCount()));
}
BENCHMARK(BM_WriteDelimitedList_File)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
