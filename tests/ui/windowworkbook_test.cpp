// The Export Workbook entry of the window menu, with the real menu, the real
// save dialog and the real message box.
#include "ui/workbookmenu.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace quill;
using namespace quill::testing;

namespace {

// Runs answer on the modal dialog of type Dialog once it is up.
template <typename Dialog> void AnswerDialog(std::function<void(Dialog&)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start();
}

QAction* Action(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

LogbookWriter Flights(std::initializer_list<std::pair<const char*, float>> flights) {
    LogbookWriter writer;
    for (const auto& [title, hours] : flights)
        writer.Flight({.title = title, .totalHours = hours});
    return writer;
}

// Column A of a sheet below its header, as openpyxl reads it.
std::vector<QString> SheetColumn(const std::string& workbook, const char* sheet) {
    const std::string command =
        "/usr/bin/python3 -c \"import openpyxl, sys; s = "
        "openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]; "
        "print('\\n'.join(str(r[0]) for r in s.iter_rows(min_row=2, values_only=True)))\" '" +
        workbook + "' " + sheet;
    std::vector<QString> values;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return values;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        values.push_back(QString::fromUtf8(line).trimmed());
    ::pclose(pipe);
    return values;
}

} // namespace

TEST(WindowWorkbook, FollowsFlightReportAndNeedsALogbook) {
    WindowSources sources;
    sources.PutLogbook(Flights({{"Goose", 1.0f}}));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    std::unique_ptr<QMenu> menu(window.CreateWindowMenu(nullptr));
    EXPECT_EQ(Texts(*menu).mid(0, 4),
              QStringList({"&Open Logbook...\tCtrl+O", "Flight &Report...\tCtrl+P",
                           "Export &Workbook...", "-"}));
    EXPECT_TRUE(Action(*menu, "Export &Workbook...")->isEnabled());

    WindowSources none;
    CQuillmereDlg empty(none.Sources());
    ShowAndWait(empty);
    std::unique_ptr<QMenu> emptyMenu(empty.CreateWindowMenu(nullptr));
    EXPECT_FALSE(Action(*emptyMenu, "Export &Workbook...")->isEnabled());
}

TEST(WindowWorkbook, WritesTheLogbookReadAgainWithThePlanesAsLastSorted) {
    WindowSources sources;
    const auto logbook =
        sources.PutLogbook(Flights({{"Goose", 3.0f}, {"Beaver", 2.0f}, {"Cub", 1.0f}}));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    // Hours, then Hours again: whichever direction comes first, the other
    // one follows, and the workbook has the order the list shows.
    QTableView& planes = *window.ListView(ListKind::Planes);
    ClickHeaderSection(planes, 1);
    ClickHeaderSection(planes, 1);
    const std::vector<QString> shownPlanes = ShownColumn0(planes);
    ASSERT_EQ(shownPlanes.size(), 3u);
    // Neither direction by hours is the order the logbook is read in.
    ASSERT_NE(shownPlanes, (std::vector<QString>{"Beaver", "Cub", "Goose"}));

    // A flight added since the window read the logbook is in the workbook.
    Flights({{"Goose", 3.0f}, {"Beaver", 2.0f}, {"Cub", 1.0f}, {"Mooney", 0.5f}}).Save(logbook);
    TempDir out;
    const std::string target = (out / "flights.xlsx").string();
    QString suffix, proposedName, startedIn;
    QStringList filters;
    bool confirmsOverwrite = false;
    AnswerDialog<QFileDialog>([&](QFileDialog& dialog) {
        suffix = dialog.defaultSuffix();
        filters = dialog.nameFilters();
        QLineEdit* name = FileNameBox(dialog);
        if (!name) {
            dialog.reject();
            return;
        }
        proposedName = name->text();
        confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
        name->setText(QString::fromStdString(target));
        static_cast<QDialog&>(dialog).accept(); // as the Save button does
    });
    std::unique_ptr<QMenu> menu(window.CreateWindowMenu(nullptr));
    Action(*menu, "Export &Workbook...")->trigger();

    EXPECT_EQ(suffix, "xlsx");
    EXPECT_EQ(filters, QStringList{"Excel Workbook (*.xlsx)"});
    EXPECT_EQ(proposedName, "logbook.xlsx");
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kWorkbookPathKey), target);
    EXPECT_EQ(SheetColumn(target, "Logbook").size(), 4u);
    std::vector<QString> sheetPlanes = SheetColumn(target, "Planes");
    std::erase(sheetPlanes, "Mooney"); // the added flight's plane, wherever it sorts
    EXPECT_EQ(sheetPlanes, shownPlanes);

    // The next dialog starts in that folder; cancelling it writes nothing.
    AnswerDialog<QFileDialog>([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    window.OnExportWorkbook();
    EXPECT_EQ(startedIn.toStdString(), out.Path().string());
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kWorkbookPathKey), target);
}

// A workbook that cannot be written is said in one warning box; the file
// named stays as it was (here the logbook itself, under its own name or
// another, which no export replaces).
TEST(WindowWorkbook, SaysWhenTheWorkbookWasNotWritten) {
    WindowSources sources;
    const auto logbook = sources.PutLogbook(Flights({{"Goose", 1.0f}}));
    const std::string before = ReadFile(logbook);
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    TempDir elsewhere;
    const auto linked = elsewhere / "linked.xlsx";
    std::filesystem::create_hard_link(logbook, linked);
    for (const std::string& target : {logbook.string(), linked.string()}) {
        AnswerDialog<QFileDialog>([&](QFileDialog& dialog) {
            // Typed whole, as a person may: a file of another folder than the
            // one shown is then taken as it is.
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(target));
            static_cast<QDialog&>(dialog).accept();
        });
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        // The file dialog asks first whether to replace the file: yes.
        bool askedToReplace = false;
        std::function<void(QMessageBox&)> answerBox = [&](QMessageBox& box) {
            if (QAbstractButton* yes = box.button(QMessageBox::Yes)) {
                askedToReplace = true;
                yes->click();
                AnswerDialog<QMessageBox>(answerBox);
                return;
            }
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            buttons = box.buttons().size();
            if (QAbstractButton* ok = box.button(QMessageBox::Ok))
                ok->click(); // as a person does
            else
                box.reject();
        };
        AnswerDialog<QMessageBox>(answerBox);
        window.OnExportWorkbook();
        EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kWorkbookPathKey), target);
        EXPECT_TRUE(askedToReplace);
        EXPECT_EQ(title, "Quillmere");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(text.startsWith(QString::fromStdString("Could not write " + target + ":\n")))
            << text.toStdString();
        EXPECT_GT(text.size(), static_cast<qsizetype>(target.size() + 18)) << "no reason given";
        EXPECT_EQ(ReadFile(logbook), before);
    }
}
