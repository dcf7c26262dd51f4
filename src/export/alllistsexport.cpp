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
    : folder_(std::move(folder)), separator_(separator), quoting_(quoting) {}

FolderLock::Outcome AllListsExport::Lock() {
    return lock_.Lock(folder_, FolderLock::kExportWait);
}

void AllListsExport::Open() {
    static_assert(kFiles[0].kind == ListKind::Logbook);
    logbookCsv_.emplace(folder_ / kFiles[0].name, MakeList(ListKind::Logbook), separator_,
                        quoting_);
}

void AllListsExport::AddFlightLine(std::string_view line) {
    logbookCsv_->AddLine(line);
}

std::vector<AllListsExport::FileResult> AllListsExport::Finish(const LogbookLists& lists) {
    std::vector<FileResult> results;
    for (const ExportFile& file : kFiles) {
        FileResult result{file.kind, folder_ / file.name, {}};
        const TextTable& list = lists.List(file.kind);
        if (file.kind == ListKind::Logbook && logbookCsv_) {
            // Its title line at least, whatever the flights.
            result.written = logbookCsv_->Finish();
        } else if (!list.Empty()) {
            result.written = WriteDelimitedList(list, &result.path, LastRowOf(file.kind), nullptr,
                                                separator_, quoting_);
        } else {
            result.written = WriteDelimitedTitles(list, result.path, separator_, quoting_);
        }
        results.push_back(std::move(result));
    }
    logbookCsv_.reset();
    return results;
}

} // namespace quill
