// The per-user settings as QSettings keeps them: real files in a temporary folder.
#include "settings/qt/qtsettingsstore.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
namespace fs = std::filesystem;

namespace {

std::string Read(SettingsStore& store, std::string_view name, std::string_view defaultValue = {}) {
    return store.GetProfileString(kMainSection, name, defaultValue);
}

// Points the per-user configuration folder into a folder of the test's own.
class NativeSettings : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.Path().string()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }
    TempDir dir;
    QByteArray saved;
};

} // namespace

TEST(SettingsStore, ValuesReadBackAsWrittenAndAbsentOnesAsTheirDefault) {
    TempDir dir;
    QtSettingsStore store(dir / "quillmere.conf");
    EXPECT_EQ(Read(store, kLogbookKey), "");
    EXPECT_EQ(Read(store, kExportPathKey, "C:\\"), "C:\\");
    EXPECT_FALSE(fs::exists(dir / "quillmere.conf")); // reading creates nothing

    // Texts that an INI file would otherwise turn into lists, comments, escapes,
    // other sections or other keys.
    for (const std::string value : {
             "/home/pilot/Documents/Flight Simulator X Files/logbook.bin",
             "C:\\Users\\Pilot\\Documents\\Fichiers Flight Simulator X\\logbook.bin",
             "/vols/a,b;c/logbook.bin",
             "/vols/\"quoted\" = [MAIN] #not a comment/logbook.bin",
             " leading and trailing spaces ",
             "/vols/Zürich–Genève ✈/logbook.bin",
             "@Variant(not a variant)",
             "",
         }) {
        store.WriteProfileString(kMainSection, kLogbookKey, value);
        EXPECT_EQ(Read(store, kLogbookKey, "default"), value);
        EXPECT_EQ(Read(*std::make_unique<QtSettingsStore>(dir / "quillmere.conf"), kLogbookKey),
                  value);
    }
    store.WriteProfileString(kMainSection, "CSVPLANES", "/exports/planes.csv");
    EXPECT_EQ(Read(store, "CSVPLANES"), "/exports/planes.csv");
    EXPECT_EQ(Read(store, "CSVAIRPORTS"), "");
    EXPECT_EQ(store.GetProfileString("OTHER", "CSVPLANES"), "");
    EXPECT_NE(ReadFile(dir / "quillmere.conf").find("[MAIN]"), std::string::npos);
}

TEST(SettingsStore, WritesReachTheFileAtOnceAndOtherWritersAreSeen) {
    TempDir dir;
    const fs::path file = dir / "Kelvane" / "quillmere.conf"; // folder made on first write
    QtSettingsStore first(file);
    QtSettingsStore second(file);
    EXPECT_EQ(Read(second, kExportPathKey), "");

    first.WriteProfileString(kMainSection, kExportPathKey, "/exports/first");
    EXPECT_NE(ReadFile(file).find("EXPORTPATH=/exports/first"), std::string::npos);
    EXPECT_EQ(Read(second, kExportPathKey), "/exports/first");

    // Another process rewriting the file between two reads of this one.
    WriteFile(file, "[MAIN]\nEXPORTPATH=/exports/written by another program\n");
    EXPECT_EQ(Read(first, kExportPathKey), "/exports/written by another program");
    second.WriteProfileString(kMainSection, kLogbookKey, "/l.bin");
    EXPECT_EQ(Read(first, kExportPathKey), "/exports/written by another program");
    EXPECT_EQ(Read(first, kLogbookKey), "/l.bin");
}

TEST_F(NativeSettings, KeyedByKelvaneAndTheApplicationName) {
    QtSettingsStore window(kSettingsOrganization, kWindowApplicationName);
    window.WriteProfileString(kMainSection, kLogbookKey, "/fsx/logbook.bin");
    EXPECT_EQ(ReadFile(dir / "Kelvane" / "quillmere.conf"), "[MAIN]\nLOGBOOK=/fsx/logbook.bin\n");

    // The default name is the executable's base name, so a renamed copy keeps
    // settings of its own.
    QtSettingsStore own;
    const std::string executable =
        fs::path(QCoreApplication::applicationFilePath().toStdString()).stem().string();
    EXPECT_EQ(Read(own, kLogbookKey), "");
    own.WriteProfileString(kMainSection, kLogbookKey, "/copy/logbook.bin");
    EXPECT_EQ(ReadFile(dir / "Kelvane" / (executable + ".conf")),
              "[MAIN]\nLOGBOOK=/copy/logbook.bin\n");
    EXPECT_EQ(Read(window, kLogbookKey), "/fsx/logbook.bin");
}

// A store that cannot be read or written reads as empty and ignores writes,
// without a message and without a value that only lives in memory. Tests run as
// root, whom file modes do not stop, so the failures are made by what stands in
// the way: a folder where the file belongs, a file where its folder belongs.
TEST(SettingsStore, AStoreThatCannotBeOpenedReadsDefaultsAndIgnoresWrites) {
    struct Case {
        const char* what;
        std::function<fs::path(const TempDir&)> make;
    };
    const Case cases[] = {
        {"a folder in place of the file",
         [](const TempDir& dir) {
             fs::create_directories(dir / "quillmere.conf" / "MAIN");
             return dir / "quillmere.conf";
         }},
        {"a file in place of its folder",
         [](const TempDir& dir) {
             WriteFile(dir / "Kelvane", "[MAIN]\nLOGBOOK=/not/this/one\n");
             return dir / "Kelvane" / "quillmere.conf";
         }},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.what);
        TempDir dir;
        const fs::path file = failure.make(dir);
        QtSettingsStore store(file);
        EXPECT_EQ(Read(store, kLogbookKey), "");
        EXPECT_EQ(Read(store, kExportPathKey, "fallback"), "fallback");
        store.WriteProfileString(kMainSection, kLogbookKey, "/fsx/logbook.bin");
        EXPECT_EQ(Read(store, kLogbookKey), "");
        EXPECT_EQ(Read(*std::make_unique<QtSettingsStore>(file), kLogbookKey), "");
        EXPECT_FALSE(fs::is_regular_file(file));
    }
}

// Whatever stands in place of the file, reading never blocks or reads without
// bound: a FIFO (no writer ever opens it), a device, a file far larger than any
// settings read as no settings, and a write leaves them as they are.
TEST(SettingsStore, WhatIsNotASettingsFileReadsAsNoneAndIsNotWritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        {"a file of many megabytes",
         [](const fs::path& file) {
             WriteFile(file, "[MAIN]\nLOGBOOK=/fsx/logbook.bin\n" + std::string(3 << 20, '#'));
         }},
    };
    for (const Case& standIn : cases) {
        SCOPED_TRACE(standIn.what);
        TempDir dir;
        const fs::path file = dir / "quillmere.conf";
        standIn.make(file);
        const fs::file_type before = fs::symlink_status(file).type();
        QtSettingsStore store(file);
        EXPECT_EQ(Read(store, kLogbookKey, "default"), "default");
        store.WriteProfileString(kMainSection, kLogbookKey, "/other/logbook.bin");
        EXPECT_EQ(Read(store, kLogbookKey), "");
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        EXPECT_FALSE(fs::exists(dir / "quillmere.conf.lock"));
    }
}

TEST(SettingsStore, GarbageReadsAsEmptyAndTheNextWriteReplacesIt) {
    TempDir dir;
    const fs::path file = dir / "quillmere.conf";
    constexpr char kGarbage[] = "\x00\xff\xfe\x01[[=]\n\x80\x81=\x9f\nLOGBOOK\n[MAIN\n=\n\x7f";
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    WriteFile(file, garbage);
    QtSettingsStore store(file);
    EXPECT_EQ(Read(store, kLogbookKey), "");
    EXPECT_EQ(Read(store, kExportPathKey, "fallback"), "fallback");
    EXPECT_EQ(ReadFile(file), garbage); // reading leaves it as it is

    store.WriteProfileString(kMainSection, kLogbookKey, "/fsx/logbook.bin");
    EXPECT_EQ(Read(*std::make_unique<QtSettingsStore>(file), kLogbookKey), "/fsx/logbook.bin");

    // A value edited by hand into something other than text reads as absent.
    WriteFile(file, "[MAIN]\nLOGBOOK=a, b\nEXPORTPATH=@ByteArray(x)\n");
    EXPECT_EQ(Read(store, kLogbookKey, "default"), "default");
    EXPECT_EQ(Read(store, kExportPathKey, "default"), "default");
}

TEST(SettingsStore, AnUnreadableFileReadsAsEmpty) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode; the folder-in-place case "
                        "covers a store that cannot be read";
    TempDir dir;
    const fs::path file = dir / "quillmere.conf";
    WriteFile(file, "[MAIN]\nLOGBOOK=/fsx/logbook.bin\n");
    fs::permissions(file, fs::perms::none);
    QtSettingsStore store(file);
    EXPECT_EQ(Read(store, kLogbookKey), "");
    EXPECT_EQ(Read(store, kExportPathKey, "fallback"), "fallback");
    fs::permissions(file, fs::perms::owner_all);
}
