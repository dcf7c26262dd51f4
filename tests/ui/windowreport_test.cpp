// The Flight Report entry of the window menu, with the real menu, the real
// save dialog and a stand-in only for the browser.
#include "ui/reportmenu.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quill;
using namespace quill::testing;

namespace {

// The Qt platform with the browser replaced: what would have been opened,
// and whether the wait cursor was up while the report was written.
class NoBrowser : public QtReportPlatform {
public:
    using QtReportPlatform::QtReportPlatform;
    std::vector<std::string>* opened = nullptr;
    bool* waitedWhileWriting = nullptr;

    Result OpenReport(const std::string& path) override {
        opened->push_back(path);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return {};
    }
    void BeginWaitCursor() override {
        QtReportPlatform::BeginWaitCursor();
        *waitedWhileWriting = QApplication::overrideCursor() != nullptr &&
                              QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
};

// Runs answer on the save dialog once it is up.
void AnswerFileDialog(std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start();
}

QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? "-" : action->text());
    return texts;
}

QAction* ReportAction(const QMenu& menu) {
    for (QAction* action : menu.actions())
        if (action->text() == "Flight &Report...\tCtrl+P")
            return action;
    return nullptr;
}

LogbookWriter Flights(std::initializer_list<const char*> titles) {
    LogbookWriter writer;
    for (const char* title : titles) {
        FlightToWrite flight;
        flight.title = title;
        writer.Flight(flight);
    }
    return writer;
}

} // namespace

TEST(WindowReport, FollowsOpenLogbookBeforeTheSeparator) {
    WindowSources sources;
    sources.PutLogbook(Flights({"Goose"}));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    std::unique_ptr<QMenu> menu(window.CreateWindowMenu(nullptr));
    const QStringList texts = Texts(*menu);
    ASSERT_GE(texts.size(), 2);
    // Export Workbook and then the separator follow (windowworkbook_test).
    EXPECT_EQ(texts.mid(0, 2),
              QStringList({"&Open Logbook...\tCtrl+O", "Flight &Report...\tCtrl+P"}));
    EXPECT_TRUE(ReportAction(*menu)->isEnabled());

    // Without a logbook there is nothing to report on.
    WindowSources none;
    CQuillmereDlg empty(none.Sources());
    ShowAndWait(empty);
    std::unique_ptr<QMenu> emptyMenu(empty.CreateWindowMenu(nullptr));
    EXPECT_FALSE(ReportAction(*emptyMenu)->isEnabled());
}

TEST(WindowReport, AsksForTheFileReadsTheLogbookAgainWritesAndOpensIt) {
    WindowSources sources;
    const auto logbook = sources.PutLogbook(Flights({"Goose", "Beaver"}));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    std::vector<std::string> opened;
    bool waited = false;
    auto platform = std::make_unique<NoBrowser>(&window);
    platform->opened = &opened;
    platform->waitedWhileWriting = &waited;
    window.SetReportPlatform(std::move(platform));

    // A flight added since the window read the logbook is in the report.
    Flights({"Goose", "Beaver", "Mooney"}).Save(logbook);
    TempDir out;
    const std::string target = (out / "flights.html").string();
    QString suffix, proposedName, startedIn;
    QStringList filters;
    bool confirmsOverwrite = false;
    AnswerFileDialog([&](QFileDialog& dialog) {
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
    ReportAction(*menu)->trigger();

    EXPECT_EQ(suffix, "html");
    EXPECT_EQ(filters, QStringList{"HTML file (*.html)"});
    EXPECT_EQ(proposedName, "report.html");
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_TRUE(waited);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{target});
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kReportPathKey), target);
    const std::string html = ReadFile(target);
    EXPECT_NE(html.find("<td>Mooney</td>"), std::string::npos);
    EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 3); // two and the totals

    // The next dialog starts in that folder; cancelling it changes nothing.
    AnswerFileDialog([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    window.OnFlightReport();
    EXPECT_EQ(startedIn.toStdString(), out.Path().string());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(sources.settings->GetProfileString(kMainSection, kReportPathKey), target);
}
