// End to end on a real X server: capture from the main window, drag with xdotool, mark up, copy,
// read the clipboard back with xclip, pin. Run through run_on_xvfb.sh, which provides the display.
#include "CaptureScreenView.h"
#include "CaptureSession.h"
#include "CaptureTestSupport.h"
#include "CaptureToolbar.h"
#include "DesktopGrab.h"
#include "FakeNetworkAccessManager.h"
#include "MainDialog.h"
#include "MyMessageBox.h"
#include "PinWindow.h"
#include "Schedule.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "ScreenCaptureDialog.h"
#include "ScreenPixels.h"
#include "TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestCaptureEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void captureCopyAndReadBack();
    void grabMatchesQtGrab();
    void selectionAcrossMonitors();
    void windowUnderThePointer();
    void escapeAfterReplacingAFile();
    void firstPressRightAfterOpening_data();
    void firstPressRightAfterOpening();
    void reminderAboveOverlay_data();
    void reminderAboveOverlay();

private:
    // The frame the window manager put around window (root pixels), as xwininfo reports it; or
    // the window itself.
    QRect frameOf(QWidget *window, bool frame = true);
    // The clipboard's picture, read back through xclip.
    QImage clipboardPicture();
    // Runs a tool without blocking the event loop, which has to answer the X selection requests.
    QByteArray run(const QString &program, const QStringList &args);
    void xdotool(const QStringList &args) { run(u"xdotool"_s, args); }
    // Physical X coordinates of a logical point.
    QStringList at(const QPoint &logical) const;
    QStringList at(QWidget *w) const { return at(w->mapToGlobal(w->rect().center())); }
    // Presses the left button at from, moves to to in two steps and lets go.
    void xdrag(const QPoint &from, const QPoint &to);
    ScreenCaptureDialog *overlay() const;
    void saveShot(const QString &name);
    // The window that has the keyboard, as the window manager says (_NET_ACTIVE_WINDOW).
    WId activeWindow();
    // The window manager's stacking order, bottom first (_NET_CLIENT_LIST_STACKING).
    QList<WId> stackingOrder();

    qreal m_ratio = 1;
    QString m_output;
};

void TestCaptureEndToEnd::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (run through run_on_xvfb.sh)");
    m_ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    m_output = qEnvironmentVariable("QPA_E2E_OUTPUT", QDir::currentPath());
    QDir().mkpath(m_output);
    MyMessageBox::setAutoAnswer(true);
    installFakeNetwork();
}

QByteArray TestCaptureEndToEnd::run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished();
        qWarning("%s timed out", qPrintable(program));
    }
    return process.readAllStandardOutput();
}

QStringList TestCaptureEndToEnd::at(const QPoint &logical) const
{
    return {QString::number(qRound(logical.x() * m_ratio)), QString::number(qRound(logical.y() * m_ratio))};
}

ScreenCaptureDialog *TestCaptureEndToEnd::overlay() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<ScreenCaptureDialog *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

void TestCaptureEndToEnd::xdrag(const QPoint &from, const QPoint &to)
{
    xdotool(QStringList{u"mousemove"_s} + at(from) + QStringList{u"mousedown"_s, u"1"_s} + QStringList{u"mousemove"_s}
            + at((from + to) / 2) + QStringList{u"sleep"_s, u"0.1"_s} + QStringList{u"mousemove"_s} + at(to)
            + QStringList{u"sleep"_s, u"0.1"_s} + QStringList{u"mouseup"_s, u"1"_s});
}

void TestCaptureEndToEnd::saveShot(const QString &name)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(shot.save(QDir(m_output).filePath(name)));
}

void TestCaptureEndToEnd::captureCopyAndReadBack()
{
    // The desktop without the main window: what the picture must show where the window was.
    const QImage bare = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    MainDialog main;
    main.move(120, 80);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(300);

    // The title strip's capture button, clicked as a user would, after resting on it until its
    // tool tip shows: the tip must not end up in the picture.
    auto *screenCut = main.findChild<QToolButton *>(u"btnScreenCut_"_s);
    main.activateWindow();
    const QPoint cutCentre = screenCut->mapToGlobal(screenCut->rect().center());
    xdotool(QStringList{u"mousemove"_s} + at(cutCentre - QPoint(3, 0))
            + QStringList{u"sleep"_s, u"0.2"_s, u"mousemove"_s} + at(cutCentre));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    QRect tip;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::ToolTip)
            tip = w->geometry();
    }
    QVERIFY(!tip.isEmpty());
    QTest::qWait(200);
    xdotool({u"click"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT(overlay() != nullptr, 5000);
    QPointer<ScreenCaptureDialog> capture = overlay();
    QVERIFY(QTest::qWaitForWindowExposed(capture.data()));
    QTRY_COMPARE(capture->geometry(), QGuiApplication::primaryScreen()->virtualGeometry());
    // The picture was taken before the overlay appeared, with the main window (and the tip of
    // its button) already gone, and it is back once the overlay is.
    QVERIFY(!main.isVisible());
    QCOMPARE(capture->screenshot().size(), QGuiApplication::primaryScreen()->virtualGeometry().size() * m_ratio);
    {
        const QRect window = (main.geometry() | tip) & QRect(QPoint(0, 0), bare.deviceIndependentSize().toSize());
        const QRect pixels(window.topLeft() * m_ratio, window.size() * m_ratio);
        const QImage taken = capture->screenshot().toImage().copy(pixels).convertToFormat(QImage::Format_RGB32);
        const QImage expected = bare.copy(pixels);
        QCOMPARE(taken.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < taken.height(); ++y) {
            for (int x = 0; x < taken.width(); ++x)
                differing += taken.pixel(x, y) != expected.pixel(x, y);
        }
        QVERIFY2(differing == 0,
                 qPrintable(u"%1 pixels of the main window or its tip in the picture"_s.arg(differing)));
    }

    // Before the first press: the veil, the hint and the magnifier beside the cursor.
    xdotool(QStringList{u"mousemove"_s} + at(QPoint(420, 330)));
    QTest::qWait(300);
    saveShot(u"capture_hint_magnifier.png"_s);

    xdotool(QStringList{u"mousemove"_s} + at(QPoint(100, 100)) + QStringList{u"mousedown"_s, u"1"_s}
            + QStringList{u"mousemove"_s} + at(QPoint(200, 170)) + QStringList{u"sleep"_s, u"0.1"_s}
            + QStringList{u"mousemove"_s} + at(QPoint(300, 250)) + QStringList{u"sleep"_s, u"0.1"_s});
    QTRY_COMPARE(capture->captureState(), int(ScreenCaptureDialog::Selecting));
    QTest::qWait(200);
    saveShot(u"capture_selecting.png"_s);
    xdotool({u"mouseup"_s, u"1"_s});
    QTRY_COMPARE(capture->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(capture->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
    const QSize pixels = QSize(200, 150) * m_ratio;
    QCOMPARE(capture->findChild<QLabel *>(u"size_"_s)->text(), u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    auto *toolbar = capture->findChild<CaptureToolbar *>(u"toolbar_"_s);
    QVERIFY(toolbar->isVisible());
    QCOMPARE(toolbar->pos(), QPoint(100, 255));

    // A rectangle and an arrow, drawn with the toolbar's tools.
    const auto clickButton = [&](const QString &name) {
        auto *button = capture->findChild<QToolButton *>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        xdotool(QStringList{u"mousemove"_s} + at(button) + QStringList{u"click"_s, u"1"_s});
    };
    clickButton(u"rectangle_"_s);
    QTRY_COMPARE(toolbar->tool(), int(Annotation::Rectangle));
    xdrag(QPoint(120, 120), QPoint(180, 170));
    QTRY_COMPARE(capture->annotations().annotations().size(), 1);
    clickButton(u"arrow_"_s);
    QTRY_COMPARE(toolbar->tool(), int(Annotation::Arrow));
    xdrag(QPoint(200, 130), QPoint(280, 220));
    QTRY_COMPARE(capture->annotations().annotations().size(), 2);
    QCOMPARE(capture->annotations().annotations().at(0).points, (QList<QPointF>{{20, 20}, {80, 70}}));
    QCOMPARE(capture->annotations().annotations().at(1).points, (QList<QPointF>{{100, 30}, {180, 120}}));
    xdotool(QStringList{u"mousemove"_s} + at(QPoint(330, 200)));
    QTest::qWait(300);
    saveShot(u"capture_annotations_toolbar.png"_s);

    clickButton(u"copy_"_s);
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());

    const QByteArray targets = run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"TARGETS"_s, u"-o"_s});
    QVERIFY2(targets.contains("image/png"), targets.constData());
    const QByteArray png = run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s});
    QImage copied;
    QVERIFY(copied.loadFromData(png, "PNG"));
    QCOMPARE(copied.size(), pixels);
    copied = copied.convertToFormat(QImage::Format_RGB32);
    const QRgb ink = CaptureToolbar::palette().first().rgb();
    const auto pixel = [&](const QPoint &logical) { return copied.pixel(logical * m_ratio) | 0xff000000; };
    // The rectangle's left edge and the middle of the arrow's shaft carry the ink...
    QCOMPARE(pixel(QPoint(20, 45)), ink);
    QCOMPARE(pixel(QPoint(80, 45)), ink);
    QCOMPARE(pixel(QPoint(140, 75)), ink);
    // ...inside the rectangle and beside the arrow the desktop shows as it was.
    QImage desktop = capture->screenshot().toImage().copy(QRect(QPoint(100, 100) * m_ratio, pixels));
    desktop = desktop.convertToFormat(QImage::Format_RGB32);
    for (const QPoint &p : {QPoint(50, 45), QPoint(150, 40), QPoint(10, 140)})
        QCOMPARE(pixel(p), desktop.pixel(p * m_ratio) | 0xff000000);
    // All of it is the picture the overlay hands out: the clipboard carries pixels only.
    QImage expected = capture->selectedPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    QCOMPARE(copied, expected);
    QVERIFY(copied.save(QDir(m_output).filePath(u"clipboard.png"_s)));

    // Pinned: the overlay closes and the marked picture stays where it was taken.
    clickButton(u"pin_"_s);
    QTRY_VERIFY_WITH_TIMEOUT(capture.isNull(), 5000);
    QCOMPARE(PinWindow::openPins().size(), 1);
    QPointer<PinWindow> pin = PinWindow::openPins().first();
    QVERIFY(QTest::qWaitForWindowExposed(pin.data()));
    QTRY_COMPARE(pin->mapToGlobal(pin->pictureRect().topLeft()), QPoint(100, 100));
    xdotool(QStringList{u"mousemove"_s} + at(QPoint(600, 500)));
    QTest::qWait(300);
    saveShot(u"capture_pin.png"_s);
    QImage onScreen = QGuiApplication::primaryScreen()
                          ->grabWindow(0)
                          .toImage()
                          .copy(QRect(QPoint(100, 100) * m_ratio, pixels))
                          .convertToFormat(QImage::Format_RGB32);
    onScreen.setDevicePixelRatio(1);
    QCOMPARE(onScreen, expected);
    // A double click closes it.
    xdotool(QStringList{u"mousemove"_s} + at(QPoint(150, 200))
            + QStringList{u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT(pin.isNull(), 5000);
    QVERIFY(PinWindow::openPins().isEmpty());

    // The overlay keeps the keyboard: Escape closes it and the main window deletes it.
    xdotool(QStringList{u"mousemove"_s} + at(screenCut) + QStringList{u"click"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT(overlay() != nullptr, 5000);
    capture = overlay();
    QVERIFY(QTest::qWaitForWindowExposed(capture.data()));
    QTest::qWait(200);
    xdotool({u"key"_s, u"Escape"_s});
    QTRY_VERIFY_WITH_TIMEOUT(capture.isNull(), 5000);
    QVERIFY(main.isVisible());
}

void TestCaptureEndToEnd::grabMatchesQtGrab()
{
    // The display's own pixels (shared memory where it has it) are Qt's, channel for channel and
    // at every ratio: a window of pure colours and a ramp, then the whole screen compared.
    QPixmap pattern(300, 200);
    {
        QPainter p(&pattern);
        p.fillRect(0, 0, 100, 100, QColor(255, 0, 0));
        p.fillRect(100, 0, 100, 100, QColor(0, 255, 0));
        p.fillRect(200, 0, 100, 100, QColor(0, 0, 255));
        QLinearGradient ramp(0, 0, 300, 0);
        ramp.setColorAt(0, QColor(10, 60, 200));
        ramp.setColorAt(1, QColor(250, 180, 20));
        p.fillRect(0, 100, 300, 100, ramp);
    }
    QLabel colours;
    colours.setWindowFlags(Qt::FramelessWindowHint);
    colours.setPixmap(pattern);
    colours.move(40, 40);
    colours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colours));
    QScreen *screen = QGuiApplication::primaryScreen();
    // Shown once the window manager has placed it and the display has its pixels.
    const auto shown = [screen] {
        const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            if (std::find(line, line + image.width(), qRgb(255, 0, 0)) != line + image.width())
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
    // The fast way is taken where the display offers it, and only there.
    const bool shared = !qEnvironmentVariable("QPA_XVFB_ARGS").contains(u"MIT-SHM"_s);
    QCOMPARE(!ScreenPixels::grab(QRect(0, 0, 8, 8)).isNull(), shared);
    const DesktopGrab::Pictures shots = DesktopGrab::grabScreens();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(shots.size(), screens.size());
    for (qsizetype i = 0; i < screens.size(); ++i) {
        // Compared as stored, with the byte RGB32 keeps at 0xff: at 0 the picture would turn
        // transparent when the screens' pictures are joined.
        const QImage expected = screens.at(i)->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage taken = shots.at(i).pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(taken.size(), expected.size());
        QCOMPARE(shots.at(i).ratio(), screens.at(i)->devicePixelRatio());
        int differing = 0;
        for (int y = 0; y < taken.height(); ++y) {
            const auto *a = reinterpret_cast<const quint32 *>(taken.constScanLine(y));
            const auto *b = reinterpret_cast<const quint32 *>(expected.constScanLine(y));
            for (int x = 0; x < taken.width(); ++x)
                differing += a[x] != b[x];
        }
        QCOMPARE(differing, 0);
    }
}

void TestCaptureEndToEnd::selectionAcrossMonitors()
{
    // Two monitors side by side (run_on_xorg_dummy.sh), at different ratios: a selection across the
    // boundary holds each monitor's own pixels, as the display shows them, and none of the part of
    // the desktop no monitor shows.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() != 2)
        QSKIP("needs two monitors side by side (capture_e2e_two_monitors)");
    // The run's factors reached Qt: the monitors differ in ratio.
    QVERIFY(screens.at(0)->devicePixelRatio() != screens.at(1)->devicePixelRatio());
    QList<QImage> shown;
    QList<QRect> native;
    for (QScreen *screen : screens) {
        shown.append(screen->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32));
        native.append(QRect(screen->geometry().topLeft(), shown.last().size()));
    }
    QVERIFY(native.at(0).right() + 1 == native.at(1).left());
    ScreenCaptureDialog d(DesktopGrab::grabScreens());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QWidget *first = d.geometry() == screens.at(0)->geometry() ? static_cast<QWidget *>(&d)
                                                               : static_cast<QWidget *>(d.screenViews().first());
    QCOMPARE(first->devicePixelRatio(), screens.at(0)->devicePixelRatio());

    // About 300 device pixels either side of the boundary, from the top down past the lower
    // monitor; on multiples of 30, whole logical pixels at every usual ratio.
    const int boundary = native.at(1).left();
    const int lower = qMin(native.at(0).height(), native.at(1).height());
    const int left = (boundary - 300) / 30 * 30;
    const QRect pixels(QPoint(left, 120), QPoint(left + 600, (lower + 60) / 30 * 30) - QPoint(1, 1));
    const qreal ratio = screens.at(0)->devicePixelRatio();
    const auto local = [&](const QPoint &device) { return QPointF(device - native.at(0).topLeft()) / ratio; };
    dragAt(first, local(pixels.topLeft()), local(pixels.bottomRight() + QPoint(1, 1)));
    QCOMPARE(d.captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d.selectionInDevicePixels(), pixels);

    const QImage copied = d.selectedPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(copied.size(), pixels.size());
    QCOMPARE(pixelsNotOfScreens(copied, pixels, native, shown), 0);
    QCOMPARE(d.selectedPixmap().devicePixelRatio(),
             qMax(screens.at(0)->devicePixelRatio(), screens.at(1)->devicePixelRatio()));
    QTest::qWait(300);
    QVERIFY(DesktopGrab::composeNative(DesktopGrab::grabScreens(), 1)
                .save(QDir(m_output).filePath(u"two_monitors_selection.png"_s)));
}

QRect TestCaptureEndToEnd::frameOf(QWidget *window, bool frame)
{
    // The window manager's frame is the window's ancestor that is a child of the root.
    QString id = QString::number(window->winId());
    QString out;
    const auto field = [&](const QString &name) {
        return QRegularExpression(name + uR"(:\s+(\S+))"_s).match(out).captured(1);
    };
    for (int depth = 0; depth < 8; ++depth) {
        out = QString::fromUtf8(run(u"xwininfo"_s, {u"-tree"_s, u"-stats"_s, u"-id"_s, id}));
        const QRegularExpressionMatch root = QRegularExpression(uR"(Root window id: (0x[0-9a-f]+))"_s).match(out);
        const QRegularExpressionMatch parent = QRegularExpression(uR"(Parent window id: (0x[0-9a-f]+))"_s).match(out);
        if (!frame || !root.hasMatch() || !parent.hasMatch() || parent.captured(1) == root.captured(1))
            break;
        id = parent.captured(1);
    }
    return QRect(field(u"Absolute upper-left X"_s).toInt(), field(u"Absolute upper-left Y"_s).toInt(),
                 field(u"Width"_s).toInt(), field(u"Height"_s).toInt());
}

QImage TestCaptureEndToEnd::clipboardPicture()
{
    QImage copied;
    copied.loadFromData(run(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s}), "PNG");
    return copied.convertToFormat(QImage::Format_RGB32);
}

void TestCaptureEndToEnd::windowUnderThePointer()
{
    if (QStandardPaths::findExecutable(u"xwininfo"_s).isEmpty()
        || QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
        QSKIP("needs xwininfo and a window manager (openbox)");
    // Two framed windows, the front one partly over the back one, with a native child control.
    QWidget back;
    back.setWindowTitle(u"back"_s);
    back.setStyleSheet(u"background: rgb(40, 120, 60);"_s);
    back.setGeometry(60, 60, 420, 300);
    QWidget front;
    front.setWindowTitle(u"front"_s);
    front.setStyleSheet(u"background: rgb(200, 80, 40);"_s);
    front.setGeometry(260, 200, 360, 260);
    QWidget control(&front);
    control.setAttribute(Qt::WA_NativeWindow);
    control.setStyleSheet(u"background: rgb(30, 30, 200);"_s);
    control.setGeometry(40, 50, 120, 40);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    front.show();
    QVERIFY(QTest::qWaitForWindowExposed(&front));
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(&front).height() > front.height() * m_ratio, 5000);
    QTest::qWait(300);
    const QRect frame = frameOf(&front);
    const QRect backFrame = frameOf(&back);
    QVERIFY(frame.intersects(backFrame));
    const QRect controlPixels = frameOf(&control, false);
    QVERIFY(frame.contains(controlPixels));
    QPoint origin;
    const QImage desktop
        = DesktopGrab::composeNative(DesktopGrab::grabScreens(), 1, &origin).convertToFormat(QImage::Format_RGB32);

    CaptureSession session;
    const auto capture = [&]() -> ScreenCaptureDialog * {
        session.start();
        if (!QTest::qWaitFor([&] { return session.overlay() && session.overlay()->isVisible(); }, 5000))
            return nullptr;
        if (!QTest::qWaitForWindowExposed(session.overlay()))
            return nullptr;
        // The other monitor's window too: a click there before it is mapped is lost.
        for (CaptureScreenView *view : session.overlay()->screenViews())
            if (!QTest::qWaitForWindowExposed(view))
                return nullptr;
        // The windows are read once the overlay is painted.
        if (!QTest::qWaitFor([&] { return session.overlay()->windowsRead(); }, 5000))
            return nullptr;
        QTest::qWait(200);
        return session.overlay();
    };
    const auto move = [&](const QPoint &device) {
        xdotool({u"mousemove"_s, QString::number(device.x()), QString::number(device.y())});
    };
    QPointer<ScreenCaptureDialog> d = capture();
    QVERIFY(d);

    // Hovering over the front window, away from its control, outlines its frame; a click takes it.
    const QPoint inFront = frame.bottomRight() - QPoint(30, 30);
    move(inFront - QPoint(5, 5));
    move(inFront);
    QTest::qWait(300);
    saveShot(u"window_outline.png"_s);
    xdotool({u"click"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), frame);
    saveShot(u"window_selected.png"_s);
    // Ctrl+C copies exactly those pixels and closes.
    xdotool({u"key"_s, u"ctrl+c"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 5000);
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
    QImage copied = clipboardPicture();
    QCOMPARE(copied, desktop.copy(frame.translated(-origin)));

    // Over the control: the control first, the wheel goes out to its window; the part of the back
    // window not covered is the back window.
    d = capture();
    QVERIFY(d);
    move(controlPixels.center() - QPoint(3, 3));
    move(controlPixels.center());
    QTest::qWait(300);
    saveShot(u"window_control_outline.png"_s);
    xdotool({u"click"_s, u"4"_s});
    QTest::qWait(200);
    xdotool({u"click"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), frame);
    // Right click: back to hovering; the control again once the wheel comes back in.
    xdotool({u"click"_s, u"3"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    xdotool({u"click"_s, u"5"_s});
    QTest::qWait(200);
    xdotool({u"click"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), controlPixels);
    xdotool({u"key"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 5000);
    QTRY_COMPARE(clipboardPicture(), desktop.copy(controlPixels.translated(-origin)));

    d = capture();
    QVERIFY(d);
    move(backFrame.topLeft() + QPoint(20, 20));
    move(backFrame.topLeft() + QPoint(25, 25));
    xdotool({u"click"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), backFrame);
    // A drag still selects freely.
    xdotool({u"click"_s, u"3"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    xdotool({u"mousemove"_s, u"300"_s, u"300"_s, u"mousedown"_s, u"1"_s, u"mousemove"_s, u"450"_s, u"380"_s, u"sleep"_s,
             u"0.1"_s, u"mousemove"_s, u"600"_s, u"420"_s, u"sleep"_s, u"0.1"_s, u"mouseup"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), QRect(300, 300, 300, 120));
    xdotool({u"key"_s, u"Escape"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 5000);

    // Two monitors (capture_e2e_two_monitors): a window across their boundary is taken whole, each
    // part at its own monitor's pixels.
    if (QGuiApplication::screens().size() != 2)
        return;
    const int boundary = QGuiApplication::screens().at(1)->geometry().left();
    QWidget across;
    across.setWindowTitle(u"across"_s);
    across.setStyleSheet(u"background: rgb(150, 40, 160);"_s);
    across.resize(300, 200);
    across.show();
    QVERIFY(QTest::qWaitForWindowExposed(&across));
    xdotool({u"windowmove"_s, QString::number(across.winId()), QString::number(boundary - 150), u"100"_s});
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(&across).left() < boundary && frameOf(&across).right() > boundary, 5000);
    QTest::qWait(300);
    const QRect acrossFrame = frameOf(&across);
    const QImage twoMonitors
        = DesktopGrab::composeNative(DesktopGrab::grabScreens(), 1, &origin).convertToFormat(QImage::Format_RGB32);
    d = capture();
    QVERIFY(d);
    move(QPoint(acrossFrame.right() - 20, acrossFrame.center().y()));
    move(QPoint(acrossFrame.right() - 25, acrossFrame.center().y()));
    QTest::qWait(300);
    xdotool({u"click"_s, u"1"_s});
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels().translated(origin), acrossFrame);
    QVERIFY(DesktopGrab::composeNative(DesktopGrab::grabScreens(), 1)
                .save(QDir(m_output).filePath(u"window_across_monitors.png"_s)));
    xdotool({u"key"_s, u"ctrl+c"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull(), 5000);
    QTRY_COMPARE(clipboardPicture(), twoMonitors.copy(acrossFrame.translated(-origin)));
}

// Saving over a file asks twice (the file dialog, then whether to replace it); once both are
// answered from the keyboard, Escape pressed on the desktop still closes the overlay.
void TestCaptureEndToEnd::escapeAfterReplacingAFile()
{
    if (QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
        QSKIP("needs a window manager (openbox)");
    QTemporaryDir folder;
    const QString existing = folder.filePath(u"shot.png"_s);
    QImage old(8, 8, QImage::Format_RGB32);
    old.fill(Qt::red);
    QVERIFY(old.save(existing));

    CaptureSession session;
    session.start();
    QTRY_VERIFY(session.overlay() && session.overlay()->isVisible());
    QPointer<ScreenCaptureDialog> d = session.overlay();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTest::qWait(200);
    xdrag(QPoint(100, 100), QPoint(300, 220));
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));

    // The dialogs run their own event loops inside Ctrl+S: they are answered from timers, one
    // for each (Qt does not fire a timer again while its slot is still running).
    bool named = false;
    bool replaced = false;
    int ticks = 0;
    const auto modalDialog = [&]() -> QWidget * {
        QWidget *modal = QApplication::activeModalWidget();
        // A dialog nobody answers would hold the test in its event loop for ever.
        if (modal && ++ticks > 200) {
            modal->close();
            return nullptr;
        }
        return modal && modal->isActiveWindow() ? modal : nullptr;
    };
    QTimer nameTimer;
    connect(&nameTimer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(modalDialog()); dialog && !named) {
            named = true;
            dialog->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(existing);
            xdotool({u"key"_s, u"Return"_s});
        }
    });
    QTimer replaceTimer;
    connect(&replaceTimer, &QTimer::timeout, this, [&] {
        if (qobject_cast<QMessageBox *>(modalDialog()) && named && !replaced) {
            replaced = true;
            xdotool({u"key"_s, u"alt+y"_s});
        }
    });
    nameTimer.start(100);
    replaceTimer.start(100);
    xdotool({u"key"_s, u"ctrl+s"_s});
    QTRY_VERIFY_WITH_TIMEOUT(replaced && !QApplication::activeModalWidget(), 10000);
    QTRY_COMPARE(QImage(existing).size(), d->selectionInDevicePixels().size());

    QTest::qWait(300);
    xdotool({u"key"_s, u"Escape"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull() || !d->isVisible(), 5000);
}

void TestCaptureEndToEnd::firstPressRightAfterOpening_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("click on a window") << true;
    QTest::newRow("drag") << false;
}

void TestCaptureEndToEnd::firstPressRightAfterOpening()
{
    QFETCH(bool, click);
    if (QStandardPaths::findExecutable(u"xwininfo"_s).isEmpty()
        || QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
        QSKIP("needs xwininfo and a window manager (openbox)");
    QWidget window;
    window.setWindowTitle(u"target"_s);
    window.setStyleSheet(u"background: rgb(200, 80, 40);"_s);
    window.setGeometry(200, 150, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(&window).height() > window.height() * m_ratio, 5000);
    const QRect frame = frameOf(&window);
    const QPoint start = frame.center();
    const QPoint end = start + QPoint(120, 90);
    xdotool({u"mousemove"_s, QString::number(start.x()), QString::number(start.y())});

    CaptureSession session;
    for (int round = 0; round < 6; ++round) {
        // The press goes as soon as the overlay is viewable, from a process already waiting for it:
        // before the overlay painted or read the windows, with no motion over it before, and soon
        // after the last round's click at the same place (which Qt pairs into a double click).
        const QString search = u"xdotool search --onlyvisible --name '^screen_capture_widget$'"_s;
        const QString press = click ? u"xdotool click 1"_s
                                    : u"xdotool mousedown 1 mousemove %1 %2 mouseup 1"_s.arg(end.x()).arg(end.y());
        QProcess presser;
        presser.start(u"sh"_s, {u"-c"_s, u"until %1 >/dev/null; do :; done; %2"_s.arg(search, press)});
        QVERIFY(presser.waitForStarted());
        session.start();
        QVERIFY(QTest::qWaitFor([&] { return presser.state() == QProcess::NotRunning; }, 10000));
        QPointer<ScreenCaptureDialog> d = session.overlay();
        QVERIFY(d);
        QTRY_COMPARE_WITH_TIMEOUT(d->captureState(), int(ScreenCaptureDialog::Selected), 5000);
        if (click) {
            QTRY_COMPARE(d->selectionInDevicePixels().size(), frame.size());
        } else {
            const QRect dragged = d->selectionInDevicePixels();
            QCOMPARE(dragged.size(), QSize(120, 90));
        }
        // A click where the next round presses (the selection's corner: nothing changes).
        if (!click)
            xdotool({u"mousemove"_s, QString::number(start.x()), QString::number(start.y()), u"click"_s, u"1"_s});
        xdotool({u"key"_s, u"Escape"_s});
        QTRY_VERIFY(d.isNull());
    }
}

WId TestCaptureEndToEnd::activeWindow()
{
    return run(u"xdotool"_s, {u"getactivewindow"_s}).trimmed().toULongLong();
}

QList<WId> TestCaptureEndToEnd::stackingOrder()
{
    // "_NET_CLIENT_LIST_STACKING: window id # 0x400007, 0x600003"
    const QByteArray line = run(u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s});
    QList<WId> ids;
    for (const QByteArray &id : line.mid(line.indexOf('#') + 1).split(','))
        ids.append(id.trimmed().toULongLong(nullptr, 16));
    return ids;
}

void TestCaptureEndToEnd::reminderAboveOverlay_data()
{
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("the first reminder") << false;
    QTest::newRow("one more in the open window") << true;
}

// A reminder that falls due while the overlay is open comes at once, above every window of the
// overlay in the window manager's stacking order (so does the window when it was open before), and
// the overlay keeps the keyboard: an arrow key still moves the selection, Escape still closes it.
// Once the overlay is gone it is an ordinary reminder: a click gives it the keyboard, and Escape
// answers it.
void TestCaptureEndToEnd::reminderAboveOverlay()
{
    QFETCH(bool, openBefore);
    if (QStandardPaths::findExecutable(u"xprop"_s).isEmpty() || QStandardPaths::findExecutable(u"openbox"_s).isEmpty())
        QSKIP("needs xprop and a window manager (openbox)");
    QDateTime now(QDate(2026, 5, 8), QTime(9, 59, 30));
    ScheduleMgr mgr;
    mgr.setClock([&now] { return now; });
    for (const QTime &time : {QTime(9, 59), QTime(10, 0)}) {
        if (time < now.time() && !openBefore)
            continue;
        Schedule meeting;
        meeting.type = OnlyToday;
        meeting.setDateTime(now.date(), time);
        meeting.description = u"截图时到点的提醒"_s + time.toString(u"HH:mm"_s);
        QVERIFY(mgr.addSchedule(meeting));
    }
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), openBefore ? 1 : 0);

    CaptureSession session;
    // As the main window joins them.
    connect(&session, &CaptureSession::opened, &mgr, [&] { mgr.setCover(session.overlay()); });
    connect(&session, &CaptureSession::finished, &mgr, [&] { mgr.setCover(nullptr); });
    session.start();
    QTRY_VERIFY(session.overlay() && session.overlay()->isVisible());
    QPointer<ScreenCaptureDialog> d = session.overlay();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), d->winId(), 5000);
    const QList<WId> overlayWindows = d->windowIds();
    const auto above = [&](QWidget *window) {
        const QList<WId> order = stackingOrder();
        const qsizetype at = order.indexOf(window->winId());
        return at >= 0 && std::all_of(overlayWindows.cbegin(), overlayWindows.cend(), [&](WId overlay) {
                   return order.contains(overlay) && order.indexOf(overlay) < at;
               });
    };
    if (openBefore)
        QTRY_VERIFY_WITH_TIMEOUT(above(mgr.reminderWindow()), 5000);
    xdrag(QPoint(100, 100), QPoint(300, 220));
    QTRY_COMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    const QRect selected = d->selectionInDevicePixels();

    now = now.addSecs(30);
    mgr.onTimeout();
    QCOMPARE(mgr.reminders().size(), openBefore ? 2 : 1);
    QPointer<ScheduleNotifyDialog> reminder = mgr.reminderWindow();
    QVERIFY(reminder);
    QTRY_VERIFY(reminder->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(reminder));
    QTRY_VERIFY_WITH_TIMEOUT(above(reminder), 5000);
    QTest::qWait(300);
    saveShot(openBefore ? u"reminders_above_overlay.png"_s : u"reminder_above_overlay.png"_s);
    // The overlay still has the keyboard (the window of the screen clicked last hands its keys
    // on): nothing moved it to the reminder.
    QVERIFY(overlayWindows.contains(activeWindow()));
    QVERIFY(QGuiApplication::focusWindow() && overlayWindows.contains(QGuiApplication::focusWindow()->winId()));
    xdotool({u"key"_s, u"Right"_s});
    QTRY_VERIFY(d->selectionInDevicePixels().x() > selected.x());
    QVERIFY(above(reminder));
    xdotool({u"key"_s, u"Escape"_s});
    QTRY_VERIFY_WITH_TIMEOUT(d.isNull() || !d->isVisible(), 5000);
    QCOMPARE(mgr.reminders().size(), openBefore ? 2 : 1);
    QVERIFY(reminder->isVisible());

    // An ordinary reminder again: it belongs to no window, a click gives it the keyboard.
    QCOMPARE(reminder->windowHandle()->transientParent(), nullptr);
    xdotool(QStringList{u"mousemove"_s} + at(reminder->mapToGlobal(QPoint(reminder->width() / 2, 40)))
            + QStringList{u"click"_s, u"1"_s});
    QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), reminder->winId(), 5000);
    xdotool({u"key"_s, u"Escape"_s});
    QTRY_VERIFY(mgr.reminders().isEmpty());
    QVERIFY(mgr.schedules().isEmpty());
    QVERIFY(reminder.isNull() || !reminder->isVisible());
}

QPA_TEST_MAIN(TestCaptureEndToEnd)
#include "tst_capture_e2e.moc"
