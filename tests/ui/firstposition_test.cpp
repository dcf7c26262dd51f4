// Where the window first shows under a real window manager (run by
// wm_test.sh under Xvfb and openbox): the whole frame on the screen, centred,
// so its title bar can always be reached.
#include "windowfixture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

TEST(FirstPosition, TheWholeFrameStartsCentredOnTheScreen) {
    WindowSources sources;
    sources.PutLogbook(LogbookWriter().Flight({}));
    CQuillmereDlg window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager may frame the window a moment after it shows.
    const bool framed =
        QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 2000);
    ASSERT_TRUE(framed) << "no frame: no window manager?";
    QTest::qWait(300);

    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(QStringLiteral("screen %1x%2, frame %3,%4 %5x%6")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .toStdString());
    EXPECT_GT(frame.top(), -1);
    EXPECT_LT(frame.top(), window.geometry().top());
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}
