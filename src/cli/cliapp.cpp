/*
 * Runs the command-line tool. ParseArguments turns the arguments into Options and rejects any
 * combination that makes no sense with a UsageError, which RunCli prints with the usage text and
 * exit code 2. RunCli then finds a logbook if none was given and takes exactly one path: a report,
 * a workbook, a months or years table, all four delimited lists into a folder, aligned text, the
 * delimited flight list, or one delimited summary list. Each path opens the logbook itself and
 * never keeps the flight rows whole: they are streamed to the output while the summary lists are
 * gathered, or, for aligned text, measured on one walk and written on a second. Failures of the
 * logbook or the output give exit code 1.
 */
#include "cliapp.h"

#include "core/asciicase.h"
#include "core/datefilter.h"
#include "core/devicename.h"
#include "core/flightrows.h"
#include "core/flushbuffer.h"
#include "core/messagepath.h"
#include "core/pathtext.h"
#include "core/periodtables.h"
#include "core/rowsort.h"
#include "export/alllistsexport.h"
#include "export/atomicfile.h"
#include "export/delimitedwriter.h"
#include "export/linefile.h"
#include "formats/loadingpass.h"
#include "formats/streamedpass.h"
#include "places/airportnames.h"
#include "report/reportfile.h"
#include "textlayout.h"
#include "workbook/workbookfile.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <streambuf>

#include "quillversion.h"

namespace quill {

namespace {

// Printed after every usage error and before the help text.
constexpr std::string_view kUsage =
    "usage: quillmere-cli [--table logbook|stats|planes|airports|months|years|all]\n"
    "                     [--csv [--rfc4180]] [--separator ,|;] [--sort COLUMN[:asc|:desc]]\n"
    "                     [--names] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--output PATH]\n"
    "                     [LOGBOOK]\n"
    "       quillmere-cli --report FILE.html [--report-flights N|all]\n"
    "                     [--from YYYY-MM-DD] [--to YYYY-MM-DD] [LOGBOOK]\n"
    "       quillmere-cli --workbook FILE.xlsx [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
    "                     [--sort COLUMN[:asc|:desc]] [LOGBOOK]\n";

constexpr std::string_view kHelp =
    "Shows a pilot logbook, Flight Simulator X's (logbook.bin), X-Plane's\n"
    "(X-Plane Pilot.txt) or Little Navmap's (its database or CSV export, for\n"
    "MSFS 2020/2024, Prepar3D and X-Plane), as four tables: every flight with\n"
    "a totals row, statistics, hours per plane, landings and take-offs per\n"
    "airport; also totals per month and per year. The logbook is only read,\n"
    "never written.\n"
    "\n"
    "  --table NAME        logbook, stats, planes, airports, months, years, or all\n"
    "                      (the first four; the default)\n"
    "  --csv               write delimited text, as the window's export does\n"
    "  --rfc4180           with --csv: cells holding the separator, a quote or a\n"
    "                      line break in double quotes, text in UTF-8 (RFC 4180)\n"
    "  --separator SEP     ',' (default) or ';'\n"
    "  --sort COLUMN[:DIR] sort the planes or airports table by a column title\n"
    "                      (Plane, Hours, Airport, Landings, Take Off); asc or desc\n"
    "  --names             add each airport's Name, City and Country (two letters)\n"
    "                      to the airports table, from the airport data the\n"
    "                      program carries; empty for a code it does not know\n"
    "  --from DATE         only the flights on or after DATE (YYYY-MM-DD)\n"
    "  --to DATE           only the flights on or before DATE (YYYY-MM-DD)\n"
    "  --report FILE       write a flight report to FILE: one HTML page with the\n"
    "                      statistics, charts, totals per year, month, plane and\n"
    "                      airport, the places flown to (route map, distances),\n"
    "                      and the flights, ready to read or print;\n"
    "                      - for standard output\n"
    "  --report-flights N  the report lists the last N flights (1000 when not\n"
    "                      given), or every flight with all\n"
    "  --workbook FILE     write a workbook (.xlsx) to FILE: the sheets Logbook,\n"
    "                      Statistics, Planes, Airports, Months and Years, dates,\n"
    "                      times and hours as typed cells for any spreadsheet\n"
    "  --output PATH, -o PATH\n"
    "                      a file for one table; with --csv --table all, the\n"
    "                      folder that receives logbook.csv, stats.csv,\n"
    "                      planes.csv and airports.csv (all four, an empty one\n"
    "                      as its title line). Standard output when absent or -.\n"
    "  --help, -h, --version\n"
    "\n"
    "Without LOGBOOK, the logbook that the window last opened is shown, else\n"
    "Flight Simulator X's in the documents folder (\"Fichiers Flight Simulator X\"\n"
    "or \"Flight Simulator X Files\"), also inside a Wine prefix or the Proton\n"
    "prefix of the Steam Edition, else X-Plane's \"Output/logbooks/X-Plane\n"
    "Pilot.txt\" in each installation that X-Plane lists (~/.x-plane or\n"
    "%LOCALAPPDATA%, x-plane_install_12.txt, _11, _10) or that a Steam library\n"
    "holds, else Little Navmap's little_navmap_logbook.sqlite in\n"
    "ABarthel/little_navmap_db (under $XDG_CONFIG_HOME or ~/.config; %APPDATA%).\n"
    "The window's settings are only read.\n"
    "\n"
    "Exit status: 0 success, 1 a logbook or output that failed or no logbook\n"
    "found, 2 a usage error.\n";

// Ties the name accepted after --table to the heading the aligned output and the empty-table
// message use.
struct TableChoice {
    std::string_view option;
    std::string_view heading;
    ListKind kind;
};

// Only the four lists are here; months and years are in kPeriodTables, and "all" is handled in the
// parser.
constexpr std::array<TableChoice, 4> kTables{{
    {"logbook", "Logbook", ListKind::Logbook},
    {"stats", "Statistics", ListKind::Statistics},
    {"planes", "Planes", ListKind::Planes},
    {"airports", "Airports", ListKind::Airports},
}};

struct PeriodChoice {
    std::string_view option;
    std::string_view heading;
    Period period;
};

constexpr std::array<PeriodChoice, 2> kPeriodTables{{
    {"months", "Months", Period::Month},
    {"years", "Years", Period::Year},
}};

// The defaults describe an ascending sort on the planes list's first column; ParseSort overwrites
// the kind and column when a title matches.
struct SortRequest {
    ListKind kind = ListKind::Planes;
    int column = 0;
    bool ascending = true;
    std::string title; // the column's own title
};

struct Options {
    std::optional<ListKind> table; // none: all, unless periodTable
    std::optional<Period> periodTable;
    // The date range that --from and --to fill in; a bound that is not given is not set.
    DateRange range;
    bool csv = false;
    bool rfc4180 = false;
    char separator = ',';
    std::optional<SortRequest> sort;
    bool names = false;
    // An output of "-" is cleared after parsing, so an empty value here means standard output.
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> report;
    std::optional<std::size_t> reportFlights;
    std::optional<std::filesystem::path> workbook;
    // Given at all, though perhaps with the default value.
    bool tableGiven = false;
    bool separatorGiven = false;
    std::optional<std::filesystem::path> logbook;
    bool help = false;
    bool version = false;
};

// "-" written in the path's native character type, so it compares directly with path::native() on
// any platform.
constexpr std::filesystem::path::string_type::value_type kStandardStream[] = {'-', 0};

// Thrown anywhere in parsing; RunCli catches it and exits with 2.
struct UsageError {
    std::string message;
};

// Falls back to the first entry for a kind that is not one of the four.
const TableChoice& Choice(ListKind kind) {
    for (const TableChoice& table : kTables)
        if (table.kind == kind)
            return table;
    return kTables[0];
}

FlightDay ParseDay(const std::string& option, const std::string& value) {
    if (const auto day = ParseFlightDay(value))
        return *day;
    throw UsageError{option + " needs a date YYYY-MM-DD, not '" + value + "'"};
}

// A count of 1 or more, or "all" for every flight.
std::size_t ParseReportFlights(const std::string& value) {
    // "all" is accepted in any case. from_chars rejects a sign, spaces, trailing text and values
    // out of range, and zero is refused, so "12x", "0" and "-3" all fail while "12" gives 12.
    if (AsciiLower(value) == "all")
        return kEveryFlight;
    std::size_t count = 0;
    const char* const end = value.data() + value.size();
    const auto parsed = std::from_chars(value.data(), end, count);
    if (value.empty() || parsed.ec != std::errc{} || parsed.ptr != end || count < 1)
        throw UsageError{"--report-flights needs a number of flights (1 or more) or all, not '" +
                         value + "'"};
    return count;
}

SortRequest ParseSort(std::string_view value) {
    SortRequest request;
    std::string_view column = value;
    // rfind uses the last colon, and its suffix counts as a direction only when it is asc or desc.
    // Otherwise the whole value is the title, so "Hours:up" looks for a column called "hours:up"
    // and fails.
    if (const auto colon = value.rfind(':'); colon != std::string_view::npos) {
        const std::string direction = AsciiLower(value.substr(colon + 1));
        if (direction == "asc" || direction == "desc") {
            request.ascending = direction == "asc";
            column = value.substr(0, colon);
        }
    }
    const std::string title = AsciiLower(column);
    // The planes list is searched first, so a title found in both lists sorts the planes list; the
    // match ignores ASCII case, and the column's own spelling is kept for messages.
    for (ListKind kind : {ListKind::Planes, ListKind::Airports}) {
        const auto columns = ListColumns(kind);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (AsciiLower(columns[i].title) == title) {
                request.kind = kind;
                request.column = static_cast<int>(i);
                request.title = columns[i].title;
                return request;
            }
        }
    }
    throw UsageError{"unknown sort column '" + std::string(column) +
                     "' (Plane, Hours, Airport, Landings or Take Off)"};
}

Options ParseArguments(const std::vector<std::string>& args) {
    Options options;
    bool onlyOperands = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A plain word, an empty argument, "-" on its own, or anything after "--" is the logbook,
        // and only one is allowed.
        if (onlyOperands || arg.empty() || arg[0] != '-' || arg == "-") {
            if (options.logbook)
                throw UsageError{"more than one logbook given"};
            options.logbook = PathFromUtf8(arg);
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        // "--table=airports" splits into the option and an inline value; the option is then
        // matched without the "=..." part.
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // Without an inline value the next argument is taken, even one starting with "-": in
        // "--table --csv", --table gets "--csv" and fails as an unknown table.
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        // A flag given as "--csv=1" is rejected rather than its value being ignored.
        const auto noValue = [&] {
            if (inlineValue)
                throw UsageError{arg + " takes no value"};
        };
        if (arg == "--help" || arg == "-h") {
            noValue();
            options.help = true;
        } else if (arg == "--version") {
            noValue();
            options.version = true;
        } else if (arg == "--csv") {
            noValue();
            options.csv = true;
        } else if (arg == "--names") {
            noValue();
            options.names = true;
        } else if (arg == "--rfc4180") {
            noValue();
            options.rfc4180 = true;
        } else if (arg == "--table") {
            // Each --table replaces the earlier one: both choices are cleared first, and "all"
            // leaves them cleared.
            const std::string name = AsciiLower(value());
            options.tableGiven = true;
            options.table.reset();
            options.periodTable.reset();
            if (name == "all")
                continue;
            bool found = false;
            for (const TableChoice& table : kTables)
                if (name == table.option) {
                    options.table = table.kind;
                    found = true;
                }
            for (const PeriodChoice& table : kPeriodTables)
                if (name == table.option) {
                    options.periodTable = table.period;
                    found = true;
                }
            if (!found)
                throw UsageError{"unknown table '" + name + "'"};
        } else if (arg == "--separator") {
            const std::string separator = value();
            if (separator != "," && separator != ";")
                throw UsageError{"the separator is ',' or ';'"};
            options.separator = separator[0];
            options.separatorGiven = true;
        } else if (arg == "--sort") {
            // A later --sort replaces an earlier one.
            options.sort = ParseSort(value());
        } else if (arg == "--report") {
            const std::string path = value();
            if (path.empty())
                throw UsageError{"--report needs a file"};
            options.report = PathFromUtf8(path);
        } else if (arg == "--report-flights") {
            options.reportFlights = ParseReportFlights(value());
        } else if (arg == "--workbook") {
            const std::string path = value();
            if (path.empty())
                throw UsageError{"--workbook needs a file"};
            if (path == "-")
                throw UsageError{"--workbook writes a file, not standard output"};
            options.workbook = PathFromUtf8(path);
        } else if (arg == "--from") {
            options.range.from = ParseDay(arg, value());
        } else if (arg == "--to") {
            options.range.to = ParseDay(arg, value());
        } else if (arg == "--output" || arg == "-o") {
            const std::string path = value();
            if (path.empty())
                throw UsageError{"--output needs a path"};
            options.output = PathFromUtf8(path);
        } else {
            throw UsageError{"unknown option " + arg};
        }
    }
    // --help and --version skip the combination checks, so any other options beside them are
    // accepted.
    if (options.help || options.version)
        return options;
    if (options.report && (options.csv || options.tableGiven || options.sort ||
                           options.separatorGiven || options.output || options.names))
        throw UsageError{"with --report only --report-flights, --from, --to and the logbook apply"};
    if (options.reportFlights && !options.report)
        throw UsageError{"--report-flights applies to --report"};
    if (options.rfc4180 && !options.csv)
        throw UsageError{"--rfc4180 applies to --csv"};
    if (options.workbook && (options.report || options.csv || options.tableGiven ||
                             options.separatorGiven || options.output || options.names))
        throw UsageError{"with --workbook only --from, --to, --sort and the logbook apply"};
    // The sort columns come from the planes and airports lists only.
    if (options.sort && options.periodTable)
        throw UsageError{
            "--sort applies to the planes and airports tables, not to months or years"};
    // --names only adds columns to the airports list, so it needs that list alone or all four.
    if (options.names &&
        (options.periodTable || (options.table && *options.table != ListKind::Airports)))
        throw UsageError{"--names applies to the airports table alone or to all tables"};
    // A column of a table that is not written would sort nothing.
    if (options.sort && options.table && *options.table != options.sort->kind)
        throw UsageError{"--sort " + options.sort->title + " applies to the " +
                         std::string(Choice(options.sort->kind).option) + " table, not to " +
                         std::string(Choice(*options.table).option)};
    // "-" names standard output, as for most tools; a file of that name is "./-".
    const bool outputToStandard = options.output && options.output->native() == kStandardStream;
    // Four files cannot go to one stream: all four delimited lists need --output naming a folder.
    if (options.csv && !options.table && !options.periodTable &&
        (!options.output || outputToStandard))
        throw UsageError{"--csv --table all writes four files and needs --output DIR"};
    // Standard output is cleared only after the checks, so "-o -" still counts as an output in the
    // --report and --workbook checks.
    if (outputToStandard)
        options.output.reset();
    return options;
}

Quoting QuotingOf(const Options& options) {
    return options.rfc4180 ? Quoting::Rfc4180 : Quoting::None;
}

// Without a single table all four are returned, logbook first; ShowTables relies on that order.
std::vector<ListKind> ChosenTables(const Options& options) {
    if (options.table)
        return {*options.table};
    return {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports};
}

// The summary lists as asked: planes or airports sorted, decoded to UTF-8 for
// --rfc4180, then the airports named.
void ListsAsAsked(const Options& options, LogbookLists& lists) {
    // The sort runs first, on the list as loaded, before any conversion or extra columns.
    if (options.sort) {
        SortListRows(lists.List(options.sort->kind), options.sort->kind, options.sort->column,
                     options.sort->ascending);
    }
    if (options.rfc4180) {
        // The logbook list is not converted here: with --rfc4180 its flight lines are built by
        // BuildRfc4180Line as they stream.
        for (ListKind kind : {ListKind::Statistics, ListKind::Planes, ListKind::Airports})
            lists.List(kind) = ListAsUtf8(lists.List(kind));
    }
    // The names are added once sorted: the sort columns are the list's own.
    if (options.names) {
        lists.airports = AirportListWithNames(lists.airports);
    }
}

// The loading pass over logbook, each kept flight's row handed to lines as
// the export writes it, then the file closed.
void StreamFlightLines(LogbookFile& logbook, LogbookLists& lists, LogbookSummary& summary,
                       const Options& options, FlushBuffer& lines) {
    // Without --rfc4180, StreamLogbook writes each kept flight's line itself.
    if (!options.rfc4180) {
        StreamLogbook(logbook, lists, summary, options.separator, lines, options.range);
        return;
    }
    FlightRowText row;
    std::string line;
    // With --rfc4180, each kept flight's cells are rebuilt into reused buffers and turned into one
    // line, which is appended and flushed when the buffer fills.
    CountKeptFlights(logbook, lists, summary, options.range, [&](const FlightRecord& flight) {
        row.BuildCells(flight);
        BuildRfc4180Line(line, row, flight, options.separator);
        lines.Append(line);
        lines.FlushWhenFull();
    });
}

int CannotOpen(const Result& opened, std::ostream& err) {
    err << "quillmere-cli: cannot open " << FailureText(opened.GetFailure()) << '\n';
    return 1;
}

int ChangedWhileRead(const std::filesystem::path& logbook, std::ostream& err) {
    err << "quillmere-cli: " << MessagePath(logbook) << ' ' << kChangedWhileRead << ".\n";
    return 1;
}

// A logbook that changed while it was read is reported with its own message; any other failure is
// "cannot write".
int CannotWrite(const Result& written, std::ostream& err) {
    const Failure& failure = written.GetFailure();
    if (failure.reason == kChangedWhileRead)
        return ChangedWhileRead(failure.path, err);
    err << "quillmere-cli: cannot write " << FailureText(failure) << '\n';
    return 1;
}

// What a reading left out of a logbook that is not all flights, and the
// flights whose times gave no total.
void NoteLeftOut(const LogbookFile& logbook, std::ostream& err) {
    // Two counts are reported, each only when it is not zero, in the singular for exactly one.
    if (const std::uint64_t lines = logbook.LeftOut(); lines != 0)
        err << "quillmere-cli: " << MessagePath(logbook.Path()) << ": " << lines
            << (lines == 1 ? " line is not a flight and was left out.\n"
                           : " lines are not flights and were left out.\n");
    if (const std::uint64_t flights = logbook.NoUsableTimes(); flights != 0)
        err << "quillmere-cli: " << MessagePath(logbook.Path()) << ": " << flights
            << (flights == 1 ? " flight has no usable times; its Total is 0.00.\n"
                             : " flights have no usable times; their Total is 0.00.\n");
}

// The export of all lists, the flight rows written to logbook.csv as the
// logbook is read instead of being kept.
int ExportAll(const Options& options, std::ostream& err) {
    AllListsExport files(*options.output, options.separator, QuotingOf(options));
    // Two exports of all lists into one folder do not interleave: the
    // second waits for the first, and gives up after a while.
    if (Result locked = files.Lock(); !locked) {
        err << "quillmere-cli: " << FailureText(locked.GetFailure()) << '\n';
        return 1;
    }
    LogbookFile logbook;
    // The logbook is opened before files.Open, so a logbook that cannot be opened returns before
    // files.Open is called.
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    files.Open();
    LogbookLists lists;
    LogbookSummary summary;
    StreamFlightLines(logbook, lists, summary, options, files.FlightLines());
    NoteLeftOut(logbook, err);
    // The summary lists are sorted and named only after the pass, and Finish writes them after the
    // flight lines.
    ListsAsAsked(options, lists);
    if (Result written = files.Finish(lists); !written)
        return CannotWrite(written, err);
    return 0;
}

// One table other than the logbook list, written whole.
int ExportOne(const TextTable& list, std::string_view heading, const Options& options,
              std::ostream& out, std::ostream& err) {
    // An empty list writes nothing, but it is not a failure: exit code 0 with a note on the error
    // stream.
    if (list.Empty()) {
        err << "quillmere-cli: nothing written, the " << heading << " table is empty\n";
        return 0;
    }
    if (options.output) {
        if (Result written = WriteDelimitedList(list, &*options.output, LastRow::Written, nullptr,
                                                options.separator, QuotingOf(options));
            !written)
            return CannotWrite(written, err);
        return 0;
    }
    // Standard output gets the text in pieces, through the callback, with the last row written.
    WriteDelimitedText(list, LastRow::Written, options.separator, QuotingOf(options),
                       [&](std::string_view text) {
                           out.write(text.data(), static_cast<std::streamsize>(text.size()));
                       });
    return 0;
}

// A stream into an AtomicFile: every write is checked, and the text is not
// kept whole in memory.
class AtomicFileBuffer : public std::streambuf {
public:
    // No put area is set, so every character and block goes straight to overflow or xsputn and
    // from there to the file.
    explicit AtomicFileBuffer(AtomicFile& file) : m_file(file) {}

protected:
    int_type overflow(int_type c) override {
        // A flush request (eof) writes nothing and is answered with a value that is not eof, which
        // means success.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        // A failed write answers eof, which the ostream turns into badbit.
        return m_file.Write(std::string_view(&byte, 1)) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        // Returning 0 for a failed block also sets badbit on the stream.
        return m_file.Write(std::string_view(bytes, static_cast<std::size_t>(count))) ? count : 0;
    }

private:
    AtomicFile& m_file;
};

// False when the text could not be made whole: it is then not kept.
using TextWriter = std::function<bool(std::ostream& target)>;

// The text write makes, to standard output or, with --output, to a file.
int PrintText(const TextWriter& write, const Options& options, std::ostream& out,
              std::ostream& err) {
    // Standard output is written directly, so a failed text may leave part of it behind; exit code
    // 1 then comes from write's own answer.
    if (!options.output)
        return write(out) ? 0 : 1;
    // Written as the exports are: a failed write leaves an older file whole.
    AtomicFile file;
    Result written = file.Open(*options.output);
    if (written) {
        AtomicFileBuffer buffer(file);
        std::ostream text(&buffer);
        // When the writer gives up, nothing is committed and the exit code is 1; the caller
        // reports why.
        if (!write(text))
            return 1;
        // A failed write leaves the stream bad, and Commit says why.
        written = file.Commit();
    }
    return written ? 0 : CannotWrite(written, err);
}

// The chosen tables as aligned text. The flight rows are not kept: a first
// walk over the logbook counts the flights and measures their cells, a second
// over the same bytes writes them.
int ShowTables(const Options& options, std::ostream& out, std::ostream& err) {
    LogbookFile logbook;
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    const std::vector<ListKind> chosen = ChosenTables(options);
    // Flight rows are measured and written only when the logbook list is among the chosen tables.
    const bool withFlights = chosen.front() == ListKind::Logbook;
    LogbookLists lists;
    LogbookSummary summary;
    AlignedTableText flights(lists.logbook);
    FlightRowText row;
    // Records what the first walk met, so the second walk can tell whether the file changed in
    // between.
    ReadingMark reading;
    CountKeptFlights(
        logbook, lists, summary, options.range,
        [&](const FlightRecord& flight) {
            if (!withFlights)
                return;
            row.BuildCells(flight);
            flights.Measure(row);
        },
        &reading);
    NoteLeftOut(logbook, err);
    ListsAsAsked(options, lists);
    // The totals row is the logbook list's last row; it is measured too, so the column widths fit
    // it.
    const TextTable::RowView totals = lists.logbook.Row(lists.logbook.RowCount() - 1);
    flights.Measure(totals);

    // Set by the second walk inside `write` and read after PrintText, to tell a changed logbook
    // apart from an output failure.
    bool same = true;
    const auto write = [&](std::ostream& target) {
        bool first = true;
        for (ListKind kind : chosen) {
            // A blank line separates tables, with none before the first.
            if (!first)
                target << '\n';
            first = false;
            if (kind != ListKind::Logbook) {
                WriteAlignedTable(target, Choice(kind).heading, lists.List(kind));
                continue;
            }
            flights.Begin(target, Choice(kind).heading);
            // The second walk writes the same kept flights in the same order, with the widths
            // measured on the first.
            same = ReadKeptFlightsAgain(logbook, reading, options.range,
                                        [&](const FlightRecord& flight) {
                                            row.BuildCells(flight);
                                            flights.Write(row);
                                        });
            if (!same) {
                // Only rows of bytes both readings met were written.
                flights.Finish();
                return false;
            }
            flights.Write(totals);
            flights.Finish();
        }
        return true;
    };
    const int status = PrintText(write, options, out, err);
    // With an unchanged logbook, PrintText's result is the exit code.
    if (same)
        return status;
    // With --output the text was not committed, so the file is left as it was and only the change
    // is reported.
    if (options.output)
        return ChangedWhileRead(*options.logbook, err);
    // On standard output the rows written so far are already out, so the message says where the
    // output stops.
    err << "quillmere-cli: " << MessagePath(*options.logbook)
        << " changed while it was read; the output stops here.\n";
    return 1;
}

// The logbook list as delimited text, its flight rows written as they are
// read instead of being kept.
int ExportFlights(const Options& options, std::ostream& out, std::ostream& err) {
    LogbookFile logbook;
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    LogbookLists lists;
    LogbookSummary summary;
    // With --output, DelimitedLineFile takes the lines, and Finish reports whether the file was
    // written.
    if (options.output) {
        DelimitedLineFile file(*options.output, lists.logbook, options.separator,
                               QuotingOf(options));
        StreamFlightLines(logbook, lists, summary, options, file.Lines());
        NoteLeftOut(logbook, err);
        if (Result written = file.Finish(); !written)
            return CannotWrite(written, err);
        return 0;
    }
    FlushBuffer text([&](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    // Without --output the title line goes first, then each flight line as it is read, through a
    // buffer flushed to `out`.
    text.Append(DelimitedTitles(lists.logbook, options.separator, QuotingOf(options)));
    StreamFlightLines(logbook, lists, summary, options, text);
    // Sends whatever the last flight lines left in the buffer.
    text.Flush();
    NoteLeftOut(logbook, err);
    return 0;
}

int WriteReport(const Options& options, std::ostream& out, std::ostream& err) {
    // The report's time of making is taken once, before the logbook is read.
    const std::string madeAt = ReportTimeText(std::time(nullptr));
    std::string html;
    // The whole page is built in memory first, so a logbook that fails to open or read writes
    // nothing; without --report-flights, kReportFlightRows sets the count.
    if (Result made = MakeFlightReport(*options.logbook, options.range, madeAt, html,
                                       options.reportFlights.value_or(kReportFlightRows));
        !made)
        return CannotOpen(made, err);
    // "-" sends the page to standard output; any other path goes through WriteReportFile.
    if (options.report->native() == kStandardStream) {
        out << html;
        return 0;
    }
    if (Result written = WriteReportFile(*options.report, html); !written)
        return CannotWrite(written, err);
    return 0;
}

int WriteWorkbook(const Options& options, std::ostream& err) {
    std::vector<ListOrder> orders;
    // The one --sort request becomes the only ListOrder handed to the workbook writer.
    if (options.sort)
        orders.push_back({options.sort->kind, options.sort->column, options.sort->ascending});
    LogbookFile logbook;
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    // The last argument is text handed to the workbook writer with the date options named.
    const Result written = WriteLogbookWorkbook(logbook, options.range, orders, *options.workbook,
                                                "export fewer flights with --from and --to");
    NoteLeftOut(logbook, err);
    return written ? 0 : CannotWrite(written, err);
}

// The months or years table, from a pass of its own.
int ShowPeriodTable(const Options& options, std::ostream& out, std::ostream& err) {
    LogbookFile logbook;
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    PeriodTotals totals;
    // The recorded fields are set before the walk, so every flight is added with them known.
    totals.recorded = logbook.Recorded();
    WalkKeptFlights(logbook, options.range,
                    [&](const FlightRecord& flight) { totals.Add(flight); });
    NoteLeftOut(logbook, err);
    const TextTable table = MakePeriodTable(totals, *options.periodTable);
    // kPeriodTables holds months at 0 and years at 1.
    const PeriodChoice& choice = kPeriodTables[*options.periodTable == Period::Month ? 0 : 1];
    // Without --csv the table is aligned text, to standard output or a file through PrintText.
    if (!options.csv) {
        const auto write = [&](std::ostream& target) {
            WriteAlignedTable(target, choice.heading, table);
            return true;
        };
        return PrintText(write, options, out, err);
    }
    return ExportOne(table, choice.heading, options, out, err);
}

// On Windows a name such as NUL or con.csv is a device in every folder: the
// logbook would be read from it, an export written to it.
std::optional<std::filesystem::path> NamedDevice(const Options& options) {
#ifdef _WIN32
    // On Windows the logbook, output, report and workbook paths are checked in that order, and the
    // first that names a device is returned; on other systems none is.
    for (const auto* path : {&options.logbook, &options.output, &options.report, &options.workbook})
        if (*path && NamesWindowsDevice(PathToUtf8(**path)))
            return **path;
#else
    (void)options;
#endif
    return std::nullopt;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LogbookFinder& findLogbook) {
    Options options;
    try {
        options = ParseArguments(args);
        // With no logbook and no way to look for one, the run is a usage error, unless --help or
        // --version ends it first.
        if (!options.help && !options.version && !options.logbook && !findLogbook)
            throw UsageError{"no logbook given"};
    } catch (const UsageError& error) {
        // The user's own text is in it: no control character reaches the
        // terminal.
        err << "quillmere-cli: " << WithOctalControls(error.message) << '\n' << kUsage;
        return 2;
    }
    if (options.help) {
        out << kUsage << '\n' << kHelp;
        return 0;
    }
    if (options.version) {
        out << "quillmere-cli " << QUILL_VERSION << '\n';
        return 0;
    }

    // The finder fills `searched` with each place it looked, and all of them are listed when
    // nothing is found.
    if (!options.logbook) {
        std::vector<std::filesystem::path> searched;
        options.logbook = findLogbook(&searched);
        if (!options.logbook) {
            err << "quillmere-cli: no logbook given and none found; looked in:\n";
            for (const std::filesystem::path& place : searched)
                err << "  " << MessagePath(place) << '\n';
            return 1;
        }
    }

    // The device check runs after the search, so a logbook the finder returned is checked as well.
    if (const auto device = NamedDevice(options)) {
        err << "quillmere-cli: " << MessagePath(*device) << ": names a device, not a file\n";
        return 1;
    }

    // The paths are tried in a fixed order: report, workbook, months or years, all four delimited
    // lists, aligned text, the delimited flight list, then one delimited summary list.
    if (options.report)
        return WriteReport(options, out, err);
    if (options.workbook)
        return WriteWorkbook(options, err);
    if (options.periodTable)
        return ShowPeriodTable(options, out, err);

    if (options.csv && !options.table)
        return ExportAll(options, err);
    if (!options.csv)
        return ShowTables(options, out, err);
    if (*options.table == ListKind::Logbook)
        return ExportFlights(options, out, err);

    LogbookFile logbook;
    if (Result opened = logbook.Open(*options.logbook); !opened)
        return CannotOpen(opened, err);
    LogbookLists lists;
    LogbookSummary summary;
    // The empty callback keeps no flight rows: only the summary lists are built from the pass.
    CountKeptFlights(logbook, lists, summary, options.range, [](const FlightRecord&) {});
    NoteLeftOut(logbook, err);
    ListsAsAsked(options, lists);
    return ExportOne(lists.List(*options.table), Choice(*options.table).heading, options, out, err);
}

} // namespace quill
