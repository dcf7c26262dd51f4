#include "testfiles.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // ctest's test discovery runs this program without the test's environment;
    // the first-position test asks for a real display (QUILL_TEST_PLATFORM=xcb).
    qputenv("QT_QPA_PLATFORM", qgetenv("QUILL_TEST_PLATFORM").isEmpty()
                                   ? QByteArray("offscreen")
                                   : qgetenv("QUILL_TEST_PLATFORM"));
    // A home of its own: the settings, the documents folder and every other
    // place the program looks at lie in a folder removed afterwards.
    TempDir home;
    qputenv("HOME", QByteArray::fromStdString(home.Path().string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / ".config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((home / ".local/share").string()));
    qunsetenv("WINEPREFIX");
    int status = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
