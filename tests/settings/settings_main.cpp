#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // ctest's test discovery runs this program without the test's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
