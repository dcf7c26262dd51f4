// Where the window first shows under a real window manager (run by
// wm_test.sh under Xvfb and openbox): the whole frame on the screen, centred,
// so its title bar can always be reached.
#include "windowfixture.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

using namespace quill;
using namespace quill::testing;

namespace {

// What an X tool prints about a window; empty when it cannot run.
QString XToolOutput(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

int FieldOf(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The frame in the screen's own pixels, as the X server holds it: Qt rounds
// logical pixels at a fractional scale, and so may hide a pixel too many.
// The client area from xwininfo, the frame's extents from the window manager.
std::optional<QRect> DeviceFrame(WId window) {
    const QString id = QString::number(window);
    const QString client = XToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents = XToolOutput(
        QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch frame =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (client.isEmpty() || !frame.hasMatch())
        return std::nullopt;
    const int left = frame.captured(1).toInt(), right = frame.captured(2).toInt();
    const int top = frame.captured(3).toInt(), bottom = frame.captured(4).toInt();
    const QRect area(FieldOf(client, QStringLiteral("Absolute upper-left X: +(-?\\d+)")),
                     FieldOf(client, QStringLiteral("Absolute upper-left Y: +(-?\\d+)")),
                     FieldOf(client, QStringLiteral("Width: +(\\d+)")),
                     FieldOf(client, QStringLiteral("Height: +(\\d+)")));
    return area.adjusted(-left, -top, right, bottom);
}

std::optional<QRect> DeviceScreen() {
    const QString root = XToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    if (root.isEmpty())
        return std::nullopt;
    return QRect(0, 0, FieldOf(root, QStringLiteral("Width: +(\\d+)")),
                 FieldOf(root, QStringLiteral("Height: +(\\d+)")));
}

} // namespace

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

    // The same in the screen's pixels, where a fractional scale's rounding shows.
    const std::optional<QRect> deviceFrame = DeviceFrame(window.winId());
    const std::optional<QRect> deviceScreen = DeviceScreen();
    ASSERT_TRUE(deviceFrame && deviceScreen) << "xwininfo or xprop could not read the window";
    SCOPED_TRACE(QStringLiteral("device pixels: screen %1x%2, frame %3,%4 %5x%6")
                     .arg(deviceScreen->width())
                     .arg(deviceScreen->height())
                     .arg(deviceFrame->x())
                     .arg(deviceFrame->y())
                     .arg(deviceFrame->width())
                     .arg(deviceFrame->height())
                     .toStdString());
    EXPECT_TRUE(deviceScreen->contains(*deviceFrame));
}
