#include "alllistsexport.h"

#include "atomicfile.h"
#include "core/teststep.h"
#include "delimitedwriter.h"
#include "temporaryfiles.h"

#include <array>
#include <string>
#include <utility>

namespace quill {

namespace {

struct ExportFile {
    ListKind kind;
    const char* name;
};

// In the order they are written and put in place.
constexpr std::array<ExportFile, 4> kFiles{{
    {ListKind::Logbook, "logbook.csv"},
    {ListKind::Statistics, "stats.csv"},
    {ListKind::Planes, "planes.csv"},
    {ListKind::Airports, "airports.csv"},
}};

// Each file in place, or none: those already in are put back when one
// cannot go in. A failure to put one back is told after the one that
// stopped the export.
Result PlaceAll(const std::array<AtomicFile*, 4>& files) {
    EndingDeferred deferred;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Result placed = files[i]->Place();
        if (placed) {
            TestStep(std::string("placed ") + kFiles[i].name);
            continue;
        }
        while (i-- > 0)
            if (Result back = files[i]->PutBack(); !back)
                placed = Failed(placed.GetFailure().path,
                                placed.GetFailure().reason + "; " + FailureText(back.GetFailure()));
        return placed;
    }
    for (AtomicFile* file : files)
        file->Keep();
    return {};
}

} // namespace

AllListsExport::AllListsExport(std::filesystem::path folder, char separator, Quoting quoting)
    : m_folder(std::move(folder)), m_separator(separator), m_quoting(quoting) {}

Result AllListsExport::Lock() {
    return m_lock.Lock(m_folder, FolderLock::kExportWait);
}

void AllListsExport::Open() {
    static_assert(kFiles[0].kind == ListKind::Logbook);
    m_logbookCsv.emplace(m_folder / kFiles[0].name, MakeList(ListKind::Logbook), m_separator,
                         m_quoting);
}

FlushBuffer& AllListsExport::FlightLines() {
    return m_logbookCsv->Lines();
}

Result AllListsExport::Finish(const LogbookLists& lists) {
    Result done = WriteAndPlace(lists);
    m_logbookCsv.reset();
    return done;
}

Result AllListsExport::WriteAndPlace(const LogbookLists& lists) {
    // What is left here unplaced (a failure, an exception) goes with these.
    std::array<AtomicFile, 4> made;
    std::array<AtomicFile*, 4> files{};
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        const ExportFile& file = kFiles[i];
        Result ready;
        if (file.kind == ListKind::Logbook && m_logbookCsv) {
            // Its title line at least, whatever the flights.
            ready = m_logbookCsv->Ready();
            files[i] = &m_logbookCsv->File();
        } else {
            files[i] = &made[i];
            ready = made[i].Open(m_folder / file.name);
            if (ready)
                ready = WriteDelimitedInto(made[i], lists.List(file.kind), LastRowOf(file.kind),
                                           m_separator, m_quoting);
            if (ready)
                ready = made[i].Ready();
        }
        if (!ready)
            return ready;
    }
    TestStep("written");
    return PlaceAll(files);
}

} // namespace quill
