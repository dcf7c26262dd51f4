#include "alllistsexport.h"

#include "delimitedwriter.h"

#include <array>
#include <utility>

namespace quill {

namespace {

struct ExportFile {
    ListKind kind;
    const char* name;
};

// In the order they are written.
constexpr std::array<ExportFile, 4> kFiles{{
    {ListKind::Logbook, "logbook.csv"},
    {ListKind::Statistics, "stats.csv"},
    {ListKind::Planes, "planes.csv"},
    {ListKind::Airports, "airports.csv"},
}};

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

std::vector<AllListsExport::FileResult> AllListsExport::Finish(const LogbookLists& lists) {
    std::vector<FileResult> results;
    for (const ExportFile& file : kFiles) {
        FileResult result{file.kind, m_folder / file.name, {}};
        const TextTable& list = lists.List(file.kind);
        if (file.kind == ListKind::Logbook && m_logbookCsv) {
            // Its title line at least, whatever the flights.
            result.written = m_logbookCsv->Finish();
        } else if (!list.Empty()) {
            result.written = WriteDelimitedList(list, &result.path, LastRowOf(file.kind), nullptr,
                                                m_separator, m_quoting);
        } else {
            result.written = WriteDelimitedTitles(list, result.path, m_separator, m_quoting);
        }
        results.push_back(std::move(result));
    }
    m_logbookCsv.reset();
    return results;
}

} // namespace quill
