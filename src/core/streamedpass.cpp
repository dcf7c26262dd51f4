#include "streamedpass.h"

#include "batchring.h"
#include "flightrows.h"
#include "loadingpass.h"
#include "logbookreader.h"
#include "textcopy.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace quill {

namespace {

void WriteLine(FlushBuffer& lines, const FlightRecord& flight, char separator) {
    char* const at = lines.Reserve(MostFlightLineBytes(flight));
    lines.Commit(WriteFlightLine(at, flight, separator));
    lines.FlushWhenFull();
}

void StreamOnOneThread(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                       char separator, FlushBuffer& lines, const DateRange& range) {
    CountKeptFlights(file, lists, summary, range,
                     [&](const FlightRecord& flight) { WriteLine(lines, flight, separator); });
}

// Bytes written at the end of a block that grows when asked for more room
// than it has; nothing is zeroed.
class GrowingBytes {
public:
    // Room for bytes more bytes at the end.
    char* Room(std::size_t bytes) {
        if (m_capacity - m_size < bytes) {
            const std::size_t capacity = std::max(m_size + bytes, 2 * m_capacity);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (m_size != 0)
                std::memcpy(grown.get(), m_data.get(), m_size);
            m_data = std::move(grown);
            m_capacity = capacity;
        }
        return m_data.get() + m_size;
    }
    // end: where the bytes written into the room end.
    void Commit(const char* end) { m_size = static_cast<std::size_t>(end - m_data.get()); }
    void Clear() { m_size = 0; }
    std::size_t Size() const { return m_size; }
    const char* Data() const { return m_data.get(); }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Kept flights on their way from the thread that reads the logbook and makes
// their lines to the one that puts the lines in the file and sums the flights
// up: the lines, and what the summary takes of each flight, packed.
class FlightBatch {
public:
    static constexpr std::size_t kFullBytes = std::size_t{256} << 10;

    bool Full() const { return m_lines.Size() >= kFullBytes; }
    void Clear() {
        m_summed.Clear();
        m_lines.Clear();
    }
    void Add(const FlightRecord& flight, char separator) {
        m_summed.Commit(Pack(m_summed.Room(MostPackedBytes(flight)), flight));
        m_lines.Commit(
            WriteFlightLine(m_lines.Room(MostFlightLineBytes(flight)), flight, separator));
    }

    std::string_view Lines() const { return {m_lines.Data(), m_lines.Size()}; }
    // Each flight's summed part in turn, in flight: a record holding that
    // part alone, its texts pointing into the batch.
    template <typename Each> void ForEachSummed(FlightRecord& flight, Each&& each) const {
        const char* at = m_summed.Data();
        const char* const end = at + m_summed.Size();
        while (at != end) {
            at = Unpack(at, flight);
            each(static_cast<const FlightRecord&>(flight));
        }
    }

private:
    // The three hours, the flags, the title, the two airports and the
    // landing entries: texts as their length then their bytes, the entries
    // after their count.
    static std::size_t MostPackedBytes(const FlightRecord& flight) {
        std::size_t bytes = 3 * sizeof(float) + 1 + 4 * sizeof(std::uint32_t) +
                            flight.title.size() + flight.departure.size() + flight.arrival.size();
        for (const LandingEntry& landing : flight.landings)
            bytes += sizeof(std::uint32_t) + landing.airport.size() + 1;
        return bytes;
    }
    static char* Pack(char* out, const FlightRecord& flight) {
        const float hours[3] = {flight.totalHours, flight.nightHours, flight.instrumentHours};
        std::memcpy(out, hours, sizeof hours);
        out += sizeof hours;
        *out++ = static_cast<char>(flight.flags);
        out = PackText(out, flight.title);
        out = PackText(out, flight.departure);
        out = PackText(out, flight.arrival);
        const auto landings = static_cast<std::uint32_t>(flight.landings.size());
        std::memcpy(out, &landings, sizeof landings);
        out += sizeof landings;
        for (const LandingEntry& landing : flight.landings) {
            out = PackText(out, landing.airport);
            *out++ = static_cast<char>(landing.count);
        }
        return out;
    }
    static char* PackText(char* out, std::string_view text) {
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(out, &size, sizeof size);
        return CopyText(out + sizeof size, text);
    }
    static const char* Unpack(const char* at, FlightRecord& flight) {
        float hours[3];
        std::memcpy(hours, at, sizeof hours);
        at += sizeof hours;
        flight.totalHours = hours[0];
        flight.nightHours = hours[1];
        flight.instrumentHours = hours[2];
        flight.flags = static_cast<std::uint8_t>(*at++);
        at = UnpackText(at, flight.title);
        at = UnpackText(at, flight.departure);
        at = UnpackText(at, flight.arrival);
        std::uint32_t landings;
        std::memcpy(&landings, at, sizeof landings);
        at += sizeof landings;
        flight.landings.resize(landings);
        for (LandingEntry& landing : flight.landings) {
            at = UnpackText(at, landing.airport);
            landing.count = static_cast<std::uint8_t>(*at++);
        }
        return at;
    }
    static const char* UnpackText(const char* at, std::string_view& text) {
        std::uint32_t size;
        std::memcpy(&size, at, sizeof size);
        at += sizeof size;
        text = std::string_view(at, size);
        return at + size;
    }

    GrowingBytes m_summed;
    GrowingBytes m_lines;
};

// The caller's thread reads the logbook and makes the lines, the second puts
// them in the file and sums the flights up, in file order as the one-thread
// pass does, so the hours add up to the same figures. Measured on two cores
// with a million flights, this takes about three quarters of the time of
// one thread; the batches go round four at a time, so at most 2 MB or so
// are in flight.
void StreamOnTwoThreads(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary,
                        char separator, FlushBuffer& lines, const DateRange& range) {
    constexpr std::size_t kBatches = 4;
    ResetSummary(summary, lists);
    BatchRing<FlightBatch> ring(kBatches);
    std::exception_ptr failure;
    std::thread second([&] {
        FlightRecord flight;
        FlightBatch batch;
        while (ring.Next(batch)) {
            // After a failure the batches are still taken and given back,
            // so that the reading thread never waits on this one.
            if (!failure) {
                try {
                    lines.Pass(batch.Lines());
                    batch.ForEachSummed(flight, [&](const FlightRecord& summed) {
                        AccumulateFlight(summary, summed);
                    });
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            ring.Done(std::move(batch));
        }
    });
    // The second thread is joined however the reading ends, a throw too.
    struct Joined {
        BatchRing<FlightBatch>& ring;
        std::thread& second;
        ~Joined() {
            ring.End();
            second.join();
        }
    };
    const auto makeLines = [&](const FlightRecord& flight) {
        ring.Filling().Add(flight, separator);
        if (ring.Filling().Full()) {
            ring.HandOn();
            ring.Filling().Clear();
        }
    };
    KeptWalk walk;
    {
        const Joined joined{ring, second};
        walk = WalkKeptFlights(file, range, makeLines);
    }
    if (failure)
        std::rethrow_exception(failure);
    AddTotalsRow(lists, summary);
    FillSummaryLists(summary, lists, walk.flights);
}

// The processors this process may run on (its affinity), at least one.
unsigned ProcessorsAtHand() {
#ifdef _WIN32
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace

PassThreads ThreadsAtHand() {
    return ProcessorsAtHand() >= 2 ? PassThreads::Two : PassThreads::One;
}

Result StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                         LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                         const DateRange& range) {
    ResetSummary(summary, lists); // also when the file cannot be opened
    LogbookFile file;
    if (Result opened = file.Open(path); !opened)
        return opened;
    // Flushed after every line: the sink gets each line on its own.
    FlushBuffer lines(flightLines, 0);
    StreamLogbook(file, lists, summary, separator, lines, range, PassThreads::One);
    return {};
}

void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   FlushBuffer& lines, const DateRange& range, PassThreads threads) {
    if (threads == PassThreads::Two)
        StreamOnTwoThreads(file, lists, summary, separator, lines, range);
    else
        StreamOnOneThread(file, lists, summary, separator, lines, range);
    file.Close();
}

} // namespace quill
