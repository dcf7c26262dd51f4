/*
 * A table-driven check of how ParseWindowArguments turns the command line into an action, an
 * optional logbook and a problem text, plus checks on the usage and version texts.
 */
#include "window/windowarguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quill;
using Action = WindowArguments::Action;

TEST(WindowArguments, ALogbookTheTwoOptionsAndWhatIsMisused) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::optional<std::string> logbook;
        std::string problem;
    };
    // The first help or version option decides the action whatever follows it. An argument
    // starting with "-" is an unknown option, except "-" alone or anything after "--". A second
    // logbook or an empty one is misuse.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt, ""},
        {{"logbook.bin"}, Action::Run, "logbook.bin", ""},
        {{"/home/pilot/FSX Files/logbook.bin"},
         Action::Run,
         "/home/pilot/FSX Files/logbook.bin",
         ""},
        {{"--help"}, Action::Help, std::nullopt, ""},
        {{"-h"}, Action::Help, std::nullopt, ""},
        {{"logbook.bin", "--version"}, Action::Version, std::nullopt, ""},
        {{"--version", "--bogus"}, Action::Version, std::nullopt, ""}, // the first ends it
        {{"--bogus"}, Action::Misused, std::nullopt, "unknown option --bogus"},
        {{"-platform", "xcb"}, Action::Misused, std::nullopt, "unknown option -platform"},
        {{"a.bin", "b.bin"}, Action::Misused, std::nullopt, "one LOGBOOK only, not also b.bin"},
        {{""}, Action::Misused, std::nullopt, "an empty LOGBOOK"},
        // After "--", a name that starts with "-" is a logbook.
        {{"--", "-odd.bin"}, Action::Run, "-odd.bin", ""},
        {{"--", "--help"}, Action::Run, "--help", ""},
        {{"-"}, Action::Run, "-", ""},
    };
    for (const Case& c : cases) {
        // Brackets around each argument make an empty argument visible in the trace as "[]".
        std::string trace;
        for (const std::string& argument : c.arguments)
            trace += "[" + argument + "]";
        SCOPED_TRACE(trace);
        const WindowArguments parsed = ParseWindowArguments(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.logbook, c.logbook);
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

TEST(WindowArguments, UsageNamesTheProgramAndEveryOption) {
    const std::string usage = WindowUsage("Quillmere.exe");
    // The 37 characters are the usage line with the given program name, its newline and six spaces
    // of indent on the next line.
    EXPECT_EQ(usage.substr(0, 37), "usage: Quillmere.exe [LOGBOOK]\n      ");
    for (const char* option : {"-h, --help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The version text is the given name, a space and more text, ending in a newline.
    EXPECT_EQ(WindowVersion("quillmere").substr(0, 10), "quillmere ");
    EXPECT_EQ(WindowVersion("quillmere").back(), '\n');
}
