// window-paint-bench LOGBOOK [planes|airports COLUMN]
// Times the window on a logbook as a person meets it: from the start of the
// process to the first painted frame of the logbook list, then one header
// click on a sortable list until that list has repainted. Prints
// "first-paint-ms N" and "header-sort-ms N" and exits.
#include "settings/qt/qtsettingsstore.h"
#include "ui/quillmeredlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Notes when a widget's viewport paints.
class PaintWatch : public QObject {
public:
    QObject* watched = nullptr;
    bool painted = false;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched && object == watched)
            painted = true;
        return false;
    }
};

bool WaitForPaint(PaintWatch& watch, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc != 2 && argc != 4) {
        std::fputs("usage: window-paint-bench LOGBOOK [planes|airports COLUMN]\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QTemporaryDir scratch;
    auto settings = std::make_shared<quill::QtSettingsStore>(
        std::filesystem::path(scratch.filePath("settings.conf").toStdString()));
    settings->WriteProfileString(quill::kMainSection, quill::kLogbookKey, argv[1]);

    quill::CQuillmereDlg::LogbookSources sources;
    sources.settings = settings;
    sources.askLogbookPath = [](const std::filesystem::path&) { return std::nullopt; };
    quill::CQuillmereDlg window(sources);

    PaintWatch watch;
    application.installEventFilter(&watch);
    window.show(); // loads the logbook before the window first shows
    if (QTableView* view = window.ListView(quill::ListKind::Logbook))
        watch.watched = view->viewport();
    if (!WaitForPaint(watch, 60000))
        return 1;
    std::printf("first-paint-ms %lld\n", static_cast<long long>(sinceStart.elapsed()));
    std::fflush(stdout);

    if (argc == 4) {
        const std::string list = argv[2];
        const int column = std::atoi(argv[3]);
        QTableView* view =
            window.ListView(list == "planes" ? quill::ListKind::Planes : quill::ListKind::Airports);
        QHeaderView* header = view->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        watch.watched = view->viewport();
        watch.painted = false;
        QElapsedTimer sorting;
        sorting.start();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
        view->viewport()->update();
        if (!WaitForPaint(watch, 60000))
            return 1;
        std::printf("header-sort-ms %lld\n", static_cast<long long>(sorting.elapsed()));
    }
    return 0;
}
