// Every input that ever broke a fuzz target stays here, fed through the very
// checks the targets run, together with the targets' seed inputs.
#include "clicheck.h"
#include "logbookcheck.h"
#include "seeds.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill::hostile;

namespace {

// Views the string's bytes as unsigned char without copying, so the span must not outlive the
// string it points into.
std::span<const unsigned char> Span(const std::string& bytes) {
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// Lists the regular files in the target's folder under QUILL_REGRESSIONS_DIR, sorted by path so
// failures come in a stable order. A missing folder gives an empty list, not an error.
std::vector<std::filesystem::path> Regressions(const char* target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(QUILL_REGRESSIONS_DIR) / target;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(FuzzRegressions, LogbookInputs) {
    for (const auto& file : Regressions("logbook"))
        EXPECT_EQ(CheckLogbookBytes(Span(ReadFile(file))), "") << file;
    for (const Seed& seed : LogbookSeeds())
        EXPECT_EQ(CheckLogbookBytes(Span(seed.bytes)), "") << "seed " << seed.name;
}

TEST(FuzzRegressions, CommandLineInputs) {
    const CliSandbox sandbox;
    const auto files = Regressions("cli");
    // Only the command-line target insists on a non-empty folder, so a misplaced regressions
    // directory fails here instead of checking nothing.
    EXPECT_FALSE(files.empty()) << "the command-line regressions are missing";
    for (const auto& file : files)
        EXPECT_EQ(CheckCliArguments(Span(ReadFile(file)), sandbox), "") << file;
    for (const Seed& seed : CliSeeds())
        EXPECT_EQ(CheckCliArguments(Span(seed.bytes), sandbox), "") << "seed " << seed.name;
}

// The fuzz target's arguments may name nothing outside its sandbox folder.
TEST(FuzzRegressions, ArgumentsStayInTheSandbox) {
    // The explicit length 6 keeps the leading NUL; std::string("\0/root") would stop at it and be
    // empty.
    const std::string input = std::string("/etc/passwd\n--output=/tmp/x\n--output=//x\n../up\n") +
                              "a/../../b\n" + std::string("\0/root", 6) + "\n.../x\nplain\n\n-";
    // Leading slashes go, also after --output=. ".." becomes "._" and "..." becomes "._.". The NUL
    // and the slash before "root" go. The empty line stays as "", and the final "-" counts though
    // no newline follows it.
    const std::vector<std::string> expected = {
        "etc/passwd", "--output=tmp/x", "--output=x", "._/up", "a/._/._/b",
        "root",       "._./x",          "plain",      "",      "-"};
    EXPECT_EQ(SandboxedArguments(Span(input)), expected);
}
