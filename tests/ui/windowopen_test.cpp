// Open Logbook through the window's own menu, with a second logbook: what
// the window shows, copies and exports is the second logbook's alone, as
// quillmere-cli gives it. And the messages of the export commands, through
// the window's export platform.
#include "clirun.h"
#include "ui/exportmenu.h"
#include "ui/listview.h"
#include "ui/messagebox.h"
#include "ui/texttablemodel.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

namespace {

// Builds a logbook of the given number of flights from the given seed, with records other than
// flights mixed in, for tests to save or put in place.
LogbookWriter Generated(std::size_t flights, std::uint32_t seed) {
    LogbookWriter writer;
    GenerateLogbook(writer, {.flights = flights, .seed = seed, .otherRecords = true});
    return writer;
}

// The export menu's choice, the save dialog's and the folder chooser's
// answers from a script; the real clipboard; each message recorded.
class Scripted : public QtExportPlatform {
public:
    using QtExportPlatform::QtExportPlatform;
    // Until a test sets a choice, every export menu reports that it was dismissed.
    int choice = kMenuDismissed;
    std::string file, folder;
    std::vector<UserMessage> messages;

    // Ignores the entries offered and answers the scripted choice, so a right-click runs whatever
    // command the test picked last.
    int TrackExportMenu(std::span<const WindowMenuEntry>) override { return choice; }
    // Always returns a filled optional, so the save dialog is never cancelled and the export goes
    // to whatever path the test set.
    std::optional<std::string> AskSaveFile(const std::string&, const std::string&) override {
        return file;
    }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return folder; }
    // Records each message instead of showing a box, so tests can compare the messages and their
    // order afterwards.
    void ShowMessage(const UserMessage& message) override { messages.push_back(message); }
};

// Sends a mouse context-menu event at (10, 5) in the widget's coordinates. sendEvent delivers it
// synchronously, so the chosen export has finished when this returns and tests may check its
// result at once.
void RightClick(QWidget* widget) {
    const QPoint at(10, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Matches the full action text, mnemonic ampersand and tab-separated shortcut included. Returns
// nullptr when no action has that text.
QAction* Action(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// What quillmere-cli writes of one table of a logbook.
std::string CliCsv(ListKind kind, const std::filesystem::path& logbook) {
    // The table is named by the file name proposed for the list's export, the same name the window
    // would suggest.
    const CliRun run =
        Cli({"--csv", "--table", ProposedFileName(ExportName(kind)), logbook.string()});
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function with a value.
    // A failed run still returns its output for the comparison that follows.
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

} // namespace

TEST(WindowOpen, AnotherLogbookReplacesEveryListTheClipboardAndEveryExport) {
    WindowSources sources;
    sources.PutLogbook(Generated(40, 1));
    const auto second = sources.Documents() / "second.bin";
    Generated(25, 7).Save(second);
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    // 41 rows are the 40 generated flights plus the totals row.
    ASSERT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 41);

    // The fixture's open dialog will answer with the second logbook, so triggering the menu entry
    // opens it without a real dialog.
    sources.askAnswer = second;
    std::unique_ptr<QMenu> menu(window.CreateWindowMenu(nullptr));
    Action(*menu, "&Open Logbook...\tCtrl+O")->trigger();
    EXPECT_EQ(window.Shown().path, second);

    // The window takes ownership of the platform. The reference stays usable only as long as the
    // window keeps it, which it does for the rest of the test.
    auto owned = std::make_unique<Scripted>(&window);
    Scripted& platform = *owned;
    window.SetExportPlatform(std::move(owned));
    const TempDir out;
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        SCOPED_TRACE(ExportName(kind));
        // The command-line tool's CSV of this list of the second logbook is the reference for the
        // view, the clipboard and the file alike.
        const std::string expected = CliCsv(kind, second);
        // What the list shows, row by row.
        std::string shown;
        std::vector<QString> rows = ShownRows(*window.ListView(kind));
        if (kind == ListKind::Logbook) {
            // The logbook list ends in a totals row that its export leaves out, so it is checked
            // and then dropped before comparing.
            ASSERT_EQ(rows.back().left(6), "TOTALS");
            rows.pop_back(); // never exported
        }
        for (const QString& row : rows)
            shown += QString(row).replace('|', ',').toStdString() + "\r\n";
        // The CSV is in Windows-1252 and starts with a header line the view does not show as a
        // row. Skipping past the first CRLF and decoding leaves only the data to compare.
        EXPECT_EQ(DecodeWindows1252(expected.substr(expected.find("\r\n") + 2)),
                  QString::fromStdString(shown));

        platform.choice = kCopyToClipboard;
        RightClick(window.ListView(kind)->viewport());
        // The clipboard gets the whole CSV, header included, as decoded text.
        EXPECT_EQ(QApplication::clipboard()->text(), DecodeWindows1252(expected));

        platform.choice = kExportListComma;
        platform.file = (out / (std::string(ExportName(kind)) + ".csv")).string();
        RightClick(window.ListView(kind)->viewport());
        // The written file must equal the tool's output byte for byte, encoding included.
        EXPECT_EQ(ReadFile(platform.file), expected);
    }
    // Export of all lists into one folder. The folder is created first, as a folder chooser only
    // returns an existing folder.
    platform.choice = kExportAllComma;
    platform.folder = (out / "all").string();
    std::filesystem::create_directory(out / "all");
    RightClick(window.ListView(ListKind::Airports)->viewport());
    const TempDir cli;
    ASSERT_EQ(Cli({"--csv", "--output", cli.Path().string(), second.string()}).status, 0);
    // Each of the four files must match what the tool writes with --output for the same logbook.
    for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
        EXPECT_EQ(ReadFile(out / "all" / name), ReadFile(cli / name)) << name;
    // Nothing in the loop or the export of all lists may have produced a message.
    EXPECT_TRUE(platform.messages.empty());

    // A logbook gone in its turn, read again: empty lists, the notice, and
    // an export of all lists that writes nothing and says so.
    std::filesystem::remove(second);
    // The file is gone, so the reload fails: Shown().read turns false and every list empties.
    window.ReloadLogbook();
    EXPECT_FALSE(window.Shown().read);
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports})
        EXPECT_EQ(window.ListView(kind)->model()->rowCount(), 0) << ExportName(kind);
    // The choice is still export of all lists. With no logbook read, it writes nothing and gives
    // exactly one message.
    RightClick(window.ListView(ListKind::Planes)->viewport());
    EXPECT_EQ(platform.messages, std::vector<UserMessage>({NoLogbookShown()}));
}

TEST(WindowMessages, ExportsIntoPlacesThatCannotBeWrittenSayWhereAndWhy) {
    WindowSources sources;
    sources.PutLogbook(Generated(5, 3));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    auto owned = std::make_unique<Scripted>(&window);
    Scripted& platform = *owned;
    window.SetExportPlatform(std::move(owned));
    const TempDir out;
    // A folder where the export of planes would write its file, so both the single export and the
    // export of all lists fail there.
    std::filesystem::create_directory(out / "planes.csv"); // a folder: never replaced

    platform.choice = kExportListComma;
    // The parent folder does not exist, which gives the first message.
    platform.file = (out / "nowhere" / "stats.csv").string();
    RightClick(window.ListView(ListKind::Statistics)->viewport());
    platform.file = (out / "planes.csv").string();
    RightClick(window.ListView(ListKind::Planes)->viewport());
    platform.choice = kExportAllSemicolon;
    platform.folder = out.Path().string();
    // Export of all lists with semicolons into out. It yields one message, naming planes.csv.
    RightClick(window.ListView(ListKind::Logbook)->viewport());

    ASSERT_EQ(platform.messages.size(), 3u);
    EXPECT_EQ(platform.messages[0],
              CouldNotWrite(Failure{out / "nowhere" / "stats.csv", "No such file or directory"}));
    EXPECT_EQ(platform.messages[1], CouldNotWrite(Failure{out / "planes.csv", "Is a directory"}));
    EXPECT_EQ(platform.messages[2], CouldNotWrite(Failure{out / "planes.csv", "Is a directory"}));
    // The wait cursor must be gone even after failed writes.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WindowMessages, TheBoxIsTitledQuillmereWithItsIconAndOneOkButton) {
    QWidget owner;
    struct Case {
        UserMessage message;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {CouldNotWrite(Failure{"/x/<b>a</b>.csv", "Permission denied"}), QMessageBox::Warning},
        {ListIsEmpty(), QMessageBox::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.text);
        const std::unique_ptr<QMessageBox> box = MakeMessageBox(&owner, c.message);
        EXPECT_EQ(box->windowTitle(), "Quillmere");
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->text().toStdString(), c.message.text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText); // a path is never markup
        EXPECT_EQ(box->parentWidget(), &owner);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons()[0]), QMessageBox::Ok);
    }
    // The message text is "Could not write", the path, a colon, a newline and the reason.
    EXPECT_EQ(cases[0].message.text, "Could not write /x/<b>a</b>.csv:\nPermission denied");
}

namespace {

// Drags these URLs onto the window and drops them there, as a file manager
// does; whether the window took the drag.
bool DropOn(QWidget& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    // A point inside the window, a third across and halfway down, so the events land on it.
    const QPoint at(window.width() / 3, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // A refused drag enter means no drop is sent at all, as with a file manager.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

QString Notice(const CQuillmereDlg& window) {
    // Assumes the logbook list is a TableListView. Notice is the text it shows when no logbook
    // could be read.
    return static_cast<const TableListView*>(window.ListView(ListKind::Logbook))->Notice();
}

// Runs in `folder` for as long as it lives.
class InFolder {
public:
    // Saves the current folder before switching, and the destructor switches back. Copying is
    // deleted so the restore happens only once.
    explicit InFolder(const std::filesystem::path& folder)
        : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_saved); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path m_saved;
};

} // namespace

TEST(WindowOpen, ALogbookNamedOnTheCommandLineOpensAndIsRememberedOnceRead) {
    WindowSources sources;
    sources.PutLogbook(Generated(10, 1));
    const TempDir elsewhere;
    const auto second = elsewhere / "second.bin";
    Generated(25, 7).Save(second);

    // A relative name, from the folder the program was started in: no search,
    // no dialog, and its full path remembered.
    {
        const InFolder in(elsewhere.Path());
        CQuillmereDlg::LogbookSources given = sources.Sources();
        // A bare file name, resolved against the current folder set just above.
        given.given = "second.bin";
        CQuillmereDlg window(given);
        ShowAndWait(window);
        EXPECT_EQ(window.Shown().path, second);
        EXPECT_TRUE(window.Shown().read);
        // 26 rows are 25 flights plus the totals row.
        EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 26);
    }
    // No folder was asked for.
    EXPECT_TRUE(sources.askedFrom.empty());
    // The settings hold the resolved full path, not the name as given.
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kLogbookKey), second.string());

    // One that cannot be read: the notice says why, "LOGBOOK" stays.
    for (const auto& unreadable : {elsewhere / "missing.bin", elsewhere.Path()}) {
        SCOPED_TRACE(unreadable.string());
        CQuillmereDlg::LogbookSources given = sources.Sources();
        given.given = unreadable;
        CQuillmereDlg window(given);
        ShowAndWait(window);
        EXPECT_FALSE(window.Shown().read);
        EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 0);
        const QString notice = Notice(window);
        EXPECT_TRUE(
            notice.startsWith("Cannot read " + QString::fromStdString(unreadable.string()) + ": "))
            << notice.toStdString();
        EXPECT_TRUE(notice.endsWith('.')) << notice.toStdString();
        // A failed read leaves the remembered path as the previous block stored it.
        EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kLogbookKey), second.string());
    }
}

TEST(WindowOpen, AFileDroppedOnTheWindowOpensAndIsRememberedOnceRead) {
    WindowSources sources;
    const auto found = sources.PutLogbook(Generated(10, 1));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    const TempDir elsewhere;
    const auto dropped = elsewhere / "dropped logbook.bin";
    Generated(30, 9).Save(dropped);

    // Only local files are taken.
    EXPECT_FALSE(DropOn(window, {QUrl("https://example.com/logbook.bin")}));
    // The refused drop leaves the logbook first found in place.
    EXPECT_EQ(window.Shown().path, found);

    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile(QString::fromStdString(dropped.string())),
                                QUrl::fromLocalFile("/elsewhere/other.bin")}));
    // Of two local files, the first is opened. 31 rows are 30 flights plus totals.
    EXPECT_EQ(window.Shown().path, dropped);
    EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 31);
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kLogbookKey), dropped.string());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const auto gone = elsewhere / "gone.bin";
    // A missing file is still taken as a drop, but it shows an empty list with a notice, and the
    // remembered path stays the last one read.
    EXPECT_TRUE(DropOn(window, {QUrl::fromLocalFile(QString::fromStdString(gone.string()))}));
    EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 0);
    EXPECT_TRUE(Notice(window).startsWith("Cannot read " + QString::fromStdString(gone.string())));
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kLogbookKey), dropped.string());
}

// X-Plane's logbook, found through the list of its installations: the names
// show and copy as the characters they are, and the plain export writes
// Windows-1252 as quillmere-cli does.
TEST(WindowOpen, AnXPlaneLogbookFoundThroughItsInstallationList) {
    WindowSources sources;
    const auto installation = sources.Documents().parent_path() / "X-Plane 12";
    const auto logbook = installation / "Output" / "logbooks" / "X-Plane Pilot.txt";
    std::filesystem::create_directories(logbook.parent_path());
    std::filesystem::create_directories(sources.XPlaneLists());
    // The installation list names the installation folder, one path per line. The logbook is then
    // found under its Output/logbooks folder.
    WriteFile(sources.XPlaneLists() / "x-plane_install_12.txt", installation.string() + "\n");
    // X-Plane text logbook: an "I" line, a version line, flight lines starting with 2, and a
    // closing 99. Date 230101 shows as 01/01/2023 and 1.5 as 1.50.
    WriteFile(logbook, "I\r\n1100 Version\r\n"
                       "2 230101 RJTT RJAA 1 1.5 0.5 0.0 1.5 JA01  "
                       "\xE3\x83\x9C\xE3\x83\xBC\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB0\r\n"
                       "2 230102 RJAA RJAA 2 0.7 0.0 0.1 0.0 JA02  Caf\xC3\xA9 Racer\r\n99\r\n");
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    EXPECT_EQ(window.Shown().path, logbook);
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK"), logbook.string());
    EXPECT_TRUE(sources.askedFrom.empty());
    const QTableView& flights = *window.ListView(ListKind::Logbook);
    // Two flights and the totals row.
    ASSERT_EQ(flights.model()->rowCount(), 3);
    EXPECT_EQ(
        ShownRows(flights)[0],
        QString::fromUtf8("01/01/2023||ボーイング|JA01|RJTT|RJAA|1.50|1.00|0.50|0.00|||RJAA/1|1|"
                          "Cross-country 1.5"));
    // Row 2 is the totals row. Its column 10 stays empty.
    EXPECT_EQ(Shown(flights, 2, 10), ""); // Multi: X-Plane does not record it

    auto owned = std::make_unique<Scripted>(&window);
    Scripted& platform = *owned;
    window.SetExportPlatform(std::move(owned));
    platform.choice = kCopyToClipboard;
    RightClick(window.ListView(ListKind::Planes)->viewport());
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("Plane,Hours\r\nCafé Racer,0.7\r\nボーイング,1.5\r\n"));
    const TempDir out;
    platform.choice = kExportListComma;
    platform.file = (out / "planes.csv").string();
    RightClick(window.ListView(ListKind::Planes)->viewport());
    // The file is in Windows-1252: é is one byte, and each character with no Windows-1252 form
    // becomes one '?'.
    EXPECT_EQ(ReadFile(platform.file), "Plane,Hours\r\nCaf\xE9 Racer,0.7\r\n?????,1.5\r\n");
    EXPECT_EQ(ReadFile(platform.file), CliCsv(ListKind::Planes, logbook));
}
