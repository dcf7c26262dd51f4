// The window's Flight Report command without a window: which key it reads
// and writes and when, which file it proposes and writes, what it opens.
#include "htmlreader.h"
#include "report/reportcommand.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <map>

using namespace quill;

namespace quill {
// Readable failures.
inline void PrintTo(const UserMessage& message, std::ostream* out) {
    *out << (message.icon == MessageIcon::Warning ? "warning " : "information ") << '"'
         << message.text << '"';
}
} // namespace quill
using quill::testing::FlightToWrite;
using quill::testing::LogbookWriter;

namespace {

// Keys are "section/name". A missing key gives the default passed in, and std::less<> allows
// lookups without building a key first.
class MemorySettings : public SettingsStore {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::string GetProfileString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) override {
        const auto it = values.find(std::string(section) + "/" + std::string(name));
        return it == values.end() ? std::string(defaultValue) : it->second;
    }
    void WriteProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override {
        values[std::string(section) + "/" + std::string(name)] = std::string(value);
    }
};

// Answers the save dialog from a script and records the rest.
class ScriptedReport : public ReportPlatform {
public:
    // Left empty, the dialog counts as cancelled.
    std::optional<std::string> answer;
    std::vector<std::string> proposed;
    std::vector<std::string> opened;
    // The events are recorded in call order so the tests can check the sequence of calls.
    std::vector<std::string> events; // "ask", "begin", "end", "open", "message"
    std::vector<UserMessage> messages;
    std::optional<std::string> browserFailure; // why no browser starts, when set
    // Must be set before any call that begins the wait cursor, since BeginWaitCursor dereferences
    // it.
    MemorySettings* settings = nullptr;
    std::string storedWhenWaitBegan;

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override {
        proposed.push_back(proposedPath);
        events.push_back("ask");
        return answer;
    }
    // With browserFailure set, returns a failure naming the path; otherwise returns success.
    Result OpenReport(const std::string& path) override {
        opened.push_back(path);
        events.push_back("open");
        if (browserFailure)
            return Failed(path, *browserFailure);
        return {};
    }
    void ShowMessage(const UserMessage& message) override {
        events.push_back("message");
        messages.push_back(message);
    }
    void BeginWaitCursor() override {
        events.push_back("begin");
        // Records what was stored when the wait began. This shows whether the path was remembered
        // before writing started; operator[] gives an empty string if nothing was stored yet.
        storedWhenWaitBegan = settings->values["MAIN/REPORTPATH"];
    }
    void EndWaitCursor() override { events.push_back("end"); }
};

} // namespace

TEST(ReportCommand, ProposesReportHtmlInTheFolderOfTheLastReport) {
    // With no earlier report, or with one given as a bare file name, the proposal is a bare
    // "report.html". With a folder, the proposal stays in that folder.
    EXPECT_EQ(ProposedReportPath(""), "report.html");
    const auto folder = std::filesystem::path("some") / "folder";
    EXPECT_EQ(ProposedReportPath((folder / "june.html").string()),
              (folder / "report.html").string());
    EXPECT_EQ(ProposedReportPath("june.html"), "report.html");
}

TEST(ReportCommand, AsksRemembersWritesThenOpens) {
    TempDir dir;
    FlightToWrite flight;
    flight.title = "Goose";
    const auto logbook = dir.Save(LogbookWriter().Flight(flight));
    MemorySettings settings;
    ScriptedReport platform;
    platform.settings = &settings;

    // Cancelled: nothing remembered, written or opened.
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform), std::nullopt);
    EXPECT_EQ(platform.proposed, std::vector<std::string>{"report.html"});
    EXPECT_TRUE(settings.values.empty());
    EXPECT_EQ(platform.events, std::vector<std::string>{"ask"});

    const std::string first = (dir / "first.html").string();
    platform.answer = first;
    platform.events.clear();
    // An empty Result means success.
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform), Result());
    EXPECT_EQ(settings.values["MAIN/REPORTPATH"], first);
    // The same path was already stored when the wait cursor began, so it is saved before the
    // report is written.
    EXPECT_EQ(platform.storedWhenWaitBegan, first); // remembered once confirmed
    // The browser is opened only after the wait cursor has ended.
    EXPECT_EQ(platform.events, (std::vector<std::string>{"ask", "begin", "end", "open"}));
    EXPECT_EQ(platform.opened, std::vector<std::string>{first});
    const auto read = quill::testing::ReadHtmlReport(ReadFile(first));
    EXPECT_EQ(read.problems, std::vector<std::string>{});
    EXPECT_EQ(read.tables.at("flights")[1][2], "Goose");
    EXPECT_EQ(read.texts.at("range"), "Every flight of the logbook");
    EXPECT_TRUE(platform.messages.empty());
}

TEST(ReportCommand, SaysWhatWasNotWrittenOrNotShown) {
    TempDir dir;
    FlightToWrite flight;
    flight.title = "Goose";
    const auto logbook = dir.Save(LogbookWriter().Flight(flight));
    MemorySettings settings;
    ScriptedReport platform;
    platform.settings = &settings;

    // One that cannot be written is remembered all the same, not opened,
    // and said once the wait cursor is gone.
    const std::string unwritable = (dir / "no" / "such" / "r.html").string();
    platform.answer = unwritable;
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform),
              Result(Failure{unwritable, "No such file or directory"}));
    EXPECT_EQ(settings.values["MAIN/REPORTPATH"], unwritable);
    EXPECT_TRUE(platform.opened.empty());
    // The message is shown only after "end", so the wait cursor is gone before the user reads it.
    EXPECT_EQ(platform.events, (std::vector<std::string>{"ask", "begin", "end", "message"}));
    EXPECT_EQ(platform.messages, (std::vector<UserMessage>{
                                     {MessageIcon::Warning, "Could not write " + unwritable +
                                                                ":\nNo such file or directory"}}));

    // A logbook gone since it was shown: nothing written or opened, and why.
    platform.messages.clear();
    const std::string second = (dir / "second.html").string();
    platform.answer = second;
    // The failure names the logbook, and the message names the target first and then the logbook's
    // error.
    EXPECT_EQ(MakeFlightReport(dir / "gone.bin", settings, platform),
              Result(Failure{dir / "gone.bin", "No such file or directory"}));
    // Not even an empty target file is created.
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(platform.opened.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Could not write " + second + ":\n" +
                                             (dir / "gone.bin").string() +
                                             ": No such file or directory");

    // Written, but no browser: where the report is, and why it is not shown.
    platform.messages.clear();
    // Set from here on, so every later call to open the report fails.
    platform.browserFailure = "No program for web pages could be started";
    // The call still succeeds, because the report was written even though no browser could show
    // it.
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform), Result());
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(platform.opened, std::vector<std::string>{second});
    EXPECT_EQ(platform.messages,
              (std::vector<UserMessage>{
                  {MessageIcon::Warning,
                   "The report was written to " + second +
                       ", but no browser could be started:\nNo program for web pages could be "
                       "started"}}));
}
