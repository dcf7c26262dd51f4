// The search for logbook.bin over real folders in a throwaway home.
#include "settings/logbooklocation.h"
#include "settings/pathlookup.h"
#include "settings/steamlibraries.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace quill;
namespace fs = std::filesystem;

namespace {

// Settings in memory that remember every write, so "nothing written" is visible.
class RecordingStore : public SettingsStore {
public:
    // Keyed by "section/name", so Remember, which writes "MAIN/LOGBOOK" directly, and
    // GetProfileString with kMainSection and kLogbookKey meet on the same entry.
    std::map<std::string, std::string, std::less<>> values;
    // Each WriteProfileString call in order, with the name but not the section, so tests compare
    // pairs such as ("LOGBOOK", path).
    std::vector<std::pair<std::string, std::string>> writes;

    std::string GetProfileString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) override {
        const auto found = values.find(std::string(section) + "/" + std::string(name));
        return found == values.end() ? std::string(defaultValue) : found->second;
    }
    void WriteProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override {
        values[std::string(section) + "/" + std::string(name)] = value;
        writes.emplace_back(name, value);
    }
    // Bypasses WriteProfileString so that setting up a remembered path leaves writes empty and
    // only the search's own writes are counted.
    void Remember(const fs::path& path) { values["MAIN/LOGBOOK"] = path.string(); }
    std::string Remembered() { return GetProfileString(kMainSection, kLogbookKey, "<none>"); }
};

// Proton's Wine prefix below a Steam library for app id 314160, down to its user folder; the tests
// append "Documents" or "My Documents" to it.
const fs::path kProton =
    fs::path("steamapps") / "compatdata" / "314160" / "pfx" / "drive_c" / "users" / "steamuser";

class Home : public ::testing::Test {
protected:
    // Every folder the search may look in is placed under the temporary home, so nothing outside
    // it is read. Only Documents is created here; the Wine prefix and the Steam roots exist only
    // where a test makes them.
    Home() {
        environment.home = dir.Path();
        environment.documents = dir / "Documents";
        environment.winePrefix = dir / ".wine";
        environment.userName = "pilot";
        environment.steamRoots = {dir / ".steam/steam", dir / ".local/share/Steam",
                                  dir / ".var/app/com.valvesoftware.Steam/.local/share/Steam"};
        fs::create_directories(environment.documents);
    }

    // A file at `relative` below the home, with its folders.
    fs::path Put(const fs::path& relative) const {
        // Each file holds the text "logbook", so it is a regular file that is not empty.
        const fs::path file = dir.Path() / relative;
        fs::create_directories(file.parent_path());
        WriteFile(file, "logbook");
        return file;
    }

    // The dialog callback records the folder the dialog would start in and returns the canned
    // answer; std::nullopt, the default, stands for a cancelled dialog.
    std::optional<fs::path> Locate(std::optional<fs::path> answer = std::nullopt) {
        return LocateLogbook(store, environment, [&](const fs::path& start) {
            asked.push_back(start);
            return answer;
        });
    }

    TempDir dir;
    LocationEnvironment environment;
    RecordingStore store;
    std::vector<fs::path> asked; // start folders of the open-file dialogs shown
};

} // namespace

// Every place has a logbook at first. Removing the one found each round exposes the next, so the
// list below must follow the search order exactly.
TEST_F(Home, EveryPlaceInItsTurnThenTheDialog) {
    // A second Steam library on another disk, listed by the native installation.
    const fs::path library = dir / "disk2" / "SteamLibrary";
    Put(".local/share/Steam/steamapps/libraryfolders.vdf");
    // Put made the folders; the file is then overwritten with a VDF naming two libraries, the
    // native root itself and disk2.
    WriteFile(dir / ".local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                  (dir / ".local/share/Steam").string() +
                  "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"0\"\n\t\t}\n\t}\n"
                  "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                  library.string() + "\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
    const fs::path fsx = "Fichiers Flight Simulator X/logbook.bin";
    const fs::path english = "Flight Simulator X Files/logbook.bin";
    const fs::path wine = ".wine/drive_c/users/pilot";
    // The list shows the order of preference. Within a folder the French name comes first.
    // Documents comes before My Documents, and the Wine prefix before the Steam roots. Spellings
    // that differ only in ASCII case, such as "Logbook.BIN", "Drive_C", "PILOT" and "SteamApps",
    // are still matched. The disk2 library, listed by the native root, is searched between that
    // root and the Flatpak root.
    const std::vector<fs::path> order = {
        Put("Documents" / fsx),
        Put("Documents/flight simulator x files/Logbook.BIN"),
        Put(wine / "Documents" / fsx),
        Put(wine / "Documents" / english),
        Put(wine / "My Documents" / fsx),
        Put(".wine/Drive_C/Users/PILOT/my documents/FLIGHT SIMULATOR X FILES/LOGBOOK.bin"),
        Put(".steam/steam" / kProton / "Documents" / english),
        Put(".local/share/Steam" / kProton / "My Documents" / fsx),
        Put("disk2/SteamLibrary/SteamApps/compatdata/314160/pfx/drive_c/users/steamuser/"
            "Documents/Flight Simulator X Files/logbook.bin"),
        Put(".var/app/com.valvesoftware.Steam/.local/share/Steam" / kProton / "Documents" /
            english),
    };
    for (const fs::path& expected : order) {
        SCOPED_TRACE(expected.string());
        store.writes.clear();
        EXPECT_EQ(Locate(), expected);
        // A single write per find: the path that was found, under LOGBOOK.
        ASSERT_EQ(store.writes.size(), 1u);
        EXPECT_EQ(store.writes[0], std::make_pair(std::string("LOGBOOK"), expected.string()));
        fs::remove(expected);
        store.values.clear(); // the next place, not the remembered one
    }
    // No dialog was shown while any place still held a file.
    EXPECT_TRUE(asked.empty());

    store.writes.clear();
    // With every place empty, the dialog opens once in Documents. Its cancellation returns nothing
    // and stores nothing.
    EXPECT_EQ(Locate(), std::nullopt);
    EXPECT_EQ(asked, std::vector<fs::path>{environment.documents});
    EXPECT_TRUE(store.writes.empty());
}

// A remembered file that still exists is taken ahead of every searched place. It is written back
// even though the value is the same, so a single write is recorded.
TEST_F(Home, ARememberedFileWinsAndIsWrittenBackUnchanged) {
    Put("Documents/Fichiers Flight Simulator X/logbook.bin");
    const fs::path remembered = Put("elsewhere/copy of logbook.bin");
    store.Remember(remembered);
    EXPECT_EQ(Locate(), remembered);
    EXPECT_EQ(store.writes,
              (std::vector<std::pair<std::string, std::string>>{{"LOGBOOK", remembered.string()}}));
    EXPECT_TRUE(asked.empty());
}

TEST_F(Home, ARememberedPathThatIsNoLongerAFileFallsThrough) {
    fs::create_directories(dir / "a folder");
    // Three stale forms: a file that was deleted, a folder, and an empty path.
    for (const fs::path& stale : {dir / "deleted.bin", dir / "a folder", fs::path("")}) {
        SCOPED_TRACE(stale.string());
        store.Remember(stale);
        store.writes.clear();
        EXPECT_EQ(Locate(), std::nullopt);             // no logbook anywhere, dialog cancelled
        // A failed search leaves the old value in place rather than clearing it.
        EXPECT_EQ(store.Remembered(), stale.string()); // a stale value stays
        EXPECT_TRUE(store.writes.empty());

        const fs::path found = Put("Documents/Flight Simulator X Files/logbook.bin");
        EXPECT_EQ(Locate(), found);
        EXPECT_EQ(store.Remembered(), found.string());
        fs::remove(found);
        // The successful Locate replaced the stored value, so the stale one is put back for the
        // next case.
        store.Remember(stale);
    }
}

TEST_F(Home, TheDialogsAnswerIsUsedOnlyWhenItIsAFile) {
    const fs::path picked = Put("downloads/backup.bin");
    EXPECT_EQ(Locate(picked), picked);
    EXPECT_EQ(store.Remembered(), picked.string());
    EXPECT_EQ(asked, std::vector<fs::path>{environment.documents});

    store.values.clear();
    store.writes.clear();
    fs::remove(picked); // the remembered file is gone and nothing else is found
    // A missing file and a folder are both refused as dialog answers, exactly as a cancel is.
    for (const fs::path& answer : {dir / "typed but missing.bin", dir / "downloads"}) {
        EXPECT_EQ(Locate(answer), std::nullopt) << answer;
    }
    EXPECT_EQ(Locate(std::nullopt), std::nullopt); // cancelled
    EXPECT_TRUE(store.writes.empty());
    // A null dialog callback is allowed and only ends the search with nothing.
    EXPECT_EQ(LocateLogbook(store, environment, nullptr), std::nullopt);

    // Without a documents folder the dialog starts in the home folder.
    environment.documents.clear();
    asked.clear();
    Locate();
    EXPECT_EQ(asked, std::vector<fs::path>{dir.Path()});
}

// Inside one folder the exact name beats a case variant. A folder that happens to be named
// logbook.bin does not end the search; a differently cased sibling folder is still searched.
TEST_F(Home, TheExactSpellingWinsAndAnEmptyLookalikeDoesNotHideTheLogbook) {
    const fs::path exact = Put("Documents/Flight Simulator X Files/logbook.bin");
    Put("Documents/Flight Simulator X Files/LOGBOOK.BIN");
    EXPECT_EQ(Locate(), exact);

    fs::remove(exact);
    store.values.clear();
    fs::create_directories(dir / "Documents/Fichiers Flight Simulator X/logbook.bin"); // a folder
    const fs::path other = Put("Documents/FICHIERS FLIGHT SIMULATOR X/logbook.bin");
    EXPECT_EQ(Locate(), other);
}

// FindLogbookWithoutDialog never asks and never writes, and it lists each place it looked in.
TEST_F(Home, WithoutTheDialogNothingIsWrittenAndEveryPlaceIsListed) {
    store.Remember(dir / "gone.bin");
    fs::create_directories(dir / ".wine");
    fs::create_directories(dir / ".local/share/Steam");
    std::vector<fs::path> searched;
    EXPECT_EQ(FindLogbookWithoutDialog(store, environment, &searched), std::nullopt);
    const fs::path docs = environment.documents;
    const fs::path wine = dir / ".wine/drive_c/users/pilot";
    const fs::path steam = dir / ".local/share/Steam" / kProton;
    // The remembered path comes first. Each Steam root that does not exist is listed as that root.
    // The root that exists expands into its four Proton candidates, followed by its X-Plane 12 and
    // 11 folders in steamapps/common.
    const std::vector<fs::path> expected = {
        dir / "gone.bin",
        docs / "Fichiers Flight Simulator X/logbook.bin",
        docs / "Flight Simulator X Files/logbook.bin",
        wine / "Documents/Fichiers Flight Simulator X/logbook.bin",
        wine / "Documents/Flight Simulator X Files/logbook.bin",
        wine / "My Documents/Fichiers Flight Simulator X/logbook.bin",
        wine / "My Documents/Flight Simulator X Files/logbook.bin",
        dir / ".steam/steam",
        dir / ".var/app/com.valvesoftware.Steam/.local/share/Steam",
        steam / "Documents/Fichiers Flight Simulator X/logbook.bin",
        steam / "Documents/Flight Simulator X Files/logbook.bin",
        steam / "My Documents/Fichiers Flight Simulator X/logbook.bin",
        steam / "My Documents/Flight Simulator X Files/logbook.bin",
        dir / ".local/share/Steam/steamapps/common/X-Plane 12",
        dir / ".local/share/Steam/steamapps/common/X-Plane 11",
    };
    EXPECT_EQ(searched, expected);

    const fs::path found =
        Put(".local/share/Steam" / kProton / "Documents" / "Flight Simulator X Files/logbook.bin");
    searched.clear();
    EXPECT_EQ(FindLogbookWithoutDialog(store, environment, &searched), found);
    // The search stops at the match and lists the match itself. The match is the 11th of the 15
    // places, so the three Proton candidates and two X-Plane folders after it are missing, giving
    // 15 - 4 = 11.
    EXPECT_EQ(searched.size(), expected.size() - 4);
    // A null list pointer is accepted and gives the same result.
    EXPECT_EQ(FindLogbookWithoutDialog(store, environment, nullptr), found);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(Home, SteamLibrariesAreTakenOnceEvenThroughALink) {
    fs::create_directories(dir / ".local/share/Steam/steamapps");
    fs::create_directories(dir / ".steam");
    // ".steam/steam" becomes a link to the native root, so two roots lead to one folder. They must
    // yield one library, not two.
    fs::create_directory_symlink(dir / ".local/share/Steam", dir / ".steam/steam");
    WriteFile(dir / ".local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"" + (dir / ".steam/steam").string() +
                  "\" } \"1\" { \"path\" \"" + (dir / "unmounted").string() + "\" } }");
    // Newer clients keep a copy in config/.
    fs::create_directories(dir / ".local/share/Steam/config");
    WriteFile(dir / ".local/share/Steam/config/libraryfolders.vdf",
              "\"libraryfolders\" { \"1\" { \"path\" \"" + (dir / "unmounted").string() + "\" } }");
    // "unmounted" is named in both VDF files yet appears once. It is kept even though it does not
    // exist.
    EXPECT_EQ(SteamLibraries(environment.steamRoots),
              (std::vector<fs::path>{dir / ".steam/steam", dir / "unmounted"}));

    std::vector<fs::path> searched;
    FindLogbookWithoutDialog(store, environment, &searched);
    // A library that does not exist is still reported among the searched places.
    EXPECT_NE(std::find(searched.begin(), searched.end(), dir / "unmounted"), searched.end());
}

TEST_F(Home, XPlaneInstallationsListedThenInSteamLibraries) {
    // Content that starts this way counts as an X-Plane logbook; the later notes.txt, with other
    // content, does not.
    const std::string logbook = "I\n1100 Version\n99\n";
    const auto xplane = [&](const fs::path& relative) {
        const fs::path file = Put(relative);
        WriteFile(file, logbook);
        return file;
    };
    environment.xplaneInstallLists = dir / ".x-plane";
    fs::create_directories(environment.xplaneInstallLists);
    // A folder that no longer exists is skipped; lines may end in CR LF and
    // the folder in a slash.
    WriteFile(dir / ".x-plane/x-plane_install_12.txt",
              (dir / "gone").string() + "\n" + (dir / "X-Plane 12").string() + "/\r\n\n");
    WriteFile(dir / ".x-plane/x-plane_install_11.txt", (dir / "xp11").string() + "\n");
    fs::create_directories(dir / "X-Plane 12/Output/logbooks");
    // Folders from the install lists come first, 12 before 11, then the X-Plane folders in Steam's
    // common folder. Those are matched regardless of the case of "output", "LOGBOOKS" and the file
    // name.
    const std::vector<fs::path> order = {
        xplane("X-Plane 12/Output/logbooks/X-Plane Pilot.txt"),
        xplane("xp11/Output/logbooks/X-Plane Pilot.txt"),
        xplane(".local/share/Steam/steamapps/common/X-Plane 12/Output/logbooks/X-Plane Pilot.txt"),
        xplane(".local/share/Steam/steamapps/common/X-Plane 11/output/LOGBOOKS/x-plane pilot.txt"),
    };
    for (const fs::path& expected : order) {
        SCOPED_TRACE(expected.string());
        EXPECT_EQ(Locate(), expected);
        fs::remove(expected);
        store.values.clear();
    }
    // Without the pilot's file, the X-Plane logbook of the folder written last;
    // a text that is no logbook does not count.
    const fs::path older = xplane("xp11/Output/logbooks/Older.txt");
    const fs::path newer = xplane("xp11/Output/logbooks/Newer.txt");
    // Newer is made the most recent logbook. notes.txt is made an hour newer still, but its
    // content is not a logbook, so it is passed over.
    fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(1));
    WriteFile(Put("xp11/Output/logbooks/notes.txt"), "flight notes\n");
    fs::last_write_time(dir / "xp11/Output/logbooks/notes.txt",
                        fs::last_write_time(newer) + std::chrono::hours(1));
    EXPECT_EQ(Locate(), newer);

    // The places looked in, for a CLI that finds nothing.
    fs::remove(older);
    fs::remove(newer);
    fs::remove(dir / ".x-plane/x-plane_install_11.txt");
    store.values.clear();
    std::vector<fs::path> searched;
    EXPECT_EQ(FindLogbookWithoutDialog(store, environment, &searched), std::nullopt);
    // The install list files are listed by name even when they are absent, version 11 after its
    // removal and version 10, which never existed, along with the expected pilot file.
    for (const fs::path& place :
         {dir / ".x-plane/x-plane_install_11.txt", dir / ".x-plane/x-plane_install_10.txt",
          dir / "X-Plane 12/Output/logbooks/X-Plane Pilot.txt"})
        EXPECT_NE(std::find(searched.begin(), searched.end(), place), searched.end()) << place;
}

TEST(SteamLibraryFolders, PathsOfEveryFormat) {
    struct Case {
        const char* vdf;
        std::vector<fs::path> folders;
    };
    // The cases show that key matching ignores case ("PATH"), that the old format gives a numbered
    // key a path as its value, and that escapes, comments and bare keys are understood. Input cut
    // short keeps what was parsed so far. An extra closing brace ends the parse. A path outside
    // "libraryfolders" is not taken, an empty path is dropped, and empty or binary input yields
    // nothing.
    const Case cases[] = {
        {R"("libraryfolders" { "contentstatsid" "-123" "0" { "path" "/home/p/.local/share/Steam"
            "label" "" "apps" { "228980" "123" } } "1" { "PATH" "/mnt/games/Steam Library" } })",
         {"/home/p/.local/share/Steam", "/mnt/games/Steam Library"}},
        // The old format numbered the folders beside other settings.
        {"\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
         "\t\"ContentStatsID\"\t\t\"-42\"\n\t\"1\"\t\t\"/media/ssd/SteamLibrary\"\n}\n",
         {"/media/ssd/SteamLibrary"}},
        // Escapes, comments and a bare key; a Windows library as Steam writes it.
        {"// written by Steam\n\"libraryfolders\" { 0 { path \"D:\\\\Games\\\\Steam\" "
         "// note\n \"label\" \"say \\\"hi\\\"\" } }",
         {"D:\\Games\\Steam"}},
        // Malformed or cut short: what was read before the fault.
        {R"("libraryfolders" { "0" { "path" "/a" } "1" { "path" "/b)", {"/a", "/b"}},
        {R"("libraryfolders" { "0" { "path" "/a" } } } "1" { "path" "/b" })", {"/a"}},
        {R"({ "path" "/a" })", {}},
        {R"("path" "/top/level/is/not/a/library")", {}},
        {R"("libraryfolders" { "0" { "path" "" } })", {}},
        {"", {}},
        {"\xff\xfe\x00garbage", {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ParseSteamLibraryFolders(test.vdf), test.folders) << test.vdf;
    }
}

TEST(PathLookup, NamesMatchWithoutRegardToAsciiCase) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase("Flight Simulator X Files", "FLIGHT simulator x FILES"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("logbook.bin", "logbook.bin "));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("logbook.bin", "logbook_bin"));
    // Only ASCII letters fold, so two punctuation marks whose codes differ by the case bit do not
    // match.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{")); // 0x5b and 0x7b differ by the case bit

    TempDir dir;
    fs::create_directories(dir / "A" / "b");
    WriteFile(dir / "A" / "b" / "C.txt", "x");
    // Each component is matched without regard to case, one level at a time, and the last must be
    // a regular file.
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), {"a", "B", "c.TXT"}), dir / "A" / "b" / "C.txt");
    EXPECT_EQ(FindFileIgnoringCase(dir.Path(), {"a", "B"}), std::nullopt); // a folder
    EXPECT_EQ(FindFileIgnoringCase(dir / "missing", {"C.txt"}), std::nullopt);
    // An empty base folder finds nothing, just as a missing one does.
    EXPECT_EQ(FindFileIgnoringCase(fs::path(), {"C.txt"}), std::nullopt);
}
