#include "streamedpass.h"

#include "flightrows.h"
#include "handoverqueue.h"
#include "loadingpass.h"
#include "logbookreader.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

namespace quill {

namespace {

// Flight bodies on their way from the reading thread to the thread that
// builds their rows: each as its length (four bytes) and its bytes, one
// after another. The bytes are decoded again there, which costs less than
// carrying decoded records from one core's caches to the other's.
struct FlightBatch {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

constexpr std::size_t kBatchBytes = std::size_t{256} << 10;
constexpr std::size_t kBatchesWaiting = 16;
// The largest body a record can have, with its length.
constexpr std::size_t kMaxBodyEntry = 0x10000 + sizeof(std::uint32_t);

// Builds the rows of the flights it is handed, in file order, and passes
// them on to the sink: on a thread of its own, or on the caller's when no
// thread can be started. An exception in the sink is carried to Finish.
class RowBuildingThread {
public:
    RowBuildingThread(char separator, const FlightLineSink& sink)
        : separator_(separator), sink_(sink), queue_(kBatchesWaiting) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // The rows are then built as the flights come.
        }
    }
    RowBuildingThread(const RowBuildingThread&) = delete;
    RowBuildingThread& operator=(const RowBuildingThread&) = delete;
    ~RowBuildingThread() {
        if (!thread_.joinable())
            return;
        queue_.Abandon();
        thread_.join();
    }

    void Add(std::span<const unsigned char> body, const FlightRecord& flight) {
        if (!thread_.joinable()) {
            HandOn(flight);
            return;
        }
        if (filling_.capacity - filling_.size < kMaxBodyEntry) {
            if (filling_.size != 0)
                queue_.Push(std::move(filling_));
            filling_ = queue_.Reuse();
            if (!filling_.bytes) {
                filling_.capacity = kBatchBytes;
                filling_.bytes = std::make_unique_for_overwrite<unsigned char[]>(kBatchBytes);
            }
            filling_.size = 0;
        }
        const auto length = static_cast<std::uint32_t>(body.size());
        unsigned char* at = filling_.bytes.get() + filling_.size;
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, body.data(), body.size());
        filling_.size += sizeof length + body.size();
    }

    // Every row has gone to the sink once this returns.
    void Finish() {
        if (!thread_.joinable())
            return;
        if (filling_.size != 0)
            queue_.Push(std::move(filling_));
        queue_.Close();
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // On the building thread, or on the caller's without one.
    void HandOn(const FlightRecord& flight) {
        row_.BuildLine(flight, separator_);
        sink_(row_.Text());
    }

    void Run() {
        FlightRecord flight;
        try {
            while (std::optional<FlightBatch> batch = queue_.Pop()) {
                const unsigned char* at = batch->bytes.get();
                const unsigned char* const end = at + batch->size;
                while (at != end) {
                    std::uint32_t length;
                    std::memcpy(&length, at, sizeof length);
                    at += sizeof length;
                    // The body decoded on the reading thread; it decodes alike.
                    DecodeFlightBody({at, length}, flight);
                    HandOn(flight);
                    at += length;
                }
                batch->size = 0;
                queue_.GiveBack(std::move(*batch));
            }
        } catch (...) {
            failure_ = std::current_exception();
            queue_.Abandon();
        }
    }

    const char separator_;
    const FlightLineSink& sink_;
    HandOverQueue<FlightBatch> queue_;
    FlightBatch filling_;
    FlightRowText row_;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace

bool StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                       std::string* error, const DateRange& range) {
    ResetSummary(summary, lists); // also when the file cannot be opened
    LogbookFile file;
    if (!file.Open(path, error))
        return false;
    StreamLogbook(file, lists, summary, separator, flightLines, range);
    return true;
}

void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   const FlightLineSink& flightLines, const DateRange& range) {
    ResetSummary(summary, lists);
    RowBuildingThread rows(separator, flightLines);
    std::size_t flights = 0;
    ReadFlightBodies(file, [&](std::span<const unsigned char> body, const FlightRecord& flight) {
        if (!range.Keeps(flight))
            return;
        AccumulateFlight(summary, flight);
        rows.Add(body, flight);
        ++flights;
    });
    rows.Finish();
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists, flights);
}

} // namespace quill
