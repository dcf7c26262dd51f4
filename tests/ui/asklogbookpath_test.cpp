// The real open-file dialog, answered from a timer while it runs modally.
#include "testfiles.h"
#include "ui/asklogbookpath.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace quill;
using namespace quill::testing;
namespace fs = std::filesystem;

namespace {

// Runs `answer` on the dialog once it is the active modal window.
void WhenDialogOpens(std::function<void(QFileDialog&)> answer) {
    // AskLogbookPath blocks in the dialog's modal loop, so the answer must come from a timer that
    // fires inside that loop; polling every 10 ms waits until the dialog is active and visible.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping the timer and scheduling its deletion before answering makes the answer run
        // once and frees the timer afterwards.
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

} // namespace

TEST(AskLogbookPath, OpensInTheStartFolderAndReturnsTheChosenFile) {
    TempDir dir;
    // The file exists before the dialog opens, in the start folder the test then expects the
    // dialog to show.
    WriteFile(dir / "backup.bin", "logbook");
    QWidget window;
    QString folder, suffix, filter;
    QStringList filters;
    QWidget* parent = nullptr;
    WhenDialogOpens([&](QFileDialog& dialog) {
        folder = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        filter = dialog.selectedNameFilter();
        suffix = dialog.defaultSuffix();
        parent = dialog.parentWidget();
        if (QLineEdit* name = FileNameBox(dialog))
            name->setText("backup");                  // typed without its extension
        QMetaObject::invokeMethod(&dialog, "accept"); // as the Open button does
    });
    // The typed name has no extension, so the expected path relies on the dialog's default suffix
    // "bin".
    EXPECT_EQ(AskLogbookPath(&window, dir.Path()), dir / "backup.bin");
    EXPECT_EQ(folder.toStdString(), dir.Path().string());
    EXPECT_EQ(filters,
              (QStringList{"FSX Logbook (*.bin)", "X-Plane logbooks (*.txt)", "All files (*)"}));
    EXPECT_EQ(filter, "FSX Logbook (*.bin)");
    EXPECT_EQ(suffix, "bin");
    EXPECT_EQ(parent, &window);
}

TEST(AskLogbookPath, NothingWhenCancelled) {
    TempDir dir;
    // Rejecting the dialog yields no path.
    WhenDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(AskLogbookPath(nullptr, dir.Path()), std::nullopt);
}
