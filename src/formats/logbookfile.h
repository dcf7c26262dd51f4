#pragma once

#include "blockstream.h"
#include "fsxlogbook.h"
#include "littlenavmapdatabase.h"
#include "littlenavmaplogbook.h"
#include "logbookformat.h"
#include "xplanelogbook.h"

#include "core/flightrecord.h"
#include "core/result.h"
#include "core/teststep.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace quill {

// The record and its texts hold during the call only: a handler that keeps
// a flight keeps a KeptFlight of it.
using FlightHandler = std::function<void(const FlightRecord&)>;

// What a first reading of a logbook met, for a second reading that must
// meet the same: the bytes read and their blocks' checksums.
struct ReadingMark {
    std::uint64_t bytes = 0;
    BlockChecksums checksums;
};

// The one seam every logbook passes: opened, its format told from its first
// bytes, then walked by that format's reader, each flight handed on as a
// FlightRecord. Nothing downstream asks which format it was.
//
// Only regular files are read: a directory, FIFO or device counts as a file
// that cannot be opened, so no reading blocks on a pipe that no one writes.
// Opening records the file as one no export may be written over (see
// inputfiles.h), so an export opened between Open and the walk is already
// checked against it. Closed by the walk that ends with the file, or here.
class LogbookFile {
public:
    LogbookFile() = default;
    LogbookFile(const LogbookFile&) = delete;
    LogbookFile& operator=(const LogbookFile&) = delete;
    ~LogbookFile();

    // Fails for a file that cannot be opened, and for text that is not a
    // logbook (kNotALogbook).
    Result Open(const std::filesystem::path& path);
    void Close();

    const std::filesystem::path& Path() const { return m_path; }
    LogbookFormat Format() const { return m_format; }
    RecordedFields Recorded() const;
    TextEncoding Encoding() const {
        return m_format == LogbookFormat::FlightSimulatorX ? TextEncoding::Windows1252
                                                           : TextEncoding::Utf8;
    }
    // The lines of the last reading that were not flights (X-Plane's).
    std::uint64_t LeftOut() const { return m_leftOut; }
    // The flights of the last reading whose times gave no total (Little
    // Navmap's: missing, or running backwards).
    std::uint64_t NoUsableTimes() const { return m_noUsableTimes; }

    // Every flight to onFlight(record), in file order; then closes the file.
    template <typename OnFlight> void ReadAll(OnFlight&& onFlight) {
        if (m_format == LogbookFormat::LittleNavmapDatabase) {
            WalkDatabase(onFlight);
            Close();
            return;
        }
        if (!m_stream)
            return;
        const std::unique_ptr<std::FILE, FileCloser> stream(std::exchange(m_stream, nullptr));
        BlockStream blocks(stream.get(), kWholeFile);
        Walk(blocks, onFlight);
    }
    // The same, the file left open for ReadAgain; mark notes what was read.
    template <typename OnFlight> void ReadOnce(OnFlight&& onFlight, ReadingMark& mark) {
        mark = {};
        if (m_format == LogbookFormat::LittleNavmapDatabase) {
            WalkDatabase(onFlight);
            return;
        }
        if (!m_stream)
            return;
        BlockStream blocks(m_stream, kWholeFile);
        blocks.NoteChecksums(mark.checksums);
        Walk(blocks, onFlight);
        mark.bytes = kWholeFile - blocks.Left();
        TestStep("read once");
    }
    // The bytes ReadOnce read, read again from the start and no further (a
    // logbook that grew in between gives the same flights), then the file
    // closed. False when they are not the bytes the first reading met: the
    // flights stop before the first block that differs.
    // A database is read again in the transaction of the first reading, so
    // it always meets the same flights.
    template <typename OnFlight> bool ReadAgain(const ReadingMark& mark, OnFlight&& onFlight) {
        if (m_format == LogbookFormat::LittleNavmapDatabase) {
            const std::uint64_t noUsableTimes = m_noUsableTimes;
            WalkDatabase(onFlight);
            m_noUsableTimes = noUsableTimes;
            Close();
            return true;
        }
        if (!m_stream)
            return true;
        const std::unique_ptr<std::FILE, FileCloser> stream(std::exchange(m_stream, nullptr));
        if (std::fseek(stream.get(), 0, SEEK_SET) != 0)
            return false;
        BlockStream blocks(stream.get(), mark.bytes);
        blocks.VerifyChecksums(mark.checksums);
        const std::uint64_t leftOut = m_leftOut;
        const std::uint64_t noUsableTimes = m_noUsableTimes;
        Walk(blocks, onFlight);
        m_leftOut = leftOut;
        m_noUsableTimes = noUsableTimes;
        return !blocks.Changed() && blocks.Left() == 0;
    }

private:
    struct FileCloser {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    template <typename OnFlight> void Walk(BlockStream& blocks, OnFlight& onFlight) {
        m_leftOut = 0;
        m_noUsableTimes = 0;
        switch (m_format) {
        case LogbookFormat::XPlane:
            m_leftOut = WalkXPlaneLines(blocks, onFlight);
            break;
        case LogbookFormat::LittleNavmapCsv:
            m_noUsableTimes = WalkLittleNavmapCsv(blocks, onFlight);
            break;
        case LogbookFormat::LittleNavmapDatabase: // not read in blocks
            break;
        case LogbookFormat::FlightSimulatorX:
            WalkFsxRecords(blocks, onFlight);
            break;
        }
    }

    // A database failing after it was opened (its disk, say) ends its
    // flights where it failed.
    template <typename OnFlight> void WalkDatabase(OnFlight& onFlight) {
        LittleNavmapRecordMaker maker;
        static_cast<void>(m_database.ReadFlights(
            [&](const LittleNavmapFlight& flight) { onFlight(maker.Make(flight)); }));
        m_leftOut = 0;
        m_noUsableTimes = maker.NoUsableTimes();
    }

    std::FILE* m_stream = nullptr;
    std::filesystem::path m_path;
    LogbookFormat m_format = LogbookFormat::FlightSimulatorX;
    std::uint64_t m_leftOut = 0;
    std::uint64_t m_noUsableTimes = 0;
    LittleNavmapDatabase m_database;
};

// Walks the logbook at path, every flight to handler in file order. Fails
// only when the file cannot be opened or is not a logbook; an empty file
// or one without flights is a success.
Result ReadFlightRecords(const std::filesystem::path& path, const FlightHandler& handler);

// Whether the logbook at path is being written (a record runs past its end,
// the last line of X-Plane's is missing), so that a window waits before it
// reads it again. False for a file that cannot be read.
bool LogbookBeingWritten(const std::filesystem::path& path);

} // namespace quill
