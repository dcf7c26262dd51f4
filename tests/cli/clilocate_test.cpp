// quillmere-cli without a LOGBOOK operand, searching a throwaway home with the
// window's settings store.
#include "clirun.h"
#include "settings/logbooklocation.h"
#include "settings/qt/qtsettingsstore.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::LogbookWriter;
namespace fs = std::filesystem;

namespace {

using quill::testing::CliRun;

// Runs the program with a finder that searches through FindLogbookWithoutDialog, using the given
// settings store and environment and passing on the list of places searched.
CliRun Cli(const std::vector<std::string>& args, SettingsStore& settings,
           const LocationEnvironment& environment) {
    return quill::testing::Cli(args, [&](std::vector<fs::path>* searched) {
        return FindLogbookWithoutDialog(settings, environment, searched);
    });
}

// A throwaway home with the simulator's usual places in it, none made yet.
LocationEnvironment HomeEnvironment(const TempDir& home) {
    // Every location points into the temporary home; none of the folders is created here.
    LocationEnvironment environment;
    environment.home = home.Path();
    environment.documents = home / "Documents";
    environment.winePrefix = home / ".wine";
    environment.userName = "pilot";
    return environment;
}

// Creates the parent folders before saving, because the logbook paths used here lie several
// folders deep.
void SaveLogbook(const fs::path& file, int flights) {
    LogbookWriter writer;
    for (int i = 0; i < flights; ++i)
        writer.Flight({.title = "Beechcraft Baron 58", .totalHours = 1.5f});
    fs::create_directories(file.parent_path());
    writer.Save(file);
}

} // namespace

TEST(CliLocate, ReadsTheLogbookFoundWithoutWritingTheSettings) {
    TempDir home;
    const LocationEnvironment environment = HomeEnvironment(home);
    const fs::path settingsFile = home / ".config" / "Kelvane" / "quillmere.conf";
    QtSettingsStore settings(settingsFile);

    // The logbook sits under the Wine prefix, in the folder of user pilot, the userName set in the
    // environment.
    SaveLogbook(home / ".wine/drive_c/users/pilot/My Documents/Flight Simulator X Files/"
                       "logbook.bin",
                3);
    CliRun run = Cli({"--table", "stats", "--csv"}, settings, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Flights,3\r\n"), std::string::npos) << run.out;
    // Searching reads the settings but must not create the settings file.
    EXPECT_FALSE(fs::exists(settingsFile));

    // The window's remembered logbook comes first.
    const fs::path remembered = home / "remembered.bin";
    SaveLogbook(remembered, 5);
    fs::create_directories(settingsFile.parent_path());
    // The remembered logbook, with five flights, is chosen over the three-flight one that is still
    // in the Wine prefix.
    WriteFile(settingsFile, "[MAIN]\nLOGBOOK=" + remembered.string() + "\n");
    const std::string before = ReadFile(settingsFile);
    run = Cli({"--table=stats", "--csv"}, settings, environment);
    EXPECT_NE(run.out.find("Flights,5\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(settingsFile), before);

    // A named logbook is read without any search.
    run = Cli({"--table=stats", "--csv", (home / "missing.bin").string()}, settings, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("looked in"), std::string::npos);
}

TEST(CliLocate, ListsThePlacesLookedInWhenNoneHoldsALogbook) {
    TempDir home;
    LocationEnvironment environment = HomeEnvironment(home);
    environment.steamRoots = {home / ".steam/steam"};
    QtSettingsStore settings(home / "quillmere.conf");
    // The remembered logbook does not exist, yet it is still the first place listed.
    settings.WriteProfileString(kMainSection, kLogbookKey, (home / "deleted.bin").string());

    const CliRun run = Cli({}, settings, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The places come in this order: the remembered file, the two logbook paths under Documents,
    // the Wine prefix and the Steam root.
    EXPECT_EQ(run.err,
              "quillmere-cli: no logbook given and none found; looked in:\n  " +
                  (home / "deleted.bin").string() + "\n  " +
                  (home / "Documents/Fichiers Flight Simulator X/logbook.bin").string() + "\n  " +
                  (home / "Documents/Flight Simulator X Files/logbook.bin").string() + "\n  " +
                  (home / ".wine").string() + "\n  " + (home / ".steam/steam").string() + "\n");
    // A failed search leaves the remembered setting as it was.
    EXPECT_EQ(settings.GetProfileString(kMainSection, kLogbookKey),
              (home / "deleted.bin").string());
}
