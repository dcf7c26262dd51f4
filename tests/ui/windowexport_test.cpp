// The export menu as the window shows it: the real popup, and the commands
// acting on the lists the window shows, in the order shown.
#include "export/delimitedwriter.h"
#include "ui/exportmenu.h"
#include "ui/workbookmenu.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace quill;
using namespace quill::testing;

namespace {

// Sends a mouse-kind context-menu event straight to the widget, with the global position mapped
// from the local point. Because sendEvent is synchronous, any menu the handler opens runs its own
// loop before this returns. A popup must therefore be answered by a timer queued beforehand.
void RightClick(QWidget* widget, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Three distinct titles with hours 9.5, 10.0 and 0.5. Sorting by hours therefore gives an order
// that differs from the order written. Descending puts the 10.0 row first, which the sort test
// checks.
LogbookWriter ThreePlanes() {
    LogbookWriter writer;
    const std::pair<const char*, float> flights[] = {
        {"Mooney Bravo", 9.5f}, {"Boeing 737-800", 10.0f}, {"Piper J-3 Cub", 0.5f}};
    for (const auto& [title, hours] : flights)
        writer.Flight({.title = title, .totalHours = hours});
    return writer;
}

// Answers the save dialog with a fixed path.
class SaveTo : public QtExportPlatform {
public:
    // Skips both popups. The menu choice is returned without showing anything, and every save
    // question gets the stored path, so the export runs to disk unattended. All other calls go to
    // the real platform built on owner.
    SaveTo(QWidget* owner, int choice, std::string path)
        : QtExportPlatform(owner), m_choice(choice), m_path(std::move(path)) {}
    int TrackExportMenu(std::span<const WindowMenuEntry>) override { return m_choice; }
    std::optional<std::string> AskSaveFile(const std::string&, const std::string&) override {
        return m_path;
    }

private:
    // What TrackExportMenu reports as the user's pick; tests pass export command constants such as
    // kExportListSemicolon.
    int m_choice;
    std::string m_path;
};

} // namespace

// The real popup opened on the planes list is read and driven with keys from a timer. The
// clipboard is then compared with the delimited writer's comma output for the same list.
TEST(WindowExport, RightClickOpensTheListMenuAndCopiesWithTheKeyboard) {
    WindowSources sources;
    sources.PutLogbook(ThreePlanes());
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    // Seeding other text first means a match at the end can only come from the copy command.
    QApplication::clipboard()->setText("before");

    QStringList entries;
    bool allEnabled = true;
    // The menu blocks until it closes: answer it from the event loop once it is up.
    std::function<void()> answer = [&] {
        // On the first tick the popup may not be up yet. The lambda then reposts itself every 10
        // ms through the std::function it is stored in, which is why it is a named std::function
        // and not an auto lambda.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, answer);
            return;
        }
        // Separators become "-" so the expected list shows the grouping; allEnabled folds in every
        // action, separators included.
        for (QAction* action : menu->actions()) {
            entries << (action->isSeparator() ? "-" : action->text());
            allEnabled = allEnabled && action->isEnabled();
        }
        // Down to the last export entry, "Copy to clipboard", and choose it.
        for (int i = 0; i < 10 && !(menu->activeAction() &&
                                    menu->activeAction()->text() == "Copy to clipboard");
             ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        // Return triggers whichever action Down reached. The loop stops after ten presses, so a
        // missing entry cannot hang the test; the clipboard comparison then fails instead.
        QTest::keyClick(menu, Qt::Key_Return);
    };
    // Queued before the right-click, because RightClick returns only once the menu has closed;
    // this zero-delay timer first fires inside the menu's own loop.
    QTimer::singleShot(0, answer);
    RightClick(window.ListView(ListKind::Planes)->viewport(), QPoint(10, 5));
    EXPECT_EQ(
        entries,
        QStringList({"Export list to CSV file...", "Export list to CSV file using ';'...", "-",
                     "Export All to CSV file...", "Export All to CSV file using ';'...", "-",
                     "Copy to clipboard", "-", "&Open Logbook...\tCtrl+O",
                     "Flight &Report...\tCtrl+P", "Export &Workbook...", "&About Quillmere..."}));
    EXPECT_TRUE(allEnabled);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the wait cursor has ended
    std::string expected;
    // The expected text comes from the window's own planes list with ',' as separator. This ties
    // the clipboard to the same writer the file exports use.
    EXPECT_TRUE(
        WriteDelimitedList(window.Lists().planes, nullptr, LastRow::Written, &expected, ','));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

// Two clicks on the Hours header leave the list descending. The semicolon export through SaveTo
// must then write rows in the view's order, not in the order the flights were written.
TEST(WindowExport, AnExportAfterAHeaderSortWritesTheRowsInTheShownOrder) {
    WindowSources sources;
    sources.PutLogbook(ThreePlanes());
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    QTableView& planes = *window.ListView(ListKind::Planes);
    ClickHeaderSection(planes, 1); // Hours, ascending
    ClickHeaderSection(planes, 1); // descending

    const auto target = sources.Documents() / "planes.csv";
    // Swapped in after the window is shown, so the right-click runs the semicolon list export
    // straight to target with no popup.
    window.SetExportPlatform(
        std::make_unique<SaveTo>(&window, kExportListSemicolon, target.string()));
    RightClick(planes.viewport(), QPoint(10, 5));

    std::string shown;
    // The expected body is rebuilt from the view. ShownRows joins cells with '|', which becomes
    // ';' with CRLF line ends. For example, "Boeing 737-800|10.0" becomes "Boeing
    // 737-800;10.0\r\n".
    for (const QString& row : ShownRows(planes))
        shown += QString(row).replace('|', ';').toStdString() + "\r\n";
    // The file starts with the column header line, then the rows exactly as displayed.
    EXPECT_EQ(ReadFile(target), "Plane;Hours\r\n" + shown);
    // The first 20 characters must be the 10.0-hour row plus its '\r'. This guards against an
    // empty or unsorted shown string passing the previous check trivially.
    EXPECT_EQ(shown.substr(0, 20), "Boeing 737-800;10.0\r");
    // The path used for the planes export is stored under the CSVPLANES key of the main section.
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, "CSVPLANES"), target.string());
}

namespace {

// Runs check on the modal dialog once it is up, then closes it with done().
void AnswerModalDialog(std::function<void(QFileDialog&)> check) {
    // Polls every 10 ms, because the dialog opens inside a blocking call made after this returns.
    // Once a QFileDialog is the active modal widget, the timer stops and is deleted later, since
    // it is still inside its own timeout. check, held by copy, then runs and must close the dialog
    // itself, or the blocking call never returns.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // No modal widget yet, or one that is not a file dialog: keep polling.
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        check(*dialog);
    });
    poll->start();
}

} // namespace

// BrowseForFolder's dialog is checked for title, owner, starting folder, directory-only mode and a
// hidden new-folder button, then for its accepted and cancelled results.
TEST(WindowExport, FolderChooserIsTitledOwnedAndStartsAtTheRememberedFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir / "start" / "inner");
    QWidget owner;
    QtExportPlatform platform(&owner);
    QString title, startedIn;
    bool newFolderVisible = true, directoriesOnly = false;
    QWidget* parent = nullptr;
    AnswerModalDialog([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        parent = dialog.parentWidget();
        startedIn = dialog.directory().absolutePath();
        directoriesOnly = dialog.fileMode() == QFileDialog::Directory;
        auto* button = dialog.findChild<QWidget*>("newFolderButton");
        // A missing button counts as not visible, the same as a hidden one.
        newFolderVisible = button && button->isVisibleTo(&dialog);
        // The full path of the inner folder is typed, so an accept must return that folder and not
        // the starting one.
        if (QLineEdit* name = FileNameBox(dialog))
            name->setText(QString::fromStdString((dir / "start" / "inner").string()));
        static_cast<QDialog&>(dialog).accept(); // as the Choose button does
    });
    // Returns only after the queued check has accepted the dialog, so the captured values are
    // filled by then.
    const auto chosen = platform.BrowseForFolder((dir / "start").string());
    EXPECT_EQ(title, "Select export folder");
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(startedIn.toStdString(), (dir / "start").string());
    EXPECT_TRUE(directoriesOnly);
    EXPECT_FALSE(newFolderVisible);
    EXPECT_EQ(chosen, (dir / "start" / "inner").string());

    // A new poll is armed because the first timer deleted itself; on reject the result is nullopt.
    AnswerModalDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(platform.BrowseForFolder((dir / "start").string()), std::nullopt);
}

// AskSaveFile is given a list name and the previous export's path. The dialog must start in that
// path's folder and propose the bare name, with csv as the default suffix, two filters and
// overwrite confirmation on.
TEST(WindowExport, SaveDialogProposesTheListsNameInTheFolderOfTheLastExport) {
    TempDir dir;
    QWidget owner;
    QtExportPlatform platform(&owner);
    QString suffix, startedIn, proposed;
    QStringList filters;
    bool confirmsOverwrite = false;
    AnswerModalDialog([&](QFileDialog& dialog) {
        suffix = dialog.defaultSuffix();
        filters = dialog.nameFilters();
        startedIn = dialog.directory().absolutePath();
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            proposed = name->text();
        // Overwrite is confirmed unless DontConfirmOverwrite is set.
        confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        dialog.reject();
    });
    // The dialog's settings are read during this call, before the reject, so the checks below see
    // them.
    EXPECT_EQ(platform.AskSaveFile("airports", (dir / "older.csv").string()), std::nullopt);
    EXPECT_EQ(suffix, "csv");
    EXPECT_EQ(filters, QStringList({"CSV file (*.csv)", "Text File (*.txt)"}));
    EXPECT_EQ(startedIn.toStdString(), dir.Path().string());
    EXPECT_EQ(proposed, "airports");
    EXPECT_TRUE(confirmsOverwrite);
}

// With a wait cursor set, each dialog must show without the override cursor and restore it
// afterwards. Choosing the text type must save a .txt file.
TEST(WindowExport, DialogsLiftTheWaitCursorAndTheTextTypeSavesATextFile) {
    TempDir dir;
    QWidget owner;
    QtExportPlatform platform(&owner);
    platform.BeginWaitCursor(); // as the export commands do around a command
    std::vector<bool> waitWhileAsked;
    // Makes a dialog answer for a given filter. filter is captured by value so the pointer
    // survives typeName's return; the vector and dir are captured by reference and live for the
    // whole test.
    const auto typeName = [&](const char* filter) {
        return [&waitWhileAsked, &dir, filter](QFileDialog& dialog) {
            // One entry per dialog shown, three in all by the end.
            waitWhileAsked.push_back(QApplication::overrideCursor() != nullptr);
            if (filter) { // chosen in the file-type box, as a user does
                auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
                types->setCurrentIndex(types->findText(QString::fromLatin1(filter)));
                // setCurrentIndex does not emit activated, which Qt emits only for user choices.
                // It is emitted here as a user's pick would be, so the dialog takes the new type.
                emit types->activated(types->currentIndex());
            }
            // The name has no extension. The dialog adds one from the chosen type: "flights"
            // becomes flights.txt with the text filter and flights.csv with the default.
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText("flights");
            dialog.setDirectory(QString::fromStdString(dir.Path().string()));
            static_cast<QDialog&>(dialog).accept();
        };
    };
    AnswerModalDialog(typeName("Text File (*.txt)"));
    // An empty previous path gives no starting folder, so the file lands wherever setDirectory put
    // the dialog.
    EXPECT_EQ(platform.AskSaveFile("logbook", ""), (dir / "flights.txt").string());
    AnswerModalDialog(typeName(nullptr));
    EXPECT_EQ(platform.AskSaveFile("logbook", ""), (dir / "flights.csv").string());
    // After both dialogs the wait cursor set earlier is back, covering the export that follows the
    // question.
    EXPECT_NE(QApplication::overrideCursor(), nullptr); // back for the export itself

    AnswerModalDialog([&](QFileDialog& dialog) {
        waitWhileAsked.push_back(QApplication::overrideCursor() != nullptr);
        dialog.reject();
    });
    // The folder chooser lifts and restores the cursor in the same way; cancelled, it returns
    // nullopt.
    EXPECT_EQ(platform.BrowseForFolder(dir.Path().string()), std::nullopt);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    platform.EndWaitCursor();
    // All three false: no dialog was shown under the override cursor.
    EXPECT_EQ(waitWhileAsked, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// Chooses an export of all lists into a fixed folder.
class ExportAllTo : public QtExportPlatform {
public:
    // Picks Export All with commas and answers the folder question with a fixed folder, so
    // export-all writes without any popup.
    ExportAllTo(QWidget* owner, std::string folder)
        : QtExportPlatform(owner), m_folder(std::move(folder)) {}
    int TrackExportMenu(std::span<const WindowMenuEntry>) override { return kExportAllComma; }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return m_folder; }

private:
    std::string m_folder;
};

// Answers the workbook's save dialog with a fixed path.
class WorkbookTo : public QtWorkbookPlatform {
public:
    // Gives the workbook command a fixed target path without a dialog.
    WorkbookTo(QWidget* owner, std::string path)
        : QtWorkbookPlatform(owner), m_path(std::move(path)) {}
    std::optional<std::string> AskWorkbookFile(const std::string&) override { return m_path; }

private:
    std::string m_path;
};

// The text of the next message box, once it is up, closed with its OK.
void ReadMessageBox(QString& text) {
    // The same polling pattern as AnswerModalDialog, but for a QMessageBox. The text is written
    // through the reference, which must stay alive until the box appears. Clicking OK ends the
    // command's blocking call.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

} // namespace

// Memory running out in a command's work (the test step throws what a failed
// allocation throws) stops that command, says so in a box, and leaves the
// window and the files as they were; the next command works.
TEST(WindowExport, ACommandStoppedByAnExceptionSaysSoAndTheWindowGoesOn) {
    WindowSources sources;
    sources.PutLogbook(ThreePlanes());
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    // Each file gets known contents first, so every case can check that a stopped command changed
    // none and added none.
    const TempDir out;
    for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
        WriteFile(out / name, std::string("older ") + name);
    // Both platforms are stubbed, so export-all and the workbook command run without dialogs.
    window.SetExportPlatform(std::make_unique<ExportAllTo>(&window, out.Path().string()));
    const auto workbook = out / "book.xlsx";
    window.SetWorkbookPlatform(std::make_unique<WorkbookTo>(&window, workbook.string()));
    struct Case {
        const char* step;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"placed stats.csv", [&] { window.ShowExportMenu(ListKind::Planes); }},
        {"opened book.xlsx", [&] { window.OnExportWorkbook(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ::setenv("QUILLMERE_TEST_STEP", (std::string("throw ") + c.step).c_str(), 1);
        QString said;
        // Armed before the command, because the command blocks while its box is open.
        ReadMessageBox(said);
        c.command();
        ::unsetenv("QUILLMERE_TEST_STEP");
        EXPECT_EQ(said.toStdString(), "Could not carry out the command:\nout of memory");
        // The wait cursor and busy state must be undone on the exception path too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(window.Busy());
        for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
            EXPECT_EQ(ReadFile(out / name), std::string("older ") + name) << name;
        // Exactly the four seeded files remain, so nothing such as book.xlsx or a partial file was
        // left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Path()), {}), 4);
    }
    // The same command without the variable now completes, and planes.csv holds the writer's
    // output.
    window.ShowExportMenu(ListKind::Planes);
    std::string planes;
    ASSERT_TRUE(WriteDelimitedList(window.Lists().planes, nullptr, LastRow::Written, &planes, ','));
    EXPECT_EQ(ReadFile(out / "planes.csv"), planes);
}
