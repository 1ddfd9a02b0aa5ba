// The overlay's geometry without windows: where each screen lies and how its windows map to the
// overlay, and the selection model (drags, a window taken with a click, exact device pixels).
#include "CaptureSelection.h"
#include "OverlayScreens.h"
#include "TestMain.h"

#include <QtTest>

namespace {

DesktopGrab::ScreenShot shot(const QRect &geometry, qreal ratio)
{
    QPixmap pixmap(geometry.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    return {geometry, pixmap};
}

// A 1920x1080 screen at 150 % (1280x720 points) left of a 1920x1080 one at 100 %, as Qt 6 places
// them: native top-lefts kept, sizes scaled.
DesktopGrab::Pictures mixed()
{
    return {shot(QRect(0, 0, 1280, 720), 1.5), shot(QRect(1920, 0, 1920, 1080), 1)};
}

} // namespace

class TestCaptureGeometry : public QObject
{
    Q_OBJECT

private slots:
    void screensInOverlaySpace();
    void homeIsThePointersScreen();
    void handlesAsLargeOnEveryScreen();
    void screenGoneAndSeated();
    void dragIsExactInDevicePixels_data();
    void dragIsExactInDevicePixels();
    void windowUnderThePointer_data();
    void windowUnderThePointer();
    void wheelGoesOutAndIn();
    void clickTakesTheWindowDragSelectsFreely();
    void clickBeforeTheWindowsAreKnown_data();
    void clickBeforeTheWindowsAreKnown();
};

void TestCaptureGeometry::screensInOverlaySpace()
{
    const OverlayScreens screens(mixed(), QPoint(10, 10));
    QCOMPARE(screens.ratio(), 1.5);
    // 3840 device pixels across at 1.5 a unit.
    QCOMPARE(screens.area(), QRect(0, 0, 2560, 720));
    QCOMPARE(screens.count(), 2);
    QCOMPARE(screens.at(0).rect, QRect(0, 0, 1280, 720));
    QCOMPARE(screens.at(1).rect, QRect(1280, 0, 1280, 720));
    QCOMPARE(screens.at(1).scale, 1 / 1.5);
    // A point of the right screen's window and back; past its left edge it continues onto the left one.
    QCOMPARE(screens.toOverlay(1, QPointF(300, 150)), QPointF(1480, 100));
    QCOMPARE(screens.toLocal(1, QPointF(1480, 100)), QPointF(300, 150));
    QCOMPARE(screens.toOverlay(1, QPointF(-300, 0)), QPointF(1080, 0));
    QCOMPARE(screens.toPixels(QRect(1480, 100, 200, 100)), QRect(2220, 150, 300, 150));
    QCOMPARE(screens.screenAt(QPoint(1300, 10)), QRect(1280, 0, 1280, 720));
    QCOMPARE(screens.screenAround(QRect(1200, 600, 200, 120)), QRect(0, 0, 1280, 720));
    QCOMPARE(screens.ratioOver(QRect(1300, 0, 10, 10)), 1.0);
    QCOMPARE(screens.ratioOver(QRect(1200, 0, 200, 10)), 1.5);
}

void TestCaptureGeometry::homeIsThePointersScreen()
{
    const OverlayScreens screens(mixed(), QPoint(2500, 500));
    QCOMPARE(screens.at(0).geometry, QRect(1920, 0, 1920, 1080));
    QCOMPARE(screens.indexAt(QPoint(100, 100)), 1);
    QCOMPARE(screens.indexAt(QPoint(1400, 100)), 0);
}

void TestCaptureGeometry::handlesAsLargeOnEveryScreen()
{
    const OverlayScreens screens(mixed(), QPoint());
    QCOMPARE(screens.handleSizeAt(QPoint(100, 100)), 7);
    // 7 window pixels at 100 % are 10.5 overlay units at 1.5: rounded.
    QCOMPARE(screens.handleSizeAt(QPoint(1400, 100)), 11);
    QCOMPARE(screens.handleMargin(), 11);
}

void TestCaptureGeometry::screenGoneAndSeated()
{
    OverlayScreens screens(mixed(), QPoint());
    QCOMPARE(screens.indexOfGeometry(QRect(1920, 0, 1920, 1080)), 1);
    screens.remove(1);
    QCOMPARE(screens.rects(), QList<QRect>{QRect(0, 0, 1280, 720)});
    QCOMPARE(screens.screenAt(QPoint(1400, 10)), screens.area());

    OverlayScreens seated(mixed(), QPoint());
    seated.seat(1);
    QCOMPARE(seated.at(0).geometry, QRect(1920, 0, 1920, 1080));
    QCOMPARE(seated.rects(), QList<QRect>{QRect(1280, 0, 1280, 720)});
}

void TestCaptureGeometry::dragIsExactInDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<QRect>("pixels");
    // 400 device pixels on a 150 % screen are 266.67 points: the selection is 400 pixels, not 401.
    QTest::newRow("400 px at 150 %") << 1.5 << QPointF(100, 100) << QPointF(100 + 400 / 1.5, 100 + 300 / 1.5)
                                     << QRect(150, 150, 400, 300);
    QTest::newRow("odd pixels at 150 %") << 1.5 << QPointF(1 / 1.5, 1 / 1.5) << QPointF(334 / 1.5, 3)
                                         << QRect(1, 1, 333, 4);
    QTest::newRow("ratio 1") << 1.0 << QPointF(300, 250) << QPointF(100, 100) << QRect(100, 100, 200, 150);
    QTest::newRow("ratio 1.25") << 1.25 << QPointF(100, 100) << QPointF(300, 250) << QRect(125, 125, 250, 188);
    QTest::newRow("ratio 2, half points") << 2.0 << QPointF(10.5, 10) << QPointF(20, 20.5) << QRect(21, 20, 19, 21);
}

void TestCaptureGeometry::dragIsExactInDevicePixels()
{
    QFETCH(qreal, ratio);
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(QRect, pixels);
    CaptureSelection s;
    s.setSpace(ratio, QRect(0, 0, 800, 600), {QRect(0, 0, qRound(800 * ratio), qRound(600 * ratio))});
    s.begin(press);
    s.extend((press + release) / 2);
    QVERIFY(s.finish(release));
    QCOMPARE(s.state(), CaptureSelection::Selected);
    QCOMPARE(s.pixels(), pixels);
}

void TestCaptureGeometry::windowUnderThePointer_data()
{
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QRect>("outlined");
    // Front to back: a window (with a button in a panel) over a larger one behind it.
    QTest::newRow("front window") << QPointF(110, 110) << QRect(100, 100, 300, 200);
    QTest::newRow("the part of the back one not covered") << QPointF(50, 50) << QRect(0, 0, 500, 400);
    QTest::newRow("innermost part") << QPointF(130, 130) << QRect(125, 125, 50, 20);
    QTest::newRow("the panel beside the button") << QPointF(200, 130) << QRect(120, 120, 200, 100);
    QTest::newRow("desktop") << QPointF(700, 500) << QRect();
    // Clipped to the screens: the back window reaches past the right edge of the desktop.
    QTest::newRow("clipped") << QPointF(790, 10) << QRect(600, 0, 200, 50);
}

void TestCaptureGeometry::windowUnderThePointer()
{
    QFETCH(QPointF, pointer);
    QFETCH(QRect, outlined);
    CaptureSelection s;
    s.setSpace(1, QRect(0, 0, 800, 600), {QRect(0, 0, 800, 600)});
    s.setTargets({{QRect(100, 100, 300, 200), -1},
                  {QRect(120, 120, 200, 100), 0},
                  {QRect(125, 125, 50, 20), 1},
                  {QRect(0, 0, 500, 400), -1},
                  {QRect(600, 0, 400, 50), -1}});
    s.hover(pointer);
    QCOMPARE(s.hovered(), outlined);
    QCOMPARE(s.hoveredRect(), outlined);
}

void TestCaptureGeometry::wheelGoesOutAndIn()
{
    CaptureSelection s;
    s.setSpace(1, QRect(0, 0, 800, 600), {QRect(0, 0, 800, 600)});
    s.setTargets({{QRect(100, 100, 300, 200), -1}, {QRect(120, 120, 200, 100), 0}, {QRect(125, 125, 50, 20), 1}});
    QVERIFY(s.hover(QPointF(130, 130)));
    QCOMPARE(s.hovered(), QRect(125, 125, 50, 20));
    QVERIFY(s.widen(1));
    QCOMPARE(s.hovered(), QRect(120, 120, 200, 100));
    QVERIFY(s.widen(1));
    QCOMPARE(s.hovered(), QRect(100, 100, 300, 200));
    QVERIFY(!s.widen(1));
    // Moving inside the same window keeps how far out the wheel went.
    QVERIFY(!s.hover(QPointF(140, 135)));
    QCOMPARE(s.hovered(), QRect(100, 100, 300, 200));
    QVERIFY(s.widen(-2));
    QCOMPARE(s.hovered(), QRect(125, 125, 50, 20));
}

void TestCaptureGeometry::clickTakesTheWindowDragSelectsFreely()
{
    CaptureSelection s;
    // 150 %: the window's frame is in device pixels and stays exact.
    s.setSpace(1.5, QRect(0, 0, 800, 600), {QRect(0, 0, 1200, 900)});
    s.setTargets({{QRect(301, 151, 401, 201), -1}});
    s.hover(QPointF(300, 150));
    s.begin(QPointF(300, 150));
    s.extend(QPointF(301, 150));
    QVERIFY(s.finish(QPointF(301, 150)));
    QCOMPARE(s.pixels(), QRect(301, 151, 401, 201));
    QCOMPARE(s.rect(), QRect(201, 101, 267, 134));
    // Nothing is outlined while a selection is up.
    QCOMPARE(s.hovered(), QRect());

    s.clear();
    s.hover(QPointF(300, 150));
    s.begin(QPointF(300, 150));
    s.extend(QPointF(350, 160));
    QVERIFY(s.finish(QPointF(400, 200)));
    QCOMPARE(s.pixels(), QRect(450, 225, 150, 75));

    // A click where no window is selects nothing.
    s.clear();
    s.hover(QPointF(10, 10));
    s.begin(QPointF(10, 10));
    QVERIFY(!s.finish(QPointF(10, 10)));
    QCOMPARE(s.state(), CaptureSelection::Idle);
}

void TestCaptureGeometry::clickBeforeTheWindowsAreKnown_data()
{
    QTest::addColumn<bool>("windowsFirst");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<QRect>("selected"); // picture pixels; null: nothing
    // No move over the window before the press: the press itself finds it.
    QTest::newRow("click, windows known") << true << QPointF(150, 150) << QRect(100, 100, 300, 200);
    // The list comes after the click, and the click takes the window then.
    QTest::newRow("click, windows later") << false << QPointF(150, 150) << QRect(100, 100, 300, 200);
    QTest::newRow("drag, windows later") << false << QPointF(250, 200) << QRect(150, 150, 100, 50);
    QTest::newRow("click beside, windows later") << false << QPointF(600, 500) << QRect();
}

void TestCaptureGeometry::clickBeforeTheWindowsAreKnown()
{
    QFETCH(bool, windowsFirst);
    QFETCH(QPointF, release);
    QFETCH(QRect, selected);
    const QList<CaptureSelection::Target> windows{{QRect(100, 100, 300, 200), -1}};
    CaptureSelection s;
    s.setSpace(1, QRect(0, 0, 800, 600), {QRect(0, 0, 800, 600)});
    if (windowsFirst)
        QVERIFY(!s.setTargets(windows));
    const QPointF press = release.x() > 500 ? release : QPointF(150, 150);
    s.begin(press);
    s.extend(release);
    const bool now = s.finish(release);
    const bool later = !windowsFirst && s.setTargets(windows);
    QCOMPARE(now || later, !selected.isNull());
    QCOMPARE(later, !windowsFirst && selected.size() == windows.first().pixels.size());
    QCOMPARE(s.pixels(), selected);
    // Taken once only: the list read again changes nothing.
    QVERIFY(!s.setTargets(windows));
}

QPA_TEST_MAIN(TestCaptureGeometry)
#include "tst_capture_geometry.moc"
