// The flight report: its one reading of the logbook, and the HTML made from it.
#include "benchdata.h"

#include "report/htmlreport.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_ReadReportData(benchmark::State& state) {
    const auto& path = quill::bench::LogbookOfFlights(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A new ReportData on each iteration, so each pass reads into empty data.
        auto data = std::make_unique<quill::ReportData>();
        if (!quill::ReadReportData(path, {}, *data))
            state.SkipWithError("the logbook did not open");
        benchmark::DoNotOptimize(data->flights);
    }
    // Items are the requested flights, the number the logbook was generated with.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadReportData)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_MakeHtmlReport(benchmark::State& state) {
    const auto& path = quill::bench::LogbookOfFlights(static_cast<std::size_t>(state.range(0)));
    // The data are read once before the loop, so only the making of the HTML is timed.
    auto data = std::make_unique<quill::ReportData>();
    if (!quill::ReadReportData(path, {}, *data))
        state.SkipWithError("the logbook did not open");
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The same data and arguments on every iteration, so each pass builds the same report.
        const std::string html = quill::MakeHtmlReport(*data, {"logbook.bin", {}, "now"});
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    // The size of the last report in mebibytes, 1 << 20 being 1,048,576 bytes.
    state.counters["report_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MakeHtmlReport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
