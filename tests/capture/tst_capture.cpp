// Tests of the capture overlay: selection, toolbar, copy and save, and the desktop picture.
#include "Annotation.h"
#include "CaptureActions.h"
#include "CaptureScreenView.h"
#include "CaptureSession.h"
#include "CaptureTestSupport.h"
#include "DesktopGrab.h"
#include "FakeNetworkAccessManager.h"
#include "FileDialogs.h"
#include "GlobalSettings.h"
#include "ImageFile.h"
#include "MainDialog.h"
#include "MyMessageBox.h"
#include "ScreenCaptureDialog.h"
#include "ScreenSource.h"
#include "SelectionGeometry.h"
#include "TestMain.h"
#include "TextRecognitionWindow.h"
#include "TextRecognizer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Turns the test pattern of the given device-pixel size into a pixmap tagged with the ratio, so
// its logical size is pixels divided by ratio: 1000 x 750 pixels at 1.25 give an 800 x 600 logical
// picture.
QPixmap patternShot(const QSize &pixels, qreal ratio = 1)
{
    QPixmap pixmap = QPixmap::fromImage(patternImage(pixels));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Builds an overlay over one logical screen at the origin whose picture holds logical size times
// ratio pixels, each side rounded; at 1.25 the default 800 x 600 becomes 1000 x 750. The
// unique_ptr deletes the overlay when the test's scope ends.
std::unique_ptr<ScreenCaptureDialog> overlay(const QSize &logical = QSize(800, 600), qreal ratio = 1)
{
    const QSize pixels(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    const QRect area(QPoint(0, 0), logical);
    return std::make_unique<ScreenCaptureDialog>(DesktopGrab::Pictures{{area, patternShot(pixels, ratio)}});
}

// Declared here because grabCoversDesktop and grabCoversEveryScreen call it before its definition
// further down, in the same unnamed namespace.
bool mixedScreens();

// Text recognition as the capture tools see it, answering what it is told to, and counting.
class FakeRecognition : public TextRecognitionService
{
public:
    // Read by isAvailable and by prepare; false makes prepare refuse, and readText then hands back
    // no window (the row "no recognition in the build").
    bool available = true;
    // Whether the engine ran before in this program: prepare() without evenFirst starts it only then.
    bool ranBefore = false;
    // Handed unchanged to every done callback; recognitionWindowShowsTheServicesAnswer fills it
    // with a text and an error.
    Result answer;
    // Counts only the prepare calls that succeeded, so a refused one leaves it unchanged.
    int prepared = 0;
    // Counts dropUnused calls; textEngineAroundTheOverlay compares it with the rows' expected
    // drops.
    int dropped = 0;
    // Every picture given to recognize, in call order, so a test can check that the selected
    // pixels reached the engine unchanged.
    QList<QImage> read;

    bool isAvailable() const override { return available; }
    // Records the picture, then posts the answer to the context object's thread as a queued call,
    // so the caller only receives it once control returns to the event loop. The window's busy
    // state can therefore be checked before the answer arrives.
    void recognize(const QImage &picture, QObject *context, Done done) override
    {
        read.append(picture);
        QMetaObject::invokeMethod(
            context, [this, done] { done(answer); }, Qt::QueuedConnection);
    }
    // Succeeds, and counts, only when available and either evenFirst is set or the engine ran
    // before. With ranBefore false a plain prepare fails, which is why the row "first selection"
    // expects no preparation.
    bool prepare(bool evenFirst) override
    {
        if (!available || (!evenFirst && !ranBefore))
            return false;
        ++prepared;
        return true;
    }
    // Only counts; release does nothing, so the fake never holds anything to free.
    void dropUnused() override { ++dropped; }
    void release() override {}
};

// Looks the toolbar up by its object name; returns null when there is none, which form() checks
// before using it.
QWidget *toolbarOf(ScreenCaptureDialog &d)
{
    return d.findChild<QWidget *>(u"toolbar_"_s);
}

// The label shows the selection's size as width×height; it is dereferenced unchecked, so an
// overlay without it would crash the test rather than fail it.
QString sizeText(ScreenCaptureDialog &d)
{
    return d.findChild<QLabel *>(u"size_"_s)->text();
}

} // namespace

// QtTest runs each private slot in turn, with init() before and cleanup() after each, and every
// row of a matching _data function once.
class TestCapture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void selectionFromPoints_data();
    void selectionFromPoints();
    void dragSelects_data();
    void dragSelects();
    void noSelection_data();
    void noSelection();
    void toolbarPlacement_data();
    void toolbarPlacement();
    void toolbarOnTheSelectionsScreen();
    void onePressAtATime();
    void rightRelease();
    void rightReleaseWhileSelecting();
    void outlinePainted();
    void copyIsPixelExact_data();
    void copyIsPixelExact();
    void copyWithoutSelection();
    void suggestedFileName_data();
    void suggestedFileName();
    void suggestedFolder();
    void save_data();
    void save();
    void saveCancelledKeepsOverlay();
    void saveIntoReadOnlyFolder_data();
    void saveIntoReadOnlyFolder();
    void saveKeepsOldFileWhenWriteFails();
    void saveOverLinkNamesItsTarget_data();
    void saveOverLinkNamesItsTarget();
    void doubleClickCopiesSavesAndCloses_data();
    void doubleClickCopiesSavesAndCloses();
    void keys_data();
    void keys();
    void escapeAndCloseButton_data();
    void escapeAndCloseButton();
    void composeScreens_data();
    void composeScreens();
    void toPixelsTiles();
    void nativeRects_data();
    void nativeRects();
    void cutDesktopPicture_data();
    void cutDesktopPicture();
    void grabCoversDesktop();
    void grabCoversEveryScreen();
    void oneOverlayFromTheMainWindow();
    void selectionAcrossRatios_data();
    void selectionAcrossRatios();
    void screensUnpluggedAcrossRatios();
    void doubleClickBeginsASelection();
    void windowListAfterTheFirstPaint_data();
    void windowListAfterTheFirstPaint();
    void closedOverlayLetsGoOfPictures_data();
    void closedOverlayLetsGoOfPictures();
    void textEngineAroundTheOverlay_data();
    void textEngineAroundTheOverlay();
    void recognitionWindowShowsTheServicesAnswer_data();
    void recognitionWindowShowsTheServicesAnswer();

private:
    // The path the fake file dialog returns; empty stands for a cancelled dialog, as
    // saveCancelledKeepsOverlay uses it.
    QString m_answer;
    // Written into the dialog's selected filter, so save() can check which suffix a name without
    // one receives.
    QString m_answerFilter;
    // Each dialog call appends caption, suggested path and filter, so a single dialog leaves
    // exactly three entries.
    QStringList m_asked;
    // A fresh temporary folder for each test; replacing it in init() deletes the previous one
    // together with whatever that test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Resets the dialog answers, then routes every file dialog to a lambda that records the question
// and returns m_answer. Clearing the clipboard ensures that an image found there later comes from
// this test.
void TestCapture::init()
{
    m_answer.clear();
    m_answerFilter.clear();
    m_asked.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    FileDialogs::setAnswererForTest([this](QWidget *, const QString &caption, const QString &suggested,
                                           const QString &filter, QString *selectedFilter) {
        m_asked << caption << suggested << filter;
        if (selectedFilter)
            *selectedFilter = m_answerFilter;
        return m_answer;
    });
    QGuiApplication::clipboard()->clear();
}

void TestCapture::cleanup()
{
    // Removes the answerer, since its lambda captures this test object and must not be called once
    // the test is over.
    FileDialogs::setAnswererForTest(nullptr);
}

// Checks the overlay as it is before any input: tool window flags, cross cursor, Idle with no
// selection, a hidden 162 x 26 toolbar, and four 24 x 24 auto-raised buttons showing icons and
// tooltips but no text.
void TestCapture::form()
{
    auto d = overlay();
    QCOMPARE(d->objectName(), u"ScreenCaptureDialog"_s);
    QCOMPARE(d->windowTitle(), u"screen_capture_widget"_s);
    QVERIFY(d->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    QCOMPARE(d->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    QVERIFY(d->selection().isNull());
    QWidget *bar = toolbarOf(*d);
    QVERIFY(bar && bar->isHidden());
    QCOMPARE(bar->size(), QSize(162, 26));
    QCOMPARE(bar->styleSheet().count(u'\n'), 2);

    // Expected object name, tooltip and icon size of one toolbar button.
    struct Button
    {
        QString name;
        QString tip;
        QSize icon;
    };
    const QList<Button> buttons = {
        {u"copy_"_s, u"复制到剪切板 (Ctrl+C)"_s, QSize(20, 17)},
        {u"save_"_s, u"保存文件 (Ctrl+S)"_s, QSize(15, 17)},
        {u"share_"_s, u"分享到微博"_s, QSize(24, 24)},
        {u"close_"_s, u"关闭截图 (Esc)"_s, QSize(16, 16)},
    };
    for (const Button &b : buttons) {
        auto *button = d->findChild<QToolButton *>(b.name);
        QVERIFY2(button, qPrintable(b.name));
        QCOMPARE(button->toolTip(), b.tip);
        QCOMPARE(button->iconSize(), b.icon);
        QCOMPARE(button->size(), QSize(24, 24));
        QVERIFY(button->autoRaise());
        QVERIFY(button->text().isEmpty());
    }
    QCOMPARE(d->findChild<QLabel *>(u"size_"_s)->font().pointSize(), 9);
}

// All four drag directions must give the same normalised rectangle; a release one pixel away gives
// a 1 x 1 selection, while zero width or height is reported as not ok.
void TestCapture::selectionFromPoints_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<bool>("ok");
    QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 250) << QRect(100, 100, 200, 150) << true;
    QTest::newRow("up left") << QPoint(300, 250) << QPoint(100, 100) << QRect(100, 100, 200, 150) << true;
    QTest::newRow("up right") << QPoint(100, 250) << QPoint(300, 100) << QRect(100, 100, 200, 150) << true;
    QTest::newRow("down left") << QPoint(300, 100) << QPoint(100, 250) << QRect(100, 100, 200, 150) << true;
    QTest::newRow("one pixel") << QPoint(5, 5) << QPoint(6, 6) << QRect(5, 5, 1, 1) << true;
    QTest::newRow("zero width") << QPoint(100, 100) << QPoint(100, 250) << QRect(100, 100, 0, 150) << false;
    QTest::newRow("zero height") << QPoint(100, 100) << QPoint(300, 100) << QRect(100, 100, 200, 0) << false;
    QTest::newRow("no move") << QPoint(100, 100) << QPoint(100, 100) << QRect(100, 100, 0, 0) << false;
}

void TestCapture::selectionFromPoints()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, current);
    QFETCH(QRect, selection);
    QFETCH(bool, ok);
    // Starts at the opposite of the expected flag, so the test fails unless fromPoints writes the
    // flag.
    bool actualOk = !ok;
    const QRect actual = CaptureSelection::fromPoints(press, current, &actualOk);
    QCOMPARE(actualOk, ok);
    QCOMPARE(actual.topLeft(), selection.topLeft());
    QCOMPARE(actual.width(), selection.width());
    QCOMPARE(actual.height(), selection.height());
}

void TestCapture::dragSelects_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("forwards") << QPoint(100, 100) << QPoint(300, 250);
    QTest::newRow("backwards") << QPoint(300, 250) << QPoint(100, 100);
}

// Drags forwards and backwards between the same corners; either way the selection is (100, 100) to
// (299, 299)'s counterpart (299, 249): the release point itself lies outside the selection, which
// makes it 200 x 150.
void TestCapture::dragSelects()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    auto d = overlay();
    d->show();
    drag(d.get(), from, to);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
    QCOMPARE(sizeText(*d), u"200×150"_s);
    // Once selected, the toolbar appears with its copy button; the share button stays hidden, and
    // the cursor changes from cross to arrow.
    QVERIFY(toolbarOf(*d)->isVisible());
    QVERIFY(d->findChild<QToolButton *>(u"copy_"_s)->isVisible());
    QVERIFY(!d->findChild<QToolButton *>(u"share_"_s)->isVisible());
    QCOMPARE(d->cursor().shape(), Qt::ArrowCursor);
    // Before any reading, a selection leaves the text engine's module unloaded.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(!TextRecognizer::moduleLoaded());
}

void TestCapture::noSelection_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("click") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("zero width") << QPoint(100, 100) << QPoint(100, 300);
    QTest::newRow("zero height") << QPoint(100, 100) << QPoint(400, 100);
}

// A click, or a drag without width or height, leaves the overlay Idle, with no toolbar and a null
// selected pixmap.
void TestCapture::noSelection()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    auto d = overlay();
    d->show();
    drag(d.get(), from, to);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    QVERIFY(!d->hasSelection());
    QVERIFY(toolbarOf(*d)->isHidden());
    QVERIFY(d->selectedPixmap().isNull());
    // Idle again: the next drag selects.
    drag(d.get(), QPoint(10, 10), QPoint(20, 30));
    // From (10, 10) to (20, 30) the selection is 10 x 20, which proves the failed drag left no
    // state behind.
    QCOMPARE(d->selection(), QRect(10, 10, 10, 20));
}

void TestCapture::toolbarPlacement_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("position");
    // The picture is 800x600 and the toolbar 26 high; x -1 stands for "its right edge on the screen's".
    // It keeps clear of the handles, which reach 4 pixels past the selection's edges.
    QTest::newRow("below") << QPoint(100, 100) << QPoint(300, 250) << QPoint(100, 255);
    // Bottom row 568 puts the toolbar at 574 to 599, the last row of the 600-high picture; ending
    // one row lower, in the next row, it would need row 600, so it goes above.
    QTest::newRow("just fits below") << QPoint(100, 100) << QPoint(300, 569) << QPoint(100, 574);
    QTest::newRow("no room below for the handles") << QPoint(100, 100) << QPoint(300, 570) << QPoint(100, 70);
    QTest::newRow("above when ending at the bottom") << QPoint(100, 300) << QPoint(300, 600) << QPoint(100, 270);
    QTest::newRow("just fits above") << QPoint(100, 30) << QPoint(300, 580) << QPoint(100, 0);
    // A full-height selection leaves no room on either side, so the toolbar goes inside at 600 -
    // 30 = 570; when only 50 wide, the selection (100 to 149) puts it at x 149.
    QTest::newRow("inside when full height") << QPoint(100, 0) << QPoint(700, 600) << QPoint(100, 570);
    QTest::newRow("narrow full height goes beside") << QPoint(100, 0) << QPoint(150, 600) << QPoint(149, 570);
    QTest::newRow("kept on screen at the right edge") << QPoint(700, 100) << QPoint(790, 200) << QPoint(-1, 205);
}

void TestCapture::toolbarPlacement()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, position);
    auto d = overlay();
    d->show();
    drag(d.get(), from, to);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QWidget *bar = toolbarOf(*d);
    // The toolbar's width is not fixed by the data, so the x of -1 becomes the x that puts its
    // right edge at 800.
    if (position.x() < 0)
        position.setX(800 - bar->width());
    QCOMPARE(bar->pos(), position);
    QCOMPARE(bar->height(), 26);
    // The tool row makes it wider than a narrow selection; it still fits on the screen.
    QVERIFY(QRect(0, 0, 800, 600).contains(bar->geometry()));
    // No handle, nor the pixel around it that still takes a press, lies under the toolbar.
    for (const QRect &handle : SelectionGeometry::handleRects(d->selection()))
        QVERIFY(!bar->geometry().intersects(handle.adjusted(-1, -1, 1, 1)));
}

void TestCapture::toolbarOnTheSelectionsScreen()
{
    // A small screen left of a taller one: below the left screen there is no screen at all.
    const QRect left(0, 0, 800, 600);
    // The two screens together span 2080 x 1024, so rows below 600 on the left exist in the
    // picture but lie on no screen.
    const QRect right(800, 0, 1280, 1024);
    const QRect area = left | right;
    ScreenCaptureDialog d(DesktopGrab::cutScreens(patternImage(area.size()), {left, right}));
    d.show();
    // Ends at the left screen's last row, 599; below it at 605 there is no screen, so the toolbar
    // goes above, 30 rows over the top at 400.
    drag(&d, QPoint(100, 400), QPoint(300, 600));
    QCOMPARE(toolbarOf(d)->pos(), QPoint(100, 370));
    drag(&d, QPoint(0, 0), QPoint(0, 0)); // ignored while selected
    // A right release with a selection clears it (see rightRelease), so the following drag starts
    // a new one.
    mouse(&d, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    drag(&d, QPoint(900, 400), QPoint(1000, 600));
    // In the right screen's window.
    QCOMPARE(toolbarOf(d)->window()->geometry().topLeft() + toolbarOf(d)->pos(), QPoint(900, 605));
}

// While one selection stands, a second drag changes neither the selection nor the state.
void TestCapture::onePressAtATime()
{
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    drag(d.get(), QPoint(400, 400), QPoint(500, 500));
    QCOMPARE(d->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
}

// The first right release only clears the selection and keeps the overlay open; the second, with
// nothing selected, finishes the dialog as Rejected and hides it.
void TestCapture::rightRelease()
{
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton);
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(200, 200), Qt::RightButton);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    QVERIFY(!d->hasSelection());
    QVERIFY(toolbarOf(*d)->isHidden());
    QCOMPARE(d->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(finished.size(), 0);
    QVERIFY(d->isVisible());

    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(200, 200), Qt::RightButton);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!d->isVisible());
}

// A right release in the middle of a left drag is ignored; the selection ends at the left release
// point (250, 260), not at the last move (200, 200), giving 150 x 160.
void TestCapture::rightReleaseWhileSelecting()
{
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    mouse(d.get(), QEvent::MouseMove, QPoint(200, 200), Qt::NoButton);
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(200, 200), Qt::RightButton);
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selecting));
    QCOMPARE(finished.size(), 0);
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(250, 260), Qt::LeftButton);
    QCOMPARE(d->selection(), QRect(100, 100, 150, 160));
}

// Uses the primary screen's ratio so that the grabbed window and the picture match pixel for
// pixel; the toolbar is hidden so the grab shows only the outline and the veil.
void TestCapture::outlinePainted()
{
    const qreal r = QGuiApplication::primaryScreen()->devicePixelRatio();
    auto d = overlay(QSize(800, 600), r);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    toolbarOf(*d)->hide();
    const QImage shown = d->grab().toImage();
    const QImage picture = d->screenshot().toImage();
    QCOMPARE(shown.size(), picture.size());
    // Maps logical points to device pixels: at ratio 1.5, (100, 100) becomes (150, 150).
    const auto px = [r](int x, int y) { return QPoint(qRound(x * r), qRound(y * r)); };
    const QRgb red = qRgb(255, 0, 0);
    // Points on the top and left edges of the selection, such as (100, 100) and (200, 100), must
    // show pure red.
    QCOMPARE(shown.pixel(px(100, 100)), red);
    QCOMPARE(shown.pixel(px(200, 100)), red);
    QCOMPARE(shown.pixel(px(100, 200)), red);
    // Inside the outline the desktop shows unchanged, pixel for pixel; outside it is veiled.
    for (const QPoint &p : {px(200, 200), px(150, 150), px(200, 200) + QPoint(1, 1)})
        QCOMPARE(shown.pixel(p), picture.pixel(p));
    for (const QPoint &p : {px(50, 50), px(500, 400)})
        QVERIFY(qGray(shown.pixel(p)) < qGray(picture.pixel(p)));
}

// A logical drag maps to device pixels: at 1.25 the rows 100 to 250 become 125 to 312.5, which
// gives a height of 188 rather than 187.5.
void TestCapture::copyIsPixelExact_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("pixels");
    // The drag is (100, 100) to (300, 250) in logical coordinates.
    QTest::newRow("ratio 1") << 1.0 << QRect(100, 100, 200, 150);
    QTest::newRow("ratio 2") << 2.0 << QRect(200, 200, 400, 300);
    QTest::newRow("ratio 1.5") << 1.5 << QRect(150, 150, 300, 225);
    QTest::newRow("ratio 1.25") << 1.25 << QRect(125, 125, 250, 188);
}

void TestCapture::copyIsPixelExact()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, pixels);
    auto d = overlay(QSize(800, 600), ratio);
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    d->findChild<QToolButton *>(u"copy_"_s)->click();
    // Said beside the toolbar; the overlay stays for more.
    QCOMPARE(d->noticeText(), u"已复制到剪贴板"_s);
    QVERIFY(d->isVisible());
    const QImage copied = QGuiApplication::clipboard()->image();
    const QImage expected = d->screenshot().toImage().copy(pixels);
    // Both images are converted to one format, so the comparison looks only at pixel values, not
    // at how the clipboard stores them.
    QCOMPARE(copied.size(), pixels.size());
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // The size label shows device pixels, not logical ones: 250×188 at ratio 1.25.
    QCOMPARE(sizeText(*d), u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    QVERIFY(d->isVisible());
}

// The overlay is never shown or dragged, so onCopy runs with no selection and must leave the
// clipboard's text as it was.
void TestCapture::copyWithoutSelection()
{
    QGuiApplication::clipboard()->setText(u"unchanged"_s);
    auto d = overlay();
    d->onCopy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"unchanged"_s);
}

// Milliseconds are written unpadded (5 gives "-5", 50 gives "-50"), while date and time fields
// keep two or four digits.
void TestCapture::suggestedFileName_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("name");
    QTest::newRow("single-digit ms") << QDateTime(QDate(2014, 7, 8), QTime(20, 15, 33, 5))
                                     << u"2014-07-08 20-15-33-5.png"_s;
    QTest::newRow("two-digit ms") << QDateTime(QDate(2014, 7, 8), QTime(20, 15, 33, 50))
                                  << u"2014-07-08 20-15-33-50.png"_s;
    QTest::newRow("three-digit ms") << QDateTime(QDate(2014, 7, 8), QTime(20, 15, 33, 123))
                                    << u"2014-07-08 20-15-33-123.png"_s;
    QTest::newRow("zero ms") << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 0)) << u"2024-01-02 03-04-05-0.png"_s;
    QTest::newRow("end of year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))
                                 << u"2025-12-31 23-59-59-999.png"_s;
}

void TestCapture::suggestedFileName()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, name);
    QCOMPARE(ImageFile::suggestedFileName(time), name);
}

// Deletes both folders, then recreates them one by one: with neither the home folder is suggested,
// with Pictures alone Pictures, and with Desktop present the Desktop wins.
void TestCapture::suggestedFolder()
{
#ifdef Q_OS_WIN
    QSKIP("the test empties the Desktop and Pictures folders, which are the user's own here");
#endif
    const QDateTime time(QDate(2014, 7, 8), QTime(20, 15, 33, 5));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QDir(desktop).removeRecursively();
    QDir(pictures).removeRecursively();

    // Neither folder: the home folder, still a real absolute path.
    QString path = ImageFile::suggestedFilePath(time);
    QCOMPARE(path, QDir::home().filePath(u"2014-07-08 20-15-33-5.png"_s));

    QVERIFY(QDir().mkpath(pictures));
    QCOMPARE(ImageFile::suggestedFilePath(time), QDir(pictures).filePath(u"2014-07-08 20-15-33-5.png"_s));

    QVERIFY(QDir().mkpath(desktop));
    path = ImageFile::suggestedFilePath(time);
    QCOMPARE(path, QDir(desktop).filePath(u"2014-07-08 20-15-33-5.png"_s));
    QVERIFY(QFileInfo(path).isAbsolute());
    QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());

    // The save dialog is offered that path, its caption and the three image types.
    auto d = overlay();
    d->show();
    // A 10 x 10 selection is enough for onSave to open the dialog, and every dialog call adds
    // three entries to m_asked.
    drag(d.get(), QPoint(1, 1), QPoint(11, 11));
    d->onSave();
    QCOMPARE(m_asked.size(), 3);
    QCOMPARE(m_asked.at(0), u"保存图片"_s);
    QVERIFY(m_asked.at(1).startsWith(desktop + u'/'));
    QVERIFY(QRegularExpression(u"/\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d-\\d{1,3}\\.png$"_s)
                .match(m_asked.at(1))
                .hasMatch());
    QCOMPARE(m_asked.at(2), u"图像文件 (*.png);;图像文件 (*.jpg);;图像文件 (*.bmp)"_s);
}

void TestCapture::save_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("failure");
    QTest::newRow("png") << u"shot.png"_s << u"图像文件 (*.png)"_s << u"shot.png"_s << QByteArray("png") << QString();
    QTest::newRow("jpg") << u"shot.jpg"_s << u"图像文件 (*.jpg)"_s << u"shot.jpg"_s << QByteArray("jpeg") << QString();
    QTest::newRow("bmp") << u"shot.bmp"_s << u"图像文件 (*.bmp)"_s << u"shot.bmp"_s << QByteArray("bmp") << QString();
    QTest::newRow("upper-case suffix") << u"SHOT.PNG"_s << u"图像文件 (*.png)"_s << u"SHOT.PNG"_s << QByteArray("png")
                                       << QString();
    QTest::newRow("a.PNG") << u"a.PNG"_s << u"图像文件 (*.jpg)"_s << u"a.PNG"_s << QByteArray("png") << QString();
    QTest::newRow("x.jpg") << u"x.jpg"_s << u"图像文件 (*.png)"_s << u"x.jpg"_s << QByteArray("jpeg") << QString();
    QTest::newRow("jpeg") << u"x.JPEG"_s << u"图像文件 (*.png)"_s << u"x.JPEG"_s << QByteArray("jpeg") << QString();
    QTest::newRow("suffix from the filter")
        << u"shot"_s << u"图像文件 (*.jpg)"_s << u"shot.jpg"_s << QByteArray("jpeg") << QString();
    QTest::newRow("no filter reported") << u"shot"_s << QString() << u"shot.png"_s << QByteArray("png") << QString();
    QTest::newRow("suffix wins over filter")
        << u"shot.bmp"_s << u"图像文件 (*.png)"_s << u"shot.bmp"_s << QByteArray("bmp") << QString();
    // A dot in the name is no file type: "2" or "txt" would fail the write, and nothing was saved.
    QTest::newRow("会议 v1.2") << u"会议 v1.2"_s << u"图像文件 (*.png)"_s << u"会议 v1.2.png"_s << QByteArray("png")
                               << QString();
    QTest::newRow("date with dots") << u"2026.12.13"_s << u"图像文件 (*.jpg)"_s << u"2026.12.13.jpg"_s
                                    << QByteArray("jpeg") << QString();
    QTest::newRow("报告.终稿") << u"报告.终稿"_s << QString() << u"报告.终稿.png"_s << QByteArray("png") << QString();
    QTest::newRow("not an image type") << u"shot.txt"_s << u"图像文件 (*.png)"_s << u"shot.txt.png"_s
                                       << QByteArray("png") << QString();
    QTest::newRow("chinese name") << u"截图 一.png"_s << u"图像文件 (*.png)"_s << u"截图 一.png"_s << QByteArray("png")
                                  << QString();
    // Names that are nothing but dots, or only a suffix, fail as invalid; a/b fails because folder
    // a does not exist in the temporary folder.
    QTest::newRow("...") << u"..."_s << u"图像文件 (*.png)"_s << QString() << QByteArray() << u"保存失败：文件名无效"_s;
    QTest::newRow("only a suffix") << u".png"_s << u"图像文件 (*.png)"_s << QString() << QByteArray()
                                   << u"保存失败：文件名无效"_s;
    QTest::newRow("a/b") << u"a/b"_s << u"图像文件 (*.png)"_s << QString() << QByteArray()
                         << u"保存失败：文件夹不存在"_s;
}

void TestCapture::save()
{
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QFETCH(QString, failure);
    // The answer is placed inside this test's empty temporary folder, so the folder's listing
    // shows exactly what the save wrote.
    m_answer = m_dir->filePath(answer);
    m_answerFilter = filter;
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    d->findChild<QToolButton *>(u"save_"_s)->click();
    QVERIFY(d->isVisible());
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
    // Hidden and system files are listed too, since ".png" would be a hidden file on Unix and
    // would otherwise escape the check that nothing was written.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // A failing row must leave the folder empty and show its reason as the notice, while the
    // overlay keeps its selection.
    if (written.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u", ")));
        QCOMPARE(d->noticeText(), failure);
        return;
    }
    QCOMPARE(files, QStringList{written});
    QCOMPARE(d->noticeText(), u"已保存到 "_s + QDir::toNativeSeparators(m_dir->filePath(written)));
    QImageReader reader(m_dir->filePath(written));
    // QImageReader detects the format from the file's contents, so this checks what was really
    // written, not the suffix.
    QCOMPARE(reader.format(), format);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(200, 150));
    // JPEG is lossy, so only the 200 x 150 size is checked for it; the other formats must match
    // the selection pixel for pixel.
    if (format != "jpeg") {
        const QImage expected = d->screenshot().toImage().copy(100, 100, 200, 150);
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

void TestCapture::saveCancelledKeepsOverlay()
{
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    // An empty answer is a cancelled dialog: it was still asked (three entries), but nothing is
    // written and the overlay, selection and toolbar stay.
    m_answer.clear();
    d->findChild<QToolButton *>(u"save_"_s)->click();
    QCOMPARE(m_asked.size(), 3);
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(d->isVisible());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(d->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
    QVERIFY(toolbarOf(*d)->isVisible());
}

void TestCapture::saveIntoReadOnlyFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    // Fails for root too, unlike a folder without write permission: names end at 255 bytes.
    QTest::newRow("name too long") << u"long"_s << QString(300, u'p') + u".png"_s << true;
    QTest::newRow("missing folder") << u"missing/deeper"_s << u"shot.png"_s << false;
    QTest::newRow("kernel folder") << u"/proc"_s << u"shot.png"_s << false;
}

// Relative folders are made inside the temporary folder; an absolute one is used as it is, and the
// row is skipped where it does not exist.
void TestCapture::saveIntoReadOnlyFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, create);
    if (QDir::isRelativePath(folder))
        folder = m_dir->filePath(folder);
    else if (!QFileInfo(folder).isDir())
        QSKIP("no such folder here");
    if (create)
        QVERIFY(QDir().mkpath(folder));
    m_answer = folder + u'/' + name;
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    d->findChild<QToolButton *>(u"save_"_s)->click();
    QVERIFY(!QFile::exists(m_answer));
    QVERIFY(d->isVisible());
    QVERIFY2(d->noticeText().startsWith(u"保存失败："_s), qPrintable(d->noticeText()));
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    // Calling ImageFile::write directly shows the write itself fails, not only the overlay's
    // handling of it.
    QVERIFY(!ImageFile::write(d->selectedPixmap().toImage(), m_answer));
    // When the folder was created, it must also hold no partly written file afterwards.
    if (create)
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestCapture::saveKeepsOldFileWhenWriteFails()
{
    // Nothing is selected, so nothing may replace the file that is already there.
    const QString path = m_dir->filePath(u"old.png"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous picture");
    old.close();
    auto d = overlay();
    // The overlay is never shown or dragged, so its selected pixmap is null; writing it must fail,
    // as must a write to an unknown suffix, and the old bytes must survive both.
    QVERIFY(!ImageFile::write(d->selectedPixmap().toImage(), path));
    QVERIFY(!ImageFile::write(d->selectedPixmap().toImage(), m_dir->filePath(u"x.unknown"_s)));
    QFile check(path);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("previous picture"));
}

void TestCapture::saveOverLinkNamesItsTarget_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("written");
    QTest::newRow("替换") << u"替换"_s << true;
    QTest::newRow("取消") << u"取消"_s << false;
}

void TestCapture::saveOverLinkNamesItsTarget()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link makes a shortcut on Windows");
#endif
    // link.png leads to the user's thesis: the question names the thesis, not the link.
    QFETCH(QString, button);
    QFETCH(bool, written);
    const QString thesis = m_dir->filePath(u"thesis.txt"_s);
    QFile file(thesis);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("years of work");
    file.close();
    m_answer = m_dir->filePath(u"link.png"_s);
    QVERIFY(QFile::link(thesis, m_answer));
    // Clearing the recorded messages makes the count below this test's own; the scope guard turns
    // auto-answering off even when a check returns early.
    MyMessageBox::shownMessages().clear();
    MyMessageBox::setAutoAnswer(true, button);
    const auto restore = qScopeGuard([] { MyMessageBox::setAutoAnswer(false); });
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    d->findChild<QToolButton *>(u"save_"_s)->click();
    QCOMPARE(MyMessageBox::shownMessages().size(), 1);
    QVERIFY2(MyMessageBox::shownMessages().first().contains(QDir::toNativeSeparators(thesis)),
             qPrintable(MyMessageBox::shownMessages().first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only a replacement puts the PNG signature at the start of the thesis, which shows the save
    // followed the link to its target.
    QCOMPARE(file.readAll().startsWith("\x89PNG"), written);
}

void TestCapture::doubleClickCopiesSavesAndCloses_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("cancelSave");
    QTest::addColumn<bool>("failSave");
    // Saving only where the user asked for it in the settings.
    QTest::newRow("not saving") << false << false << false;
    QTest::newRow("saved") << true << false << false;
    QTest::newRow("save cancelled") << true << true << false;
    QTest::newRow("save failed") << true << false << true;
}

void TestCapture::doubleClickCopiesSavesAndCloses()
{
    QFETCH(bool, saving);
    QFETCH(bool, cancelSave);
    QFETCH(bool, failSave);
    // The scope guard puts the setting back to false even if a check fails midway, so later tests
    // double-click with saving off.
    GlobalSettings::instance()->setValue(GlobalSettings::CaptureDoubleClickSaves, saving);
    const auto restore = qScopeGuard(
        [] { GlobalSettings::instance()->setValue(GlobalSettings::CaptureDoubleClickSaves, false); });
    // An empty answer cancels; a path inside the missing folder "missing" makes the write fail.
    m_answer = cancelSave ? QString() : m_dir->filePath(failSave ? u"missing/double.png"_s : u"double.png"_s);
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    // A press and release followed by the double click, in the order Qt delivers them for a double
    // click.
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton);
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(150, 150), Qt::LeftButton);
    mouse(d.get(), QEvent::MouseButtonDblClick, QPoint(150, 150), Qt::LeftButton);
    // The copy happens in every row, even when the save is cancelled or fails.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(200, 150));
    QCOMPARE(QFile::exists(m_dir->filePath(u"double.png"_s)), saving && !cancelSave && !failSave);
    if (failSave) {
        // Nothing was written: the overlay and its selection stay, and the user is told.
        QCOMPARE(finished.size(), 0);
        QVERIFY(d->isVisible());
        QCOMPARE(d->selection(), QRect(QPoint(100, 100), QPoint(299, 249)));
        QCOMPARE(d->noticeText(), u"保存失败：文件夹不存在"_s);
        return;
    }
    // Every row except the failed save finishes as Accepted and clears the selection; a cancelled
    // save still closes.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    QVERIFY(!d->hasSelection());
}

void TestCapture::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("recognises");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true << true << false << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << true << false << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true << false << false;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false << false << true << false;
    // The text goes to the 文字识别 window, and the overlay closes; a build without recognition
    // says so and stays.
    QTest::newRow("Ctrl+T") << int(Qt::Key_T) << int(Qt::ControlModifier) << false
                            << TextRecognitionService::instance().isAvailable() << false << true;
}

// Each key is pressed twice: first with nothing selected, when it must do nothing, then after a
// 200 x 150 selection with one rectangle drawn on it.
void TestCapture::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, copies);
    QFETCH(bool, closes);
    QFETCH(bool, saves);
    QFETCH(bool, recognises);
    m_answer = m_dir->filePath(u"keys.png"_s);
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    QSignalSpy recognise(d.get(), &ScreenCaptureDialog::textRecognitionRequested);
    QGuiApplication::clipboard()->clear();
    // Nothing selected: the keys do nothing.
    QTest::keyClick(d.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(finished.size(), 0);
    QCOMPARE(recognise.size(), 0);

    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    // A mark goes with the copy.
    d->annotations().add({Annotation::Rectangle, Qt::red, 1, {{10, 10}, {50, 40}}, {}, 0});
    QTest::keyClick(d.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(finished.size(), closes ? 1 : 0);
    QCOMPARE(QGuiApplication::clipboard()->image().isNull(), !copies);
    if (copies) {
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(200, 150) * d->screenshot().devicePixelRatio());
        // Setting the alpha bits compares colour alone, whatever the alpha the clipboard reports.
        QCOMPARE(QGuiApplication::clipboard()->image().pixel(QPoint(10, 10) * d->screenshot().devicePixelRatio())
                     | 0xff000000,
                 QColor(Qt::red).rgb());
    }
    QCOMPARE(QFile::exists(m_answer), saves);
    QCOMPARE(recognise.size(), recognises ? 1 : 0);
    // The picture handed to recognition has the selection's size in device pixels.
    if (recognises)
        QCOMPARE(d->selectedPixels().size(), QSize(200, 150) * d->screenshot().devicePixelRatio());
    // Ctrl+T may have opened a recognition window; closing it keeps it from lingering into later
    // tests.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TextRecognitionWindow *>(w))
            w->close();
}

void TestCapture::escapeAndCloseButton_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape key") << true;
    QTest::newRow("close button") << false;
}

// The Escape key and the close button both finish the dialog as Rejected and hide it.
void TestCapture::escapeAndCloseButton()
{
    QFETCH(bool, escape);
    auto d = overlay();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    if (escape)
        QTest::keyClick(d.get(), Qt::Key_Escape);
    else
        d->findChild<QToolButton *>(u"close_"_s)->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QVERIFY(!d->isVisible());
}

void TestCapture::composeScreens_data()
{
    QTest::addColumn<QRect>("first");
    QTest::addColumn<qreal>("firstRatio");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<qreal>("secondRatio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("ratio");
    // With mixed ratios the joined picture takes the higher one: 1440 x 600 logical at ratio 2
    // gives 2880 x 1200 pixels. The last row covers an area starting at x -640.
    QTest::newRow("side by side") << QRect(0, 0, 800, 600) << 1.0 << QRect(800, 0, 640, 480) << 1.0 << QSize(1440, 600)
                                  << 1.0;
    QTest::newRow("stacked") << QRect(0, 0, 800, 600) << 1.0 << QRect(0, 600, 800, 600) << 1.0 << QSize(800, 1200)
                             << 1.0;
    QTest::newRow("both hidpi") << QRect(0, 0, 800, 600) << 2.0 << QRect(800, 0, 800, 600) << 2.0 << QSize(3200, 1200)
                                << 2.0;
    QTest::newRow("mixed ratios") << QRect(0, 0, 800, 600) << 1.0 << QRect(800, 0, 640, 480) << 2.0 << QSize(2880, 1200)
                                  << 2.0;
    QTest::newRow("left of the origin") << QRect(-640, 0, 640, 480) << 1.0 << QRect(0, 0, 800, 600) << 1.0
                                        << QSize(1440, 600) << 1.0;
}

void TestCapture::composeScreens()
{
    QFETCH(QRect, first);
    QFETCH(qreal, firstRatio);
    QFETCH(QRect, second);
    QFETCH(qreal, secondRatio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, ratio);
    const auto shot = [](const QRect &geometry, qreal r, QColor color) {
        // Each screen's pixmap holds its logical size times its ratio in pixels, filled with one
        // colour and tagged with that ratio.
        QPixmap p(geometry.size() * r);
        p.fill(color);
        p.setDevicePixelRatio(r);
        return DesktopGrab::ScreenShot{geometry, p};
    };
    const QRect area = first | second;
    const QPixmap joined = DesktopGrab::compose({shot(first, firstRatio, Qt::red), shot(second, secondRatio, Qt::blue)},
                                                area);
    QCOMPARE(joined.size(), pixels);
    QCOMPARE(joined.devicePixelRatio(), ratio);
    QCOMPARE(joined.deviceIndependentSize().toSize(), area.size());
    const QImage image = joined.toImage();
    // Finds the device pixel under a logical point: relative to the area's top-left, then scaled
    // by the joined picture's ratio.
    const auto at = [&](const QPoint &logical) {
        return QColor(
            image.pixel(DesktopGrab::toPixels(QRect(logical - area.topLeft(), QSize(1, 1)), ratio).topLeft()));
    };
    QCOMPARE(at(first.center()), QColor(Qt::red));
    QCOMPARE(at(second.center()), QColor(Qt::blue));
    QCOMPARE(at(second.bottomRight()), QColor(Qt::blue));
    // Where no screen is (below the smaller one) the picture is black.
    const QPoint uncovered = second.bottomLeft() + QPoint(0, 1);
    // Checked only where that point lies in the area but on no screen: side by side, (800, 480)
    // lies below the 480-high screen; stacked, (0, 1200) lies outside the area and is skipped.
    if (area.contains(uncovered) && !first.contains(uncovered))
        QCOMPARE(at(uncovered), QColor(Qt::black));
}

void TestCapture::cutDesktopPicture_data()
{
    // A portal's picture of the whole desktop, red over the first screen and blue over the second.
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("side by side") << QRect(0, 0, 800, 600) << QRect(800, 0, 640, 480) << QSize(1440, 600) << 1.0;
    QTest::newRow("desktop at 200 %") << QRect(0, 0, 800, 600) << QRect(800, 0, 640, 480) << QSize(2880, 1200) << 2.0;
    QTest::newRow("desktop at 125 %") << QRect(0, 0, 800, 600) << QRect(0, 600, 800, 600) << QSize(1000, 1500) << 1.25;
    QTest::newRow("left of the origin") << QRect(-640, 0, 640, 480) << QRect(0, 0, 800, 600) << QSize(1440, 600) << 1.0;
    // The picture's 800 width over 1600 logical gives 0.5, its 600 height over 600 gives 1; for
    // this row and for no picture at all, the test expects no shots.
    QTest::newRow("one screen's picture only")
        << QRect(0, 0, 800, 600) << QRect(800, 0, 800, 600) << QSize(800, 600) << 0.0;
    QTest::newRow("no picture") << QRect(0, 0, 800, 600) << QRect(800, 0, 800, 600) << QSize() << 0.0;
}

void TestCapture::cutDesktopPicture()
{
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(QSize, picture);
    QFETCH(qreal, ratio);
    QImage desktop;
    const QRect area = first | second;
    if (picture.isValid()) {
        desktop = QImage(picture, QImage::Format_RGB32);
        desktop.fill(Qt::black);
        // The scale comes from the widths alone: 1000 pixels over 800 logical gives 1.25 in the
        // stacked row.
        const qreal scale = qreal(picture.width()) / area.width();
        QPainter painter(&desktop);
        painter.fillRect(DesktopGrab::toPixels(first.translated(-area.topLeft()), scale), Qt::red);
        painter.fillRect(DesktopGrab::toPixels(second.translated(-area.topLeft()), scale), Qt::blue);
    }
    const DesktopGrab::Pictures shots = DesktopGrab::cutScreens(desktop, {first, second});
    // Nothing is better than every pixel in the wrong place: the caller says the desktop gave none.
    if (ratio == 0) {
        QVERIFY(shots.isEmpty());
        return;
    }
    QCOMPARE(shots.size(), 2);
    // Side by side in the overlay's pixel space too, as in the picture: joined again, they are it.
    QVERIFY(!shots.at(0).native().intersects(shots.at(1).native()));
    QCOMPARE(shots.at(0).native() | shots.at(1).native(), QRect(QPoint(0, 0), picture));
    QCOMPARE(DesktopGrab::composeNative(shots, ratio).size(), picture);
    const QColor colours[] = {Qt::red, Qt::blue};
    for (int i = 0; i < 2; ++i) {
        const DesktopGrab::ScreenShot &shot = shots.at(i);
        QCOMPARE(shot.geometry, i == 0 ? first : second);
        QCOMPARE(shot.ratio(), ratio);
        QCOMPARE(shot.pixmap.deviceIndependentSize().toSize(), shot.geometry.size());
        const QImage image = shot.pixmap.toImage();
        // Both corners of each shot carry its screen's colour, so neither edge took a row or
        // column of the neighbour.
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            QCOMPARE(QColor(image.pixel(corner)), colours[i]);
    }
}

// At 1.25, the 7-wide rectangle at x 1 covers 1.25 to 10 in device space and the 5-wide one 10 to
// 16.25; whatever the rounding, the first must end where the second begins and their widths must
// add up to the 12-wide one's.
void TestCapture::toPixelsTiles()
{
    // Neighbouring logical rectangles map to pixel rectangles that neither overlap nor leave a gap.
    for (qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        for (int x = 0; x < 50; ++x) {
            const QRect a = DesktopGrab::toPixels(QRect(x, 0, 7, 3), ratio);
            const QRect b = DesktopGrab::toPixels(QRect(x + 7, 0, 5, 3), ratio);
            QCOMPARE(a.right() + 1, b.left());
            QCOMPARE(a.width() + b.width(), DesktopGrab::toPixels(QRect(x, 0, 12, 3), ratio).width());
        }
    }
}

void TestCapture::nativeRects_data()
{
    // Native screens, their ratios, and the logical rectangles Qt makes of them (native top-left,
    // native size divided by the ratio and rounded).
    QTest::addColumn<QList<QRect>>("native");
    QTest::addColumn<QList<qreal>>("ratios");
    QTest::newRow("one screen") << QList<QRect>{{0, 0, 1920, 1080}} << QList<qreal>{1};
    QTest::newRow("laptop at 1.5 beside a monitor at 1 (rounded up)")
        << QList<QRect>{{0, 0, 2560, 1440}, {2560, 0, 1920, 1080}} << QList<qreal>{1.5, 1};
    QTest::newRow("at 1.75, rounded down, alone") << QList<QRect>{{0, 0, 3000, 2000}} << QList<qreal>{1.75};
    QTest::newRow("1366 at 1.75 above one at 1")
        << QList<QRect>{{0, 0, 1366, 768}, {0, 768, 1920, 1080}} << QList<qreal>{1.75, 1};
    QTest::newRow("diagonal, a hole beside each")
        << QList<QRect>{{0, 0, 2560, 1440}, {2560, 1440, 1920, 1080}} << QList<qreal>{1.5, 1};
    QTest::newRow("a smaller screen at 2 left of a 4K one at 1.25, lower")
        << QList<QRect>{{0, 300, 2880, 1800}, {2880, 0, 3840, 2160}} << QList<qreal>{2, 1.25};
}

void TestCapture::nativeRects()
{
    QFETCH(QList<QRect>, native);
    QFETCH(QList<qreal>, ratios);
    QList<QRect> logical;
    // Logical sizes are native size over ratio, rounded to whole numbers: 2560 over 1.5 is 1706.7,
    // which becomes 1707, and 3000 over 1.75 is 1714.3, which becomes 1714.
    for (qsizetype i = 0; i < native.size(); ++i)
        logical.append(QRect(native.at(i).topLeft(), (QSizeF(native.at(i).size()) / ratios.at(i)).toSize()));
    const QList<QRect> rects = DesktopGrab::nativeRects(logical, ratios);
    QCOMPARE(rects.size(), native.size());
    for (qsizetype i = 0; i < native.size(); ++i) {
        // All of the screen, at most a pixel more where no neighbour decides (the display cuts
        // that at the desktop's end), and nothing of another screen.
        QVERIFY2(rects.at(i).contains(native.at(i)), qPrintable(QTest::toString(rects.at(i))));
        QVERIFY(rects.at(i).width() - native.at(i).width() <= 1 && rects.at(i).height() - native.at(i).height() <= 1);
        for (qsizetype j = 0; j < native.size(); ++j)
            QVERIFY(i == j || !rects.at(i).intersects(native.at(j)));
    }
}

// Grabs the real screens: the dialog fills one screen and each screen view another, so one view
// fewer than screens, and all together cover the virtual desktop.
void TestCapture::grabCoversDesktop()
{
    ScreenCaptureDialog d(DesktopGrab::grabScreens());
    // A window per screen, each filling its screen.
    QRect covered = d.geometry();
    for (QWidget *view : d.screenViews()) {
        covered |= view->geometry();
        QVERIFY(view->windowState().testFlag(Qt::WindowFullScreen));
    }
    QCOMPARE(d.screenViews().size() + 1, QGuiApplication::screens().size());
    QCOMPARE(covered, DesktopGrab::virtualGeometry());
    QVERIFY(d.windowState().testFlag(Qt::WindowFullScreen));
    QVERIFY(!d.screenshot().isNull());
    // With mixed ratios no single logical size is compared, so the size check runs only when the
    // ratios match.
    if (!mixedScreens())
        QCOMPARE(d.screenshot().deviceIndependentSize().toSize(), DesktopGrab::virtualGeometry().size());
}

// Runs with two screens side by side (see the capture_two_screens tests); skipped on one screen.
void TestCapture::grabCoversEveryScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("one screen only");
    // The expected picture takes the highest ratio among the screens and spans the union of their
    // geometries.
    qreal ratio = 1;
    QRect desktop;
    for (QScreen *screen : screens) {
        ratio = qMax(ratio, screen->devicePixelRatio());
        desktop |= screen->geometry();
    }
    if (mixedScreens())
        QSKIP("the mixed ratios have tests of their own");
    ScreenCaptureDialog d(DesktopGrab::grabScreens());
    QCOMPARE(d.geometry(), screens.first()->geometry());
    QCOMPARE(d.screenViews().size(), screens.size() - 1);
    QCOMPARE(d.screenshot().devicePixelRatio(), ratio);
    QCOMPARE(d.screenshot().size(), desktop.size() * ratio);

    // The left screen is lower than the right one: its toolbar goes above a selection that
    // reaches its bottom, not into the space below it where no screen is.
    const QRect left = screens.first()->geometry().translated(-desktop.topLeft());
    d.show();
    // From 99 rows above the left screen's bottom to one row past it: the selection is 100 high
    // and ends on the bottom row.
    drag(&d, QPoint(100, left.bottom() - 99), QPoint(300, left.bottom() + 1));
    QCOMPARE(d.selection().bottom(), left.bottom());
    // The toolbar starts 30 rows over the selection's top (bottom - 99), so it spans bottom - 129
    // to bottom - 104.
    QCOMPARE(toolbarOf(d)->geometry().bottom(), left.bottom() - 104);
    QCOMPARE(d.selectedPixmap().size(), QSize(200, 100) * ratio);
}

namespace {
// Every top-level capture overlay currently open, so the test can count them.
QList<ScreenCaptureDialog *> overlays()
{
    QList<ScreenCaptureDialog *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<ScreenCaptureDialog *>(w))
            found.append(d);
    }
    return found;
}
} // namespace

void TestCapture::oneOverlayFromTheMainWindow()
{
    // Message boxes answer themselves and the network is faked, so the main window runs without a
    // user or a real server.
    MyMessageBox::setAutoAnswer(true);
    FakeNetworkAccessManager *net = installFakeNetwork();
    MainDialog main;
    main.show();
    auto *screenCut = main.findChild<QToolButton *>(u"btnScreenCut_"_s);
    QVERIFY(overlays().isEmpty());

    // The main window leaves the screen before the grab, so it is not in the picture.
    screenCut->click();
    QVERIFY(!main.isVisible());
    // Polled, since the overlay arrives only after the main window has gone from the screen.
    QTRY_COMPARE(overlays().size(), 1);
    QPointer<ScreenCaptureDialog> first = overlays().first();
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    QVERIFY(!main.isVisible());
    // The screen-cut command reports itself once to the stat address.
    QCOMPARE(net->requestCount(testMakerSite() + u"stat.aspx?action=screencut"_s), 1);

    // A second command while the overlay is open shows the same one.
    screenCut->click();
    QCOMPARE(overlays().size(), 1);
    QCOMPARE(overlays().first(), first.data());

    // Once it finishes it is deleted, the main window is back, and the next command photographs
    // the screen afresh.
    QTest::keyClick(first.data(), Qt::Key_Escape);
    // After Escape the overlay deletes itself, which nulls the QPointer; the main window shows
    // again.
    QTRY_VERIFY(first.isNull());
    QVERIFY(main.isVisible());
    QVERIFY(overlays().isEmpty());
    main.hide();
    screenCut->click();
    // Nothing to hide: the overlay comes at once.
    QCOMPARE(overlays().size(), 1);
    QPointer<ScreenCaptureDialog> second = overlays().first();
    // A right release with nothing selected closes the overlay; the main window, hidden before the
    // command, stays hidden.
    mouse(second.data(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    QTRY_VERIFY(second.isNull());
    QVERIFY(!main.isVisible());
}

namespace {
// A picture per screen, each with its own pattern (the second one inverted), at the screen's ratio.
DesktopGrab::Pictures mixedPictures(QList<QImage> *images)
{
    // Each source image is also returned through images, so pixels in a selection can be traced
    // back to the screen they came from; inverting every second one makes a pixel from the wrong
    // screen show.
    DesktopGrab::Pictures pictures;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const qreal ratio = screens.at(i)->devicePixelRatio();
        QImage image = patternImage(screens.at(i)->geometry().size() * ratio);
        if (i % 2)
            image.invertPixels();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
        pictures.append({screens.at(i)->geometry(), pixmap});
        images->append(image);
    }
    return pictures;
}

// True only for exactly two screens whose ratios differ.
bool mixedScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.size() == 2 && screens.at(0)->devicePixelRatio() != screens.at(1)->devicePixelRatio();
}

} // namespace

void TestCapture::selectionAcrossRatios_data()
{
    // Device pixels of the desktop: the left screen is 800x600 at ratio 1, the right one
    // 2560x2048 (1280x1024 points) at ratio 2 from x 800; below the left one no screen shows anything.
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<bool>("onTheHome");
    QTest::newRow("left screen") << QRect(100, 100, 300, 200) << true;
    QTest::newRow("right screen") << QRect(900, 200, 400, 300) << false;
    QTest::newRow("across the boundary") << QRect(700, 100, 300, 200) << true;
    QTest::newRow("across, pressed on the right") << QRect(600, 300, 600, 200) << false;
    QTest::newRow("into the hole") << QRect(700, 500, 200, 200) << true;
}

// onTheHome true presses in the window on screens.at(0), whichever of the two windows that is; the
// dialog's own window may be on either screen.
void TestCapture::selectionAcrossRatios()
{
    if (!mixedScreens())
        QSKIP("needs a screen at ratio 1 beside one at ratio 2 (capture_mixed_ratios)");
    QFETCH(QRect, pixels);
    QFETCH(bool, onTheHome);
    QList<QImage> images;
    ScreenCaptureDialog d(mixedPictures(&images));
    d.show();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int home = d.geometry() == screens.at(0)->geometry() ? 0 : 1;
    QCOMPARE(d.geometry(), screens.at(home)->geometry());
    QCOMPARE(d.screenViews().size(), 1);
    QWidget *other = d.screenViews().first();
    QCOMPARE(other->geometry(), screens.at(1 - home)->geometry());
    // Each window at its own screen's ratio.
    QCOMPARE(d.devicePixelRatio(), screens.at(home)->devicePixelRatio());
    QCOMPARE(other->devicePixelRatio(), screens.at(1 - home)->devicePixelRatio());

    // Pressed in one window and dragged on: its positions map to device pixels by its own ratio.
    QWidget *pressed = onTheHome == (home == 0) ? static_cast<QWidget *>(&d) : other;
    const QScreen *screen = pressed == &d ? screens.at(home) : screens.at(1 - home);
    const qreal ratio = screen->devicePixelRatio();
    // Device coordinates become the window's local logical ones: on the right screen, (900, 200)
    // minus (800, 0) over 2 is (50, 100).
    const auto local = [&](const QPoint &device) { return QPointF(device - screen->geometry().topLeft()) / ratio; };
    // The release point is one past the bottom-right corner, since the release point itself lies
    // outside the selection.
    dragAt(pressed, local(pixels.topLeft()), local(pixels.bottomRight() + QPoint(1, 1)));
    QCOMPARE(d.captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d.selectionInDevicePixels(), pixels);
    QCOMPARE(sizeText(d), u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));

    // Every pixel is the screen's own at that place; where no screen is, nothing.
    const QImage copied = d.selectedPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(copied.size(), pixels.size());
    // Counts the copied pixels that differ from the source screen image at that place; pixels in
    // the hole must be empty.
    QCOMPARE(pixelsNotOfScreens(copied, pixels, {QRect(0, 0, 800, 600), QRect(800, 0, 2560, 2048)}, images), 0);
    // A picture from several screens carries the highest ratio.
    const bool right = pixels.right() >= 800;
    QCOMPARE(d.selectedPixmap().devicePixelRatio(), right ? 2.0 : 1.0);
    // The toolbar is on the screen of the pointer, in that screen's window.
    QWidget *bar = toolbarOf(d);
    // The toolbar follows the pointer, which was released at the selection's right edge plus one;
    // past x 800 that is the right screen.
    QWidget *pointerWindow = right ? (home == 1 ? static_cast<QWidget *>(&d) : other)
                                   : (home == 0 ? static_cast<QWidget *>(&d) : other);
    QCOMPARE(bar->window(), pointerWindow);
    QVERIFY(pointerWindow->rect().contains(bar->geometry()));
    d.findChild<QToolButton *>(u"copy_"_s)->click();
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), copied);
}

// A screen removal is simulated by emitting the signal; the picture taken before must survive it
// unchanged.
void TestCapture::screensUnpluggedAcrossRatios()
{
    if (!mixedScreens())
        QSKIP("needs a screen at ratio 1 beside one at ratio 2 (capture_mixed_ratios)");
    QList<QImage> images;
    ScreenCaptureDialog d(mixedPictures(&images));
    d.show();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int home = d.geometry() == screens.at(0)->geometry() ? 0 : 1;
    QPointer<QWidget> other = d.screenViews().first();
    // A selection on the other screen, its toolbar there.
    dragAt(other, QPointF(50, 50), QPointF(150, 120));
    QCOMPARE(toolbarOf(d)->window(), other.data());
    const QPixmap before = d.selectedPixmap();
    emit qApp->screenRemoved(screens.at(1 - home));
    // Its window goes, the toolbar comes back here, the picture and the selection stay.
    QTRY_VERIFY(other.isNull());
    QCOMPARE(toolbarOf(d)->window(), &d);
    QVERIFY(toolbarOf(d)->isVisible());
    QCOMPARE(d.selectedPixmap().toImage(), before.toImage());
    // Then this window's own screen: it stays up (nothing else is left to move to).
    emit qApp->screenRemoved(screens.at(home));
    QVERIFY(d.isVisible());
    d.findChild<QToolButton *>(u"copy_"_s)->click();
    QCOMPARE(QGuiApplication::clipboard()->image().size(), before.size());
}

void TestCapture::doubleClickBeginsASelection()
{
    // Qt turns a press soon after a click at the same place (the last one of the previous
    // capture) into a double click; with nothing selected it is the press that starts a drag.
    auto d = overlay();
    d->show();
    mouse(d.get(), QEvent::MouseButtonDblClick, QPoint(100, 100));
    mouse(d.get(), QEvent::MouseMove, QPoint(200, 160));
    mouse(d.get(), QEvent::MouseMove, QPoint(300, 250));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(300, 250));
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selection(), QRect(100, 100, 200, 150));
    // Once selected, a double click still finishes the capture.
    QSignalSpy finished(d.get(), &QDialog::finished);
    mouse(d.get(), QEvent::MouseButtonDblClick, QPoint(200, 200));
    QCOMPARE(finished.size(), 1);
}

void TestCapture::windowListAfterTheFirstPaint_data()
{
    QTest::addColumn<bool>("clickEarly");
    QTest::newRow("click once the windows are read") << false;
    QTest::newRow("click while they are read") << true;
}

void TestCapture::windowListAfterTheFirstPaint()
{
    QFETCH(bool, clickEarly);
    if (QGuiApplication::screens().size() != 1)
        QSKIP("the window's place is given for one screen");
    // A desktop of 3,500 windows, slow to read, with the front one at (80, 80) 240 x 160.
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The front window in device pixels at the primary screen's ratio; the click at (150, 150)
    // falls inside it.
    const QRect front(QPoint(80, 80) * ratio, QSize(240, 160) * ratio);
    QSemaphore go;
    std::atomic<bool> read{false};
    std::atomic<bool> onGuiThread{false};
    QThread *gui = QThread::currentThread();
    // The reader blocks until released (at most 10 s), records whether it runs on the GUI thread,
    // then returns the front window and 3500 small ones in a grid from y 400, well clear of the
    // click.
    ScreenSource::setWindowReaderForTest([&] {
        onGuiThread = QThread::currentThread() == gui;
        go.tryAcquire(1, 10000);
        ScreenSource::Windows windows{{front, -1}};
        for (int i = 0; i < 3500; ++i)
            windows.append({QRect(i % 100 * 4, 400 + i / 100 * 4, 3, 3), -1});
        read = true;
        return windows;
    });
    // Releasing the semaphore lets a blocked reader finish even when a check ends the test early,
    // and the reader is removed afterwards.
    const auto restore = qScopeGuard([&] {
        go.release();
        ScreenSource::setWindowReaderForTest(nullptr);
    });
    CaptureSession session;
    session.start();
    QTRY_VERIFY(session.overlay());
    QPointer<ScreenCaptureDialog> d = session.overlay();
    // Up and painted, and answering, while the list is still being read.
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    // The overlay is exposed while the reader still waits, so the list is read after the first
    // paint, not before it.
    QVERIFY(!read);
    QVERIFY(!d->windowsRead());
    const QPoint inFront(150, 150);
    const auto click = [&] {
        mouse(d, QEvent::MouseMove, inFront, Qt::NoButton, Qt::NoButton);
        mouse(d, QEvent::MouseButtonPress, inFront);
        mouse(d, QEvent::MouseButtonRelease, inFront);
    };
    if (clickEarly) {
        click();
        // A click before the list is ready selects nothing yet; after the list arrives, the state
        // must become Selected with the front window.
        QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    }
    go.release();
    QTRY_VERIFY(d->windowsRead());
    // The reader ran off the GUI thread, which is what lets the overlay paint and answer
    // meanwhile.
    QVERIFY(!onGuiThread);
    if (!clickEarly)
        click();
    // The click took the front window, whenever it came.
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Selected));
    QCOMPARE(d->selectionInDevicePixels(), front);
    session.cancel();
}

void TestCapture::closedOverlayLetsGoOfPictures_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("copy") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("pin") << int(Qt::Key_P) << int(Qt::ControlModifier);
}

void TestCapture::closedOverlayLetsGoOfPictures()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    CaptureSession session;
    session.start();
    QTRY_VERIFY(session.overlay());
    QPointer<ScreenCaptureDialog> d = session.overlay();
    QVERIFY(QTest::qWaitForWindowExposed(d.data()));
    const QPixmap shot = d->screenshot();
    QVERIFY(!shot.isNull());
    // Shared with the overlay while it is up.
    QVERIFY(!shot.isDetached());
    drag(d.data(), QPoint(40, 40), QPoint(240, 160));
    QVERIFY(d->hasSelection());
    QTest::keyClick(d.data(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Gone with the overlay, whatever it left on the screen (a pin keeps only its own part).
    QTRY_VERIFY(!d);
    QTRY_VERIFY(!session.overlay());
    QVERIFY(shot.isDetached());
    // A pin leaves a window of its own on screen, which is closed here so it does not carry into
    // later tests.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"PinWindow"_s)
            window->close();
    }
}

void TestCapture::textEngineAroundTheOverlay_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("ranBefore");
    QTest::addColumn<QString>("steps"); // s: selection made, p: text button pointed at, r: text read
    QTest::addColumn<int>("prepared");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("read");
    // Most selections are never read: a first engine waits for the text button.
    QTest::newRow("first selection") << true << false << u"s"_s << 0 << 0 << 0;
    QTest::newRow("selection after a reading") << true << true << u"s"_s << 1 << 1 << 0;
    QTest::newRow("two selections, one engine") << true << true << u"ss"_s << 1 << 1 << 0;
    QTest::newRow("button pointed at") << true << false << u"p"_s << 1 << 1 << 0;
    QTest::newRow("read: the engine is kept") << true << true << u"spr"_s << 2 << 0 << 1;
    QTest::newRow("read without an early start") << true << false << u"sr"_s << 0 << 0 << 1;
    QTest::newRow("no recognition in the build") << false << true << u"spr"_s << 0 << 0 << 0;
}

void TestCapture::textEngineAroundTheOverlay()
{
    QFETCH(bool, available);
    QFETCH(bool, ranBefore);
    QFETCH(QString, steps);
    FakeRecognition fake;
    fake.available = available;
    fake.ranBefore = ranBefore;
    QImage pixels(40, 20, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    {
        // The actions live in a block so they are destroyed before the counts are compared.
        CaptureActions actions(fake);
        for (QChar step : steps) {
            if (step == u's') {
                actions.selectionMade();
            } else if (step == u'p') {
                actions.textPointedAt();
            } else {
                CaptureActions::Notice refused;
                // With recognition available, a window comes back and no notice is set; without
                // it, no window, and the notice says this build has no text recognition.
                QPointer<TextRecognitionWindow> window = actions.readText(pixels, QRect(0, 0, 40, 20), &refused);
                QCOMPARE(window.isNull(), !available);
                QCOMPARE(refused.text, available ? QString() : u"此版本不含文字识别"_s);
                if (window)
                    window->close();
            }
        }
        actions.overlayClosed();
        // Closed twice (hidden, then deleted): dropped once.
        actions.overlayClosed();
    }
    QTEST(fake.prepared, "prepared");
    QTEST(fake.dropped, "dropped");
    QTEST(int(fake.read.size()), "read");
    // The engine received the selected pixels themselves, not a scaled or converted copy.
    if (!fake.read.isEmpty())
        QCOMPARE(fake.read.first(), pixels);
}

void TestCapture::recognitionWindowShowsTheServicesAnswer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("status");
    // A text shows the editable-result heading, an empty answer says nothing was recognised, and
    // an error is shown after the failure prefix.
    QTest::newRow("text") << u"第一行\nsecond"_s << QString() << u"识别结果（可修改）："_s;
    QTest::newRow("nothing") << QString() << QString() << u"未识别到文字"_s;
    QTest::newRow("failed") << QString() << u"缺少语言数据"_s << u"无法识别文字：缺少语言数据"_s;
}

void TestCapture::recognitionWindowShowsTheServicesAnswer()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, status);
    FakeRecognition fake;
    fake.answer = {text, error};
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Built with the fake service; the guard lets the test see the window delete itself after
    // close.
    auto *window = new TextRecognitionWindow(picture, QRect(0, 0, 30, 10), nullptr, fake);
    QPointer<TextRecognitionWindow> guard(window);
    // The fake posts its answer as a queued call, so right after construction the window is still
    // busy and shows the recognising status.
    QVERIFY(window->isBusy());
    QCOMPARE(window->status(), u"正在识别…"_s);
    QTRY_VERIFY(!window->isBusy());
    QCOMPARE(window->status(), status);
    QCOMPARE(window->text(), text);
    // The window sent exactly one picture, the one it was given.
    QCOMPARE(fake.read.size(), 1);
    QCOMPARE(fake.read.first(), picture);
    window->close();
    QTRY_VERIFY(!guard);
}

QPA_TEST_MAIN(TestCapture)
#include "tst_capture.moc"
