// quillmere-cli --report: what it accepts, and the file it leaves.
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::LogbookWriter;

namespace {

// Twelve flights, one on the first of each month of 2008, on planes named Plane 1 to Plane 12
// after the month.
std::filesystem::path Logbook(const TempDir& dir) {
    LogbookWriter writer;
    for (int month = 1; month <= 12; ++month)
        writer.Flight(
            quill::testing::Dated(2008, month, 1, {.title = "Plane " + std::to_string(month)}));
    return dir.Save(writer);
}

} // namespace

TEST(CliReport, WritesTheReportOfTheRangeAndNothingElse) {
    TempDir dir;
    const auto logbook = Logbook(dir).string();
    const auto report = (dir / "report.html").string();
    // March 1 to April 30 keeps only Plane 3 and Plane 4; the checks look for 3 inside the report
    // and 5 outside it.
    CliRun run = Cli({"--report", report, "--from", "2008-03-01", "--to=2008-04-30", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string html = ReadFile(report);
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(html.find("Only the flights from 2008-03-01 to 2008-04-30, both days included"),
              std::string::npos);
    EXPECT_NE(html.find("Plane 3"), std::string::npos);
    EXPECT_EQ(html.find("Plane 5"), std::string::npos);

    // A report path in a folder that does not exist gives status 1 and "cannot write".
    run = Cli({"--report=" + (dir / "missing" / "r.html").string(), logbook});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos);
    run = Cli({"--report", report, (dir / "nowhere.bin").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot open"), std::string::npos);
    EXPECT_NE(run.err.find("nowhere.bin"), std::string::npos);
    // The failed runs left the earlier report unchanged.
    EXPECT_EQ(ReadFile(report), html);

    // Never over the logbook it reads.
    const std::string before = ReadFile(logbook);
    // A report path equal to the logbook is refused with status 1, and the logbook's bytes stay
    // the same.
    run = Cli({"--report", logbook, logbook});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(logbook), before);
}

TEST(CliReport, DashWritesThePageToStandardOutput) {
    TempDir dir;
    const auto logbook = Logbook(dir).string();
    CliRun run = Cli({"--report", "-", "--from", "2008-03-01", "--to=2008-04-30", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("<!DOCTYPE html>"));
    EXPECT_TRUE(run.out.ends_with("</html>\n")) << run.out.substr(run.out.size() - 20);
    EXPECT_NE(run.out.find("Plane 4"), std::string::npos);
    EXPECT_EQ(run.out.find("Plane 5"), std::string::npos);
    // "-" means standard output, so no file of that name is created in the working directory.
    EXPECT_FALSE(std::filesystem::exists("-"));

    run = Cli({"--report=-", (dir / "nowhere.bin").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot open"), std::string::npos);
    EXPECT_NE(run.err.find("nowhere.bin"), std::string::npos);
}

TEST(CliReport, OnlyTheRangeAndTheLogbookGoWithIt) {
    TempDir dir;
    const auto logbook = Logbook(dir).string();
    const auto report = (dir / "report.html").string();
    // --report goes only with --from, --to, --report-flights and the logbook. Any other option, a
    // bad date, an empty or missing path, or a --report-flights value that is not a positive whole
    // number, or is too large, is a usage error. --report-flights without --report is one too.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--report", report, "--csv", logbook},
             {"--report", report, "--table", "all", logbook},
             {"--table", "months", "--report", report, logbook},
             {"--report", report, "--sort", "hours", logbook},
             {"--report", report, "--separator", ",", logbook},
             {"--report", report, "-o", report, logbook},
             {"--report", "-", "--output", "-", logbook},
             {"--report", report, "--from", "2008-3-1", logbook},
             {"--report", "", logbook},
             {logbook, "--report"},
             {"--report", report, "--report-flights", "0", logbook},
             {"--report", report, "--report-flights", "-3", logbook},
             {"--report", report, "--report-flights", "1.5", logbook},
             {"--report", report, "--report-flights", "ten", logbook},
             {"--report", report, "--report-flights=", logbook},
             {"--report", report, "--report-flights", "99999999999999999999999", logbook},
             {"--csv", "--table", "logbook", "--report-flights", "5", logbook},
             {"--report", report, logbook, "--report-flights"},
         }) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[2];
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // None of the refused runs created the report file.
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST(CliReport, ReportFlightsChoosesHowManyFlightsAreListed) {
    TempDir dir;
    const auto logbook = Logbook(dir).string();
    const auto rows = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--report", "-"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(logbook);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // The flight list's rows: its totals row and one per flight listed.
        const auto list = run.out.find("<table id=\"flights\"");
        std::size_t count = 0;
        for (auto at = run.out.find("<tr", list); at != std::string::npos;
             at = run.out.find("<tr", at + 1))
            ++count;
        return count - 1; // less the header row
    };
    // Without --report-flights all twelve flights are listed: 12 rows plus the totals row make 13.
    EXPECT_EQ(rows({}), 13u);
    // 5 lists five flights, which makes 6 rows with totals; ALL in capitals and 12 both list every
    // flight.
    EXPECT_EQ(rows({"--report-flights", "5"}), 6u);
    EXPECT_EQ(rows({"--report-flights=1"}), 2u);
    EXPECT_EQ(rows({"--report-flights", "ALL"}), 13u);
    EXPECT_EQ(rows({"--report-flights", "12"}), 13u);
}
