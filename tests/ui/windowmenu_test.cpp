// The window's right-click routing, its window menu and About box, and the
// application's start-up.
#include "app/aboutdlg.h"
#include "app/quillmereapp.h"
#include "windowfixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

namespace {

// Records the lists whose export menu was asked for.
class RecordingWindow : public CQuillmereDlg {
public:
    using CQuillmereDlg::CQuillmereDlg;
    // Each ShowExportMenu call's list, in order. The override records instead of opening a popup,
    // so routing can be checked without a blocking menu.
    std::vector<ListKind> exportMenus;
    void ShowExportMenu(ListKind kind) override { exportMenus.push_back(kind); }
};

// What was the active modal window while the About box was open.
struct ModalSeen {
    QString className;
    QString title;
    bool modal = false;
    QString lines;
    QRect okGeometry;
    int width = 0;
};

// Closes the About box with its OK button once it is up, noting what it saw.
void CloseAboutBoxWhenOpen(ModalSeen& seen) {
    // Only one attempt is made. The zero-delay timer must fire inside the About box's own loop,
    // which holds when the call opening the box follows straight after this is queued.
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.className = modal->metaObject()->className();
        seen.title = modal->windowTitle();
        seen.modal = modal->isModal();
        seen.width = modal->width();
        // Labels are found by object name and missing ones are skipped; each found line ends with
        // "\n", matching the expected text.
        for (const char* name : {"product", "copyright", "contact"})
            if (auto* label = modal->findChild<QLabel*>(name))
                seen.lines += label->text() + "\n";
        // The first QPushButton found is taken as OK.
        if (auto* ok = modal->findChild<QPushButton*>()) {
            seen.okGeometry = ok->geometry();
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
}

// Null when no popup is open or the popup is not a QMenu.
QMenu* ActiveMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void RightClick(QWidget* widget, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(WindowMenus, RightClickInAListsRowsAsksForItsExportMenuButNotOnItsHeader) {
    WindowSources sources;
    sources.PutLogbook(LogbookWriter().Flight({}));
    RecordingWindow window(sources.Sources());
    ShowAndWait(window);

    const ListKind kinds[] = {ListKind::Logbook, ListKind::Statistics, ListKind::Planes,
                              ListKind::Airports};
    for (const ListKind kind : kinds) {
        QTableView& view = *window.ListView(kind);
        RightClick(view.viewport(), QPoint(20, 5));
        // A right-click on the header must neither record a call nor open a popup; a real popup
        // would still be open when this check runs.
        RightClick(view.horizontalHeader()->viewport(), QPoint(20, 5));
        EXPECT_EQ(ActiveMenu(), nullptr);
    }
    // Exactly one entry per list, in order, shows that the header clicks added none.
    EXPECT_EQ(window.exportMenus, std::vector<ListKind>(std::begin(kinds), std::end(kinds)));

    // Below the last row is still the list: the menu is for the list, not a row.
    window.exportMenus.clear();
    QTableView& planes = *window.ListView(ListKind::Planes);
    // Three pixels above the viewport's bottom is below the only row, yet still inside the list.
    RightClick(planes.viewport(), QPoint(5, planes.viewport()->height() - 3));
    EXPECT_EQ(window.exportMenus, std::vector<ListKind>{ListKind::Planes});
}

namespace {

// What a list's menu showed, "-" for a separator, "(off)" after a greyed entry.
QStringList MenuTexts(const QMenu& menu) {
    // For example, a greyed report entry reads "Flight &Report...\tCtrl+P (off)".
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                  : action->isEnabled() ? action->text()
                                        : action->text() + " (off)");
    return texts;
}

// Once a menu is up: notes its texts, then picks the entry of that text as a
// person does with the keyboard (no such entry, or an empty text: Esc).
// Every popup left open is closed, so a failed test never waits on a menu.
void ChooseWhenMenuOpens(const QString& text, QStringList& seen) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Shared so the copyable lambda keeps one counter across ticks. 300 tries at 10 ms give about
    // three seconds before the failure is added.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, text, &seen] {
        QMenu* menu = ActiveMenu();
        if (!menu && ++*tries < 300)
            return;
        poll->stop();
        poll->deleteLater();
        if (!menu) {
            ADD_FAILURE() << "no menu opened";
            return;
        }
        seen = MenuTexts(*menu);
        QAction* chosen = nullptr;
        // Only enabled actions with exactly this text count; if several match, the last wins.
        for (QAction* action : menu->actions())
            if (!text.isEmpty() && action->text() == text && action->isEnabled())
                chosen = action;
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        // Closes anything still up, such as a menu that ignored the key, so the next step never
        // waits on a popup.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    poll->start();
}

} // namespace

// Each list's menu lists the export entries, then the window's commands. A chosen command runs
// only once the menu is gone.
TEST(WindowMenus, EveryListsMenuEndsWithTheWindowsCommandsRunOnceItHasClosed) {
    WindowSources sources;
    sources.PutLogbook(LogbookWriter().Flight({.title = "First"}).Flight({.title = "Second"}));
    TempDir other;
    sources.askAnswer = other.Save(LogbookWriter().Flight({.title = "Other"}), "other.bin");
    CQuillmereDlg::LogbookSources windowSources = sources.Sources();
    int asked = 0;
    bool menuOpenWhenAsked = false;
    // Wraps the fixture's callback, captured by value, to count asks and to see whether a popup
    // was still open at the time.
    windowSources.askLogbookPath =
        [&, ask = windowSources.askLogbookPath](const std::filesystem::path& start) {
            ++asked;
            menuOpenWhenAsked = QApplication::activePopupWidget() != nullptr;
            return ask(start);
        };
    CQuillmereDlg window(windowSources);
    int abouts = 0;
    bool menuOpenAtAbout = false;
    QObject::connect(&window, &CQuillmereDlg::aboutRequested, [&] {
        ++abouts;
        menuOpenAtAbout = QApplication::activePopupWidget() != nullptr;
    });
    ShowAndWait(window);

    const QStringList exportEntries = {"Export list to CSV file...",
                                       "Export list to CSV file using ';'...",
                                       "-",
                                       "Export All to CSV file...",
                                       "Export All to CSV file using ';'...",
                                       "-",
                                       "Copy to clipboard",
                                       "-"};
    const QStringList expected =
        exportEntries + QStringList{"&Open Logbook...\tCtrl+O", "Flight &Report...\tCtrl+P",
                                    "Export &Workbook...", "&About Quillmere..."};
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        SCOPED_TRACE(ExportName(kind));
        QStringList seen;
        // An empty text answers with Esc, so no command runs, and asked and abouts stay 0.
        ChooseWhenMenuOpens({}, seen);
        RightClick(window.ListView(kind)->viewport(), QPoint(20, 5));
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(abouts, 0);

    QStringList seen;
    ChooseWhenMenuOpens("&About Quillmere...", seen);
    RightClick(window.ListView(ListKind::Airports)->viewport(), QPoint(20, 5));
    EXPECT_EQ(abouts, 1);
    // The About request is made only after the popup has closed.
    EXPECT_FALSE(menuOpenAtAbout);

    // Open Logbook, once the menu is gone, replaces the list it was opened on.
    ChooseWhenMenuOpens("&Open Logbook...\tCtrl+O", seen);
    RightClick(window.ListView(ListKind::Planes)->viewport(), QPoint(20, 5));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(menuOpenWhenAsked);
    // The planes list now shows only the chosen logbook's single title.
    EXPECT_EQ(ShownColumn0(*window.ListView(ListKind::Planes)), std::vector<QString>{"Other"});
    EXPECT_EQ(window.Shown().path, *sources.askAnswer);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(WindowMenus, WithoutALogbookReadTheListsMenuGreysFlightReportAndTheWorkbook) {
    WindowSources sources; // no logbook anywhere
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    QStringList seen;
    ChooseWhenMenuOpens({}, seen);
    RightClick(window.ListView(ListKind::Statistics)->viewport(), QPoint(20, 5));
    // Twelve entries, eight of them export entries, so mid(8) is the window's four commands.
    ASSERT_EQ(seen.size(), 12);
    EXPECT_EQ(seen.mid(8),
              QStringList({"&Open Logbook...\tCtrl+O", "Flight &Report...\tCtrl+P (off)",
                           "Export &Workbook... (off)", "&About Quillmere..."}));
}

namespace {

// Notes each time the report's file is asked for, and whether a menu was
// still open then; the answer is always a cancel.
class ReportAsked : public ReportPlatform {
public:
    // A nullopt answer is a cancel. The counters show how often the report was asked for, and
    // whether a menu was still open then.
    int asked = 0;
    bool menuOpen = false;
    std::optional<std::string> AskReportFile(const std::string&) override {
        ++asked;
        menuOpen = QApplication::activePopupWidget() != nullptr;
        return std::nullopt;
    }
    Result OpenReport(const std::string& path) override { return Failed(path, "Not opened"); }
    void ShowMessage(const UserMessage&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

} // namespace

TEST(WindowMenus, FlightReportRunsFromEveryListsMenuAndFromCtrlP) {
    WindowSources sources;
    sources.PutLogbook(LogbookWriter().Flight({.title = "First"}));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    auto platform = std::make_unique<ReportAsked>();
    ReportAsked& report = *platform;
    window.SetReportPlatform(std::move(platform));

    QStringList seen;
    ChooseWhenMenuOpens("Flight &Report...\tCtrl+P", seen);
    RightClick(window.ListView(ListKind::Statistics)->viewport(), QPoint(20, 5));
    // One ask from the menu; two more come from Ctrl+P in two lists, making 3.
    EXPECT_EQ(report.asked, 1);
    EXPECT_FALSE(report.menuOpen);

    // A key of the window reaches it once it is the active window.
    window.activateWindow();
    // Keys are sent only once the window is active; the ASSERT stops the test if it never is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const ListKind kind : {ListKind::Logbook, ListKind::Airports}) {
        window.ListView(kind)->setFocus();
        QTest::keyClick(window.ListView(kind), Qt::Key_P, Qt::ControlModifier);
    }
    EXPECT_EQ(report.asked, 3);
}

TEST(WindowMenus, TheWindowMenuEndsWithTheAboutItemAfterASeparator) {
    WindowSources sources;
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);

    // Made without a parent and deleted by the unique_ptr.
    std::unique_ptr<QMenu> menu(window.CreateWindowMenu(nullptr));
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions.back()->text(), "&About Quillmere...");
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts, QStringList({"&Open Logbook...\tCtrl+O", "Flight &Report...\tCtrl+P",
                                  "Export &Workbook...", "-", "&Restore", "Mi&nimize", "Ma&ximize",
                                  "-", "&Close", "-", "&About Quillmere..."}));
    // Index 4 is Restore, after the three commands and a separator.
    EXPECT_FALSE(actions[4]->isEnabled()); // already restored

    // Close in that menu ends the window as Esc does.
    actions[8]->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST(WindowMenus, AboutOpensModallyFromTheBackgroundMenuAndFromF1) {
    WindowSources sources;
    CQuillmereDlg window(sources.Sources());
    ConnectAboutBox(window);
    ShowAndWait(window);

    // A right-click between the lists opens the window menu there.
    const QPoint gap((window.ListView(ListKind::Logbook)->geometry().right() +
                      window.ListView(ListKind::Statistics)->geometry().left()) /
                         2,
                     window.height() / 2);
    ASSERT_EQ(window.childAt(gap), nullptr);
    RightClick(&window, gap);
    QMenu* menu = ActiveMenu();
    ASSERT_NE(menu, nullptr);
    ModalSeen fromMenu;
    CloseAboutBoxWhenOpen(fromMenu);
    menu->actions().back()->trigger(); // returns once the About box is closed
    // Triggering an action by hand leaves the background menu open, so it is closed here.
    menu->close();
    EXPECT_EQ(fromMenu.className, "quill::CAboutDlg");
    EXPECT_EQ(fromMenu.title, "About Quillmere");
    EXPECT_TRUE(fromMenu.modal);
    EXPECT_EQ(fromMenu.lines, QString::fromUtf8("Quillmere Version 1.00D\nCopyright © 2026 "
                                                "Kelvane\nContact: help@kelvane.example\n"));
    // OK at the top right.
    EXPECT_LT(fromMenu.okGeometry.top(), 20);
    // In the right half of the box.
    EXPECT_GT(fromMenu.okGeometry.left(), fromMenu.width / 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ModalSeen fromKey;
    CloseAboutBoxWhenOpen(fromKey);
    // F1 pressed in a list opens the box as well.
    QTest::keyClick(window.ListView(ListKind::Logbook), Qt::Key_F1);
    EXPECT_EQ(fromKey.className, "quill::CAboutDlg");
    EXPECT_TRUE(window.isVisible());
}

TEST(WindowMenus, TheAboutBoxShowsTheIconAndClosesWithEsc) {
    CAboutDlg about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    auto* icon = about.findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Rejected);
}

TEST(Application, StartsTheWindowModallyWithItsSettingsUnderKelvane) {
    // The test program's home is a temporary folder (see window_main.cpp).
    const std::filesystem::path home = qEnvironmentVariable("HOME").toStdString();
    const auto logbook = home / "Documents" / "Flight Simulator X Files" / "logbook.bin";
    std::filesystem::create_directories(logbook.parent_path());
    LogbookWriter().Flight({}).Flight({}).Save(logbook);

    QStringList modals;
    int logbookRows = -1;
    QString organization, application;
    QList<QSize> iconSizes;
    // Ends whatever modal window is up, the main window first of all.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        modals << modal->metaObject()->className();
        organization = QCoreApplication::organizationName();
        application = QCoreApplication::applicationName();
        iconSizes = modal->windowIcon().availableSizes();
        if (auto* window = qobject_cast<CQuillmereDlg*>(modal))
            logbookRows = window->ListView(ListKind::Logbook)->model()->rowCount();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    closer.start();

    CQuillmereApp app;
    // Returns false once the modal main window has been closed.
    EXPECT_FALSE(app.InitInstance());
    closer.stop();

    // Only the main window was ever modal, so nothing else opened before it.
    EXPECT_EQ(modals, QStringList{"quill::CQuillmereDlg"});
    EXPECT_EQ(logbookRows, 3);
    EXPECT_EQ(organization, "Kelvane");
    EXPECT_EQ(application, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_TRUE(iconSizes.contains(QSize(48, 48)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
    // The remembered logbook path is read back from the settings file on disk, under HOME/.config,
    // the organization's folder and the application name.
    const auto conf = home / ".config" / "Kelvane" / (application.toStdString() + ".conf");
    EXPECT_NE(ReadFile(conf).find("LOGBOOK=" + logbook.string()), std::string::npos);
}

namespace {

// The list's menu as the platform asks for it from the keyboard: the X11
// platform turns the Menu key into a context-menu event for the focus widget.
void MenuKey(QWidget* focus) {
    // A keyboard-reason event at the widget's local origin.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), focus->mapToGlobal(QPoint()));
    QApplication::sendEvent(focus, &event);
}

} // namespace

TEST(WindowMenus, TheMenuKeyAndShiftF10OpenTheFocusedListsMenuAtItsFocusedRow) {
    WindowSources sources;
    LogbookWriter writer;
    // 80 flights with unique titles give every list enough rows for the focused rows 2 to 7 used
    // below.
    GenerateLogbook(writer,
                    {.flights = 80, .seed = 3, .otherRecords = false, .uniqueTitles = true});
    sources.PutLogbook(writer);
    RecordingWindow window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        ListKind kind;
        int row;
        std::function<void(QWidget*)> press;
        const char* how;
    };
    const Case cases[] = {
        {ListKind::Planes, 4, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Menu); }, "Menu key"},
        {ListKind::Airports, 2, MenuKey, "Menu key from the platform"},
        {ListKind::Logbook, 7,
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier); }, "Shift+F10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTableView& view = *window.ListView(c.kind);
        view.setFocus();
        view.setCurrentIndex(view.model()->index(c.row, 0));
        window.exportMenus.clear();
        c.press(&view);
        EXPECT_EQ(window.exportMenus, std::vector<ListKind>{c.kind});
        // Below the focused row, inside the list, wherever the mouse is.
        const QRect row = view.visualRect(view.model()->index(c.row, 0));
        // MenuPosition is global, so it is mapped into viewport coordinates. QRect::bottom is
        // inclusive, so bottom + 1 allows the edge just below the row.
        const QPoint at = view.viewport()->mapFromGlobal(window.MenuPosition());
        EXPECT_GE(at.y(), row.top());
        EXPECT_LE(at.y(), row.bottom() + 1);
        EXPECT_TRUE(view.viewport()->rect().contains(at));
    }
}

TEST(WindowMenus, TheExportMenuOpensWhereItWasAskedFor) {
    WindowSources sources;
    sources.PutLogbook(LogbookWriter().Flight({}).Flight({}).Flight({}));
    CQuillmereDlg window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView& logbook = *window.ListView(ListKind::Logbook);
    logbook.setFocus();
    logbook.setCurrentIndex(logbook.model()->index(2, 0));

    QPoint menuAt;
    // Reposts itself every 10 ms until the menu is up, then records where it opened and closes it.
    std::function<void()> close = [&] {
        QMenu* menu = ActiveMenu();
        if (!menu) {
            QTimer::singleShot(10, close);
            return;
        }
        menuAt = menu->pos();
        menu->close();
    };
    QTimer::singleShot(0, close);
    QTest::keyClick(&logbook, Qt::Key_F10, Qt::ShiftModifier); // returns once the menu is closed
    // The real popup opened exactly at the position the window computed for the focused row.
    EXPECT_EQ(menuAt, window.MenuPosition());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WindowMenus, AnEmptyWindowOffersToOpenALogbookFromTheNoticeAndCtrlO) {
    WindowSources sources; // no logbook, and the open-file dialog is cancelled
    RecordingWindow window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView& logbook = *window.ListView(ListKind::Logbook);
    ASSERT_EQ(logbook.model()->rowCount(), 0);

    // A right-click on the notice opens the window menu, Open Logbook first.
    RightClick(logbook.viewport(), QPoint(40, 40));
    QMenu* menu = ActiveMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().first()->text(), "&Open Logbook...\tCtrl+O");
    menu->close();
    EXPECT_TRUE(window.exportMenus.empty());

    // Cancelled: nothing changes and nothing is remembered.
    QTest::keyClick(&logbook, Qt::Key_O, Qt::ControlModifier);
    // One ask was recorded before this key press, so index 1 is the ask from Ctrl+O.
    ASSERT_EQ(sources.askedFrom.size(), 2u);
    EXPECT_EQ(sources.askedFrom[1], sources.Documents());
    // No override cursor was shown while the open-file question was up.
    EXPECT_FALSE(sources.waitCursorWhileAsked[1]);
    // The "unset" default proves that no LOGBOOK key was written.
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK", "unset"), "unset");

    // Chosen: read into the four lists and remembered; the notice goes.
    TempDir elsewhere;
    sources.askAnswer = elsewhere.Save(LogbookWriter().Flight({}).Flight({}), "chosen.bin");
    QTest::keyClick(&logbook, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK"), sources.askAnswer->string());
    EXPECT_EQ(logbook.model()->rowCount(), 3);
    EXPECT_EQ(window.ListView(ListKind::Statistics)->model()->rowCount(), 10);
    EXPECT_EQ(window.Shown().path, *sources.askAnswer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next Open Logbook starts in the folder of the logbook shown, and a
    // right-click on the filled list is its export menu again.
    sources.askAnswer.reset();
    // With askAnswer reset, the ask returns nothing, so the shown logbook stays; only its starting
    // folder is checked.
    QTest::keyClick(&logbook, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(sources.askedFrom.back(), elsewhere.Path());
    EXPECT_EQ(logbook.model()->rowCount(), 3);
    // With rows present, the right-click is routed to the logbook's export menu again.
    RightClick(logbook.viewport(), QPoint(40, 5));
    EXPECT_EQ(window.exportMenus, std::vector<ListKind>{ListKind::Logbook});
}
