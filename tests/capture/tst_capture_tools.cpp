// Tests of the capture tools: annotations painted by pixels at device pixel ratios 1 and 2, undo and
// redo, adjusting the selection, the magnifier, text typed through an input method, and pins.
#include "Annotation.h"
#include "AnnotationModel.h"
#include "CaptureTestSupport.h"
#include "CaptureToolbar.h"
#include "FileDialogs.h"
#include "ImageFile.h"
#include "Magnifier.h"
#include "MarkingTranslator.h"
#include "PinWindow.h"
#include "ScreenCaptureDialog.h"
#include "SelectionGeometry.h"
#include "TestMain.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Checks the capture tools and their parts, with each test building its own objects. The pure
// pieces are called directly on known inputs: the annotation painter, the annotation model's undo
// history, the selection geometry, the magnifier's placement and the image writer. The overlay
// tests show a capture dialog over a patterned picture, drag out a selection, click toolbar
// buttons found by object name, then read back the annotations, the selection and the grabbed or
// copied pixels. Pin tests create pins on the heap and watch them with QPointer, because closing a
// pin is expected to delete it. kBase is the flat grey these pictures start from.
const QRgb kBase = qRgb(128, 128, 128);
// Red is far above green and blue, so a blend with the grey base shows in its red and green
// channels and can be told apart from both ends.
const QColor kInk(230, 30, 30);

// The buffer holds logical × ratio physical pixels, so 200x150 at ratio 2 is 400x300.
// setDevicePixelRatio lets painters and the at() probe work in logical units again.
QImage flat(const QSize &logical, qreal ratio, QRgb color = kBase)
{
    QImage image(logical * ratio, QImage::Format_RGB32);
    image.fill(color);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Builds one picture that covers (0,0) to the logical size, made at the primary screen's ratio.
// Mouse positions and selections in the overlay tests are therefore logical points over it.
std::unique_ptr<ScreenCaptureDialog> overlay(const QSize &logical = QSize(800, 600))
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QPixmap shot = QPixmap::fromImage(patternImage(logical * ratio, ratio));
    shot.setDevicePixelRatio(ratio);
    const QRect area(QPoint(0, 0), logical);
    return std::make_unique<ScreenCaptureDialog>(DesktopGrab::Pictures{{area, shot}});
}

// A missing name gives a warning and nullptr, so a renamed button is named in the log.
QToolButton *button(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QToolButton *>(name);
    if (!b)
        qWarning("no button %s", qPrintable(name));
    return b;
}

// Scales by the image's own ratio and truncates, so (70.5, 60) at ratio 2 reads pixel (141, 120).
// Alpha is forced to opaque so the result compares equal to qRgb and QColor::rgb values.
QRgb at(const QImage &image, const QPointF &logical)
{
    const qreal r = image.devicePixelRatio();
    return image.pixel(int(logical.x() * r), int(logical.y() * r)) | 0xff000000;
}

// True when red or green lies strictly between the two colours. Between kBase and kInk, each
// endpoint fails and any true mix passes.
bool between(QRgb value, QRgb a, QRgb b)
{
    const auto inside = [](int v, int x, int y) { return v > qMin(x, y) && v < qMax(x, y); };
    return inside(qRed(value), qRed(a), qRed(b)) || inside(qGreen(value), qGreen(a), qGreen(b));
}

// The number of pixels of exactly colour on row y (physical) between the physical columns from and to.
int run(const QImage &image, int y, int from, int to, QRgb colour)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        n += (image.pixel(x, y) | 0xff000000) == colour;
    return n;
}

} // namespace

// One Qt Test object. Each private slot is a test, and a slot named X_data supplies the rows that
// QTest runs X with, one row at a time.
class TestCaptureTools : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void annotationPixels_data();
    void annotationPixels();
    void linesAreCrisp_data();
    void linesAreCrisp();
    void highlighterBlends_data();
    void highlighterBlends();
    void mosaicAveragesBlocks_data();
    void mosaicAveragesBlocks();
    void textPaints_data();
    void textPaints();
    void nothingOutsideThePicture();
    void emptyAnnotationsAreDropped();
    void undoRedo();
    void markersCount();
    void drawWithTheMouse();
    void annotationsClippedToTheSelection();
    void annotationsInTheCopy();
    void nudging_data();
    void nudging();
    void handles_data();
    void handles();
    void dragHandleAndMove();
    void dimmingAndHint();
    void magnifierColour_data();
    void magnifierColour();
    void magnifierStaysOnScreen_data();
    void magnifierStaysOnScreen();
    void screenRemovedWhileUp();
    void textThroughInputMethod();
    void emptyTextAddsNothing();
    void pinShowsTheCapturedPixels();
    void pinFromTheOverlay();
    void pinZoomAndClose();
    void pinClosedWithItsMenuOpen();
    void toolTipsFollowTheLanguage_data();
    void toolTipsFollowTheLanguage();
    void pinFollowsTheLanguage();
    void pngIsCompressed();
    void pictureModeIsTheUsers_data();
    void pictureModeIsTheUsers();
    void pinSaveAndCopy_data();
    void pinSaveAndCopy();

private:
    // The primary screen's device pixel ratio. Grabs and copies from the overlay are m_ratio times
    // the logical sizes the tests drive with.
    qreal m_ratio = 1;
};

// QTest calls this before each test. Clearing the clipboard keeps an image or text copied in one
// test from satisfying a later clipboard check.
void TestCaptureTools::init()
{
    m_ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QGuiApplication::clipboard()->clear();
}

// Rows for each drawn kind at ratios 1 and 2, with points and probes all in logical units. For the
// rectangle from (20,20) to (120,100), each ink probe is the middle of one side, such as (70,20)
// on the top edge. The centre (70,60) must stay grey because the shape is outlined, not filled.
void TestCaptureTools::annotationPixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<qreal>("ratio");
    // Where the ink must be, and where the picture must show untouched.
    QTest::addColumn<QList<QPointF>>("ink");
    QTest::addColumn<QList<QPointF>>("untouched");
    using P = QList<QPointF>;
    for (qreal ratio : {1.0, 2.0}) {
        // The suffix makes each kind appear twice by name, for example "rectangle @2x".
        const QByteArray r = ratio == 1 ? " @1x" : " @2x";
        QTest::newRow("rectangle" + r) << int(Annotation::Rectangle) << P{{20, 20}, {120, 100}} << ratio
                                       << P{{20, 60}, {120, 60}, {70, 20}, {70, 100}}
                                       << P{{70, 60}, {10, 60}, {130, 60}};
        QTest::newRow("ellipse" + r) << int(Annotation::Ellipse) << P{{20, 20}, {120, 100}} << ratio
                                     << P{{20, 60}, {120, 60}, {70, 20}, {70, 100}} << P{{70, 60}, {22, 22}, {118, 98}};
        // The untouched probes (100,60) and (100,90) sit 15 above and below the shaft. The probes
        // at x 10 and 190 lie beyond both ends of the arrow.
        QTest::newRow("arrow" + r) << int(Annotation::Arrow) << P{{20, 75}, {180, 75}} << ratio
                                   << P{{30, 75}, {100, 75}, {176, 75}, {170, 72}}
                                   << P{{100, 60}, {100, 90}, {10, 75}, {190, 75}};
        QTest::newRow("pen" + r) << int(Annotation::Pen) << P{{20, 20}, {100, 20}, {100, 100}} << ratio
                                 << P{{60, 20}, {100, 60}, {20, 20}} << P{{60, 60}, {60, 30}, {110, 60}};
        // A pen stroke of a single point must still leave ink at that point.
        QTest::newRow("pen dot" + r) << int(Annotation::Pen) << P{{50, 50}} << ratio << P{{50, 50}} << P{{60, 50}};
        // A marker takes one point. Ink 10 away in three directions and grey 20 away bound how far
        // the mark reaches.
        QTest::newRow("marker" + r) << int(Annotation::Marker) << P{{60, 60}} << ratio
                                    << P{{50, 60}, {70, 60}, {60, 50}} << P{{80, 60}, {60, 80}};
    }
}

// Renders one annotation over a flat 200x150 picture and checks every probe. The number is set for
// the marker rows, whose annotations carry one.
void TestCaptureTools::annotationPixels()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    QFETCH(qreal, ratio);
    QFETCH(QList<QPointF>, ink);
    QFETCH(QList<QPointF>, untouched);
    Annotation a;
    a.kind = Annotation::Kind(kind);
    a.color = kInk;
    a.points = points;
    a.number = 1;
    const QImage picture = flat(QSize(200, 150), ratio);
    // The checks below compare the result's size and ratio with the input, and the last check
    // reads the input to see that it is unchanged.
    const QImage out = AnnotationPainter::render(picture, {a});
    QCOMPARE(out.size(), picture.size());
    QCOMPARE(out.devicePixelRatio(), ratio);
    for (const QPointF &p : ink)
        QVERIFY2(at(out, p) == kInk.rgb(), qPrintable(u"no ink at %1,%2"_s.arg(p.x()).arg(p.y())));
    for (const QPointF &p : untouched)
        QVERIFY2(at(out, p) == kBase, qPrintable(u"ink at %1,%2"_s.arg(p.x()).arg(p.y())));
    // The picture given stays as it was.
    QCOMPARE(picture.pixel(0, 0), kBase);
}

void TestCaptureTools::linesAreCrisp_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    // One row per size index from 0 to kSizeCount-1, each at both ratios.
    for (int size = 0; size < Annotation::kSizeCount; ++size) {
        QTest::addRow("size %d @1x", size) << size << 1.0;
        QTest::addRow("size %d @2x", size) << size << 2.0;
    }
}

void TestCaptureTools::linesAreCrisp()
{
    // The rectangle's left edge is drawn at the picture's resolution: at a ratio of 2 it is twice as
    // many full-ink pixels wide, not a blurred enlargement.
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    // The kind is left at its default, which the comment above treats as the rectangle.
    Annotation a;
    a.color = kInk;
    a.size = size;
    a.points = {{40, 20}, {160, 120}};
    const QImage out = AnnotationPainter::render(flat(QSize(200, 150), ratio), {a});
    // Row 70 is midway down the rectangle (20 to 120) and away from its corners. A scan from x 0
    // to 100 therefore crosses only the left edge at x 40.
    const int y = int(70 * ratio);
    // lineWidth is logical, so a width of 3 would be 6 physical pixels at ratio 2. int() truncates
    // any fraction.
    const int width = int(AnnotationPainter::lineWidth(size) * ratio);
    QCOMPARE(run(out, y, 0, int(100 * ratio), kInk.rgb()), width);
    // No half-tone pixels beside the edge.
    QCOMPARE(run(out, y, 0, int(100 * ratio), kBase), int(100 * ratio) - width);
}

void TestCaptureTools::highlighterBlends_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("@1x") << 1.0;
    QTest::newRow("@2x") << 2.0;
}

void TestCaptureTools::highlighterBlends()
{
    // The picture shows through the ink; where the stroke crosses itself it is not darker.
    QFETCH(qreal, ratio);
    Annotation a;
    a.kind = Annotation::Highlighter;
    a.color = kInk;
    // The stroke runs right along y 75, up to y 30, left to x 100, then down through y 75. So
    // (100,75) is covered twice and (50,75) once.
    a.points = {{20, 75}, {180, 75}, {180, 30}, {100, 30}, {100, 120}};
    const QImage out = AnnotationPainter::render(flat(QSize(200, 150), ratio), {a});
    const QRgb once = at(out, QPointF(50, 75));
    QVERIFY(between(once, kBase, kInk.rgb()));
    // Red above green shows that the ink's hue came through, not just a darkening.
    QVERIFY(qRed(once) > qGreen(once));
    // Exact equality, not merely "not darker", so any extra blend where the stroke crosses itself
    // fails.
    QCOMPARE(at(out, QPointF(100, 75)), once);
    // (50,100) is 25 below the horizontal run and 50 left of the vertical run, off the stroke.
    QCOMPARE(at(out, QPointF(50, 100)), kBase);
}

void TestCaptureTools::mosaicAveragesBlocks_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("size");
    QTest::newRow("@1x medium") << 1.0 << 1;
    QTest::newRow("@2x medium") << 2.0 << 1;
    QTest::newRow("@2x thick") << 2.0 << 2;
}

// Pixelates an area given from the bottom-right corner first. It then checks that the block at the
// area's top-left is one colour, the truncated mean of the source pixels under it.
void TestCaptureTools::mosaicAveragesBlocks()
{
    QFETCH(qreal, ratio);
    QFETCH(int, size);
    // A patterned source is needed: averaging a flat picture would leave it unchanged and prove
    // nothing.
    const QImage picture = patternImage(QSize(200, 150) * ratio, ratio);
    Annotation a;
    a.kind = Annotation::Mosaic;
    a.size = size;
    a.points = {{120, 100}, {20, 20}}; // drawn from the bottom right
    const QImage out = AnnotationPainter::render(picture, {a});
    // Block side in physical pixels. The test expects the grid to start at the area's top-left,
    // (20,20) logical or (40,40) at ratio 2.
    const int block = int(AnnotationPainter::mosaicBlock(size) * ratio);
    const QPoint origin = QPoint(20, 20) * ratio;
    // The first block is one colour: the mean of the pixels it covers.
    qint64 red = 0, green = 0;
    // Sums red and green over the first block while also requiring every pixel in it to match the
    // block's corner.
    for (int y = 0; y < block; ++y) {
        for (int x = 0; x < block; ++x) {
            const QRgb p = picture.pixel(origin + QPoint(x, y));
            red += qRed(p);
            green += qGreen(p);
            QCOMPARE(out.pixel(origin + QPoint(x, y)), out.pixel(origin));
        }
    }
    // The expected mean truncates, so a sum of 1000 over 9 pixels would give 111.
    QCOMPARE(qRed(out.pixel(origin)), int(red / (block * block)));
    QCOMPARE(qGreen(out.pixel(origin)), int(green / (block * block)));
    // The block to the right must differ, which relies on the pattern differing between the two
    // source blocks.
    QVERIFY(out.pixel(origin) != out.pixel(origin + QPoint(block, 0)));
    // Outside the area the picture is untouched.
    for (const QPoint &p : {QPoint(19, 60), QPoint(121, 60), QPoint(60, 19), QPoint(60, 101)})
        QCOMPARE(out.pixel(p * ratio), picture.pixel(p * ratio));
}

void TestCaptureTools::textPaints_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("@1x") << 1.0;
    QTest::newRow("@2x") << 2.0;
}

// Renders two lines of mixed CJK and Latin text at (20,20). It sorts every non-grey pixel by
// logical position into the first line, the second line, or above or left of the text's corner.
void TestCaptureTools::textPaints()
{
    QFETCH(qreal, ratio);
    Annotation a;
    a.kind = Annotation::Text;
    a.color = kInk;
    a.size = 2;
    a.text = u"截图 Ab\n第二行"_s;
    a.points = {{20, 20}};
    const QImage out = AnnotationPainter::render(flat(QSize(300, 150), ratio), {a});
    // Line spacing of the unscaled font, so the split between lines is in logical units and is
    // compared with y / ratio below.
    const int lineHeight = QFontMetrics(AnnotationPainter::textFont(2)).lineSpacing();
    int firstLine = 0, secondLine = 0, elsewhere = 0;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if ((out.pixel(x, y) | 0xff000000) == kBase)
                continue;
            // Physical row to logical. The x test instead scales the logical threshold, 18 ×
            // ratio.
            const qreal ly = y / ratio;
            // Two pixels of slack for the glyphs' side bearings.
            if (x < 18 * ratio || ly < 18)
                ++elsewhere;
            else if (ly < 20 + lineHeight)
                ++firstLine;
            else
                ++secondLine;
        }
    }
    // More than 50 logical pixels of ink per line. The threshold grows with ratio squared because
    // pixel counts grow with area.
    QVERIFY(firstLine > 50 * ratio * ratio);
    QVERIFY(secondLine > 50 * ratio * ratio);
    // Any ink above y 18 or left of x 18 would mean the text was placed away from its point.
    QCOMPARE(elsewhere, 0);
}

void TestCaptureTools::nothingOutsideThePicture()
{
    // Marks reaching beyond the picture are cut at its edge; the picture keeps its size.
    QList<Annotation> marks;
    // One mark of every kind from 0 to kKindCount-1, each reaching from beyond the top-left to far
    // beyond the bottom-right of a 100x80 picture. Text and number are set so the kinds that use
    // them have something to draw.
    for (int kind = 0; kind < Annotation::kKindCount; ++kind) {
        Annotation a;
        a.kind = Annotation::Kind(kind);
        a.points = {{-50, -40}, {500, 400}};
        a.text = u"外面"_s;
        a.number = 1;
        marks.append(a);
    }
    const QImage picture = flat(QSize(100, 80), 2);
    // All kinds are rendered together at ratio 2, and only size and ratio are checked, not pixels.
    const QImage out = AnnotationPainter::render(picture, marks);
    QCOMPARE(out.size(), picture.size());
    QCOMPARE(out.devicePixelRatio(), 2.0);
    // A null picture stays null.
    QVERIFY(AnnotationPainter::render(QImage(), marks).isNull());
}

// Feeds the model four annotations with nothing to show. Each must be refused without an undo step
// and without a changed signal.
void TestCaptureTools::emptyAnnotationsAreDropped()
{
    AnnotationModel model;
    QSignalSpy changed(&model, &AnnotationModel::changed);
    Annotation flatRect;
    // Default kind with both points on one row: zero height.
    flatRect.points = {{10, 10}, {50, 10}};
    Annotation noArrow;
    noArrow.kind = Annotation::Arrow;
    // An arrow half a logical pixel long.
    noArrow.points = {{10, 10}, {10.5, 10}};
    Annotation blanks;
    blanks.kind = Annotation::Text;
    blanks.points = {{10, 10}};
    // Text made only of spaces and a line break.
    blanks.text = u"  \n "_s;
    Annotation nothing;
    // A pen with no points at all.
    nothing.kind = Annotation::Pen;
    for (const Annotation &a : {flatRect, noArrow, blanks, nothing})
        model.add(a);
    QVERIFY(model.annotations().isEmpty());
    QVERIFY(!model.canUndo());
    QCOMPARE(changed.size(), 0);
}

void TestCaptureTools::undoRedo()
{
    AnnotationModel model;
    // Each mark is known by the x of its first point, so xs() reads the model as a list such as
    // {1, 2}.
    const auto mark = [](int x) {
        Annotation a;
        a.points = {{qreal(x), 0}, {qreal(x + 10), 10}};
        return a;
    };
    const auto xs = [&model] {
        QList<int> list;
        for (const Annotation &a : model.annotations())
            list.append(int(a.points.first().x()));
        return list;
    };
    // On an empty model both calls return false.
    QVERIFY(!model.undo());
    QVERIFY(!model.redo());
    model.add(mark(1));
    model.add(mark(2));
    model.add(mark(3));
    // After adding 1, 2 and 3, two undos leave {1}, and one redo brings back 2.
    QVERIFY(model.undo());
    QVERIFY(model.undo());
    QCOMPARE(xs(), QList<int>{1});
    QVERIFY(model.redo());
    QCOMPARE(xs(), (QList<int>{1, 2}));
    // Something new forgets what could be redone.
    model.add(mark(4));
    QVERIFY(!model.canRedo());
    QVERIFY(!model.redo());
    QCOMPARE(xs(), (QList<int>{1, 2, 4}));
    // Undo past the beginning stops there.
    for (int i = 0; i < 5; ++i)
        model.undo();
    QVERIFY(xs().isEmpty());
    QVERIFY(model.canRedo());
    // After the undos, three steps (1, 2, 4) could be redone. clear drops them as well.
    model.clear();
    QVERIFY(!model.canRedo());
}

// Clicks three markers inside a selection from (100,100) to (400,300). They must be numbered 1 to
// 3 and stored relative to the selection, so the click at (150,150) is kept as (50,50).
void TestCaptureTools::markersCount()
{
    auto d = overlay();
    d->show();
    // On a fresh overlay a drag draws the selection. Later presses go to the chosen tool.
    drag(d.get(), QPoint(100, 100), QPoint(400, 300));
    button(d.get(), u"marker_"_s)->click();
    // The comma operator joins press and release so both run in the loop's single-statement body.
    for (int x : {150, 200, 250})
        mouse(d.get(), QEvent::MouseButtonPress, QPoint(x, 150)),
            mouse(d.get(), QEvent::MouseButtonRelease, QPoint(x, 150));
    const auto numbers = [&d] {
        QList<int> list;
        for (const Annotation &a : d->annotations().annotations())
            list.append(a.number);
        return list;
    };
    QCOMPARE(numbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(d->annotations().annotations().first().points.first(), QPointF(50, 50));
    // After an undo the next marker takes the freed number.
    QTest::keyClick(d.get(), Qt::Key_Z, Qt::ControlModifier);
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 150));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(300, 150));
    // Undo removed marker 3, so the marker clicked at (300,150) takes 3 again. The list stays
    // {1,2,3}, and its point is (200,50) relative to the selection.
    QCOMPARE(numbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(d->annotations().annotations().last().points.first(), QPointF(200, 50));
}

// Walks through the toolbar. It checks hidden options and disabled undo before a tool, then an
// ellipse drawn with colour index 4 and size 2. After that come undo and redo by keys and buttons,
// putting the tool away, and the right click that drops everything.
void TestCaptureTools::drawWithTheMouse()
{
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(400, 300));
    auto *toolbar = d->findChild<CaptureToolbar *>();
    // isVisibleTo(toolbar) judges the options panel relative to the toolbar, independent of
    // whether the window is shown yet.
    QVERIFY(!d->findChild<QWidget *>(u"options_"_s)->isVisibleTo(toolbar));
    QVERIFY(!button(d.get(), u"undo_"_s)->isEnabled());

    button(d.get(), u"ellipse_"_s)->click();
    QCOMPARE(toolbar->tool(), int(Annotation::Ellipse));
    QVERIFY(d->findChild<QWidget *>(u"options_"_s)->isVisibleTo(toolbar));
    button(d.get(), u"color4_"_s)->click();
    button(d.get(), u"size2_"_s)->click();
    // Drawn inside the selection at (100,100), so the points are stored as (50,20) and (150,100).
    drag(d.get(), QPoint(150, 120), QPoint(250, 200));
    QCOMPARE(d->annotations().annotations().size(), 1);
    const Annotation a = d->annotations().annotations().first();
    QCOMPARE(a.kind, Annotation::Ellipse);
    QCOMPARE(a.points.first(), QPointF(50, 20));
    QCOMPARE(a.points.last(), QPointF(150, 100));
    QCOMPARE(a.color, CaptureToolbar::palette().at(4));
    QCOMPARE(a.size, 2);
    // Drawing does not move the selection.
    QCOMPARE(d->selection(), QRect(100, 100, 300, 200));
    QVERIFY(button(d.get(), u"undo_"_s)->isEnabled());

    QTest::keyClick(d.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(d->annotations().annotations().isEmpty());
    QVERIFY(button(d.get(), u"redo_"_s)->isEnabled());
    QTest::keyClick(d.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(d->annotations().annotations().size(), 1);
    button(d.get(), u"undo_"_s)->click();
    QVERIFY(d->annotations().annotations().isEmpty());
    button(d.get(), u"redo_"_s)->click();
    QCOMPARE(d->annotations().annotations().size(), 1);

    // A second click on the tool puts it away: a drag inside moves the selection again.
    button(d.get(), u"ellipse_"_s)->click();
    QCOMPARE(toolbar->tool(), CaptureToolbar::kNoTool);
    // With no tool, a drag inside moves the selection by the drag's offset: (10,5) takes (100,100)
    // to (110,105).
    drag(d.get(), QPoint(200, 200), QPoint(210, 205));
    QCOMPARE(d->selection(), QRect(110, 105, 300, 200));
    QCOMPARE(d->annotations().annotations().size(), 1);

    // Right click drops the selection and its marks, as before.
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    // A right-button release alone returns the overlay to Idle and clears the undo history along
    // with the marks.
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
    QVERIFY(!d->annotations().canUndo());
}

// Draws a pen stroke from inside the selection to beyond its right edge at x 300. It checks the
// stroke is cut there, both on screen and in the picture handed out.
void TestCaptureTools::annotationsClippedToTheSelection()
{
    auto d = overlay();
    d->show();
    // grab() below needs a window that has been painted.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    button(d.get(), u"pen_"_s)->click();
    // A stroke from inside to far outside the selection.
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(200, 175));
    mouse(d.get(), QEvent::MouseMove, QPoint(500, 175));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(500, 175));
    QCOMPARE(d->annotations().annotations().size(), 1);
    // Hidden so the toolbar cannot cover the points read from the grab.
    d->findChild<CaptureToolbar *>()->hide();
    const QImage shown = d->grab().toImage();
    // Logical to physical by rounding, for reading the grab at the screen's ratio.
    const auto px = [this](int x, int y) { return QPoint(qRound(x * m_ratio), qRound(y * m_ratio)); };
    // With no colour button pressed, the ink is the first palette colour.
    const QRgb ink = CaptureToolbar::palette().first().rgb();
    QCOMPARE(shown.pixel(px(250, 175)) | 0xff000000, ink);
    // x 350 and 450 are past the selection's right edge, so there is no ink there even though the
    // stroke's points reach 500.
    QVERIFY(shown.pixel(px(350, 175)) != ink);
    QVERIFY(shown.pixel(px(450, 175)) != ink);
    // The picture handed out has the selection's size and the stroke up to its edge.
    const QImage copy = d->selectedPixmap().toImage();
    QCOMPARE(copy.size(), QSize(200, 150) * m_ratio);
    // x 199 is the last logical column of the 200-wide copy. Row 75 there is row 175 on screen,
    // where the stroke runs.
    QCOMPARE(at(copy, QPointF(199, 75)), ink);
}

// Draws a rectangle and checks that the marks appear in the clipboard image from the copy button
// and in a PNG written from selectedPixmap.
void TestCaptureTools::annotationsInTheCopy()
{
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    button(d.get(), u"rectangle_"_s)->click();
    // On screen (120,120) to (200,200) is (20,20) to (100,100) in the selection, so (20,60) lies
    // on its left edge.
    drag(d.get(), QPoint(120, 120), QPoint(200, 200));
    button(d.get(), u"copy_"_s)->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(200, 150) * m_ratio);
    const QRgb ink = CaptureToolbar::palette().first().rgb();
    QCOMPARE(copied.pixel(QPoint(20, 60) * m_ratio) | 0xff000000, ink);
    // Elsewhere the captured pixels are unchanged.
    const QImage shot = d->screenshot().toImage();
    // (60,60) in the copy is (160,160) in the screenshot once the selection's (100,100) offset is
    // added. It is inside the outline, so the pixel is untouched.
    QCOMPARE(copied.pixel(QPoint(60, 60) * m_ratio), shot.pixel(QPoint(160, 160) * m_ratio));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"marked.png"_s);
    QVERIFY(ImageFile::write(d->selectedPixmap().toImage(), path));
    QImage saved(path);
    QCOMPARE(saved.pixel(QPoint(20, 60) * m_ratio) | 0xff000000, ink);
}

// Arrow keys move the selection one logical pixel per press. With Shift they move the right or
// bottom edge instead, which changes the size.
void TestCaptureTools::nudging_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("times");
    QTest::addColumn<QRect>("expected");
    // The selection starts at (100, 100), 200x150, on an 800x600 overlay.
    QTest::newRow("left") << int(Qt::Key_Left) << false << 1 << QRect(99, 100, 200, 150);
    QTest::newRow("right") << int(Qt::Key_Right) << false << 3 << QRect(103, 100, 200, 150);
    QTest::newRow("up") << int(Qt::Key_Up) << false << 1 << QRect(100, 99, 200, 150);
    QTest::newRow("down") << int(Qt::Key_Down) << false << 2 << QRect(100, 102, 200, 150);
    // 150 presses left from x 100 stop at 0: each move is clamped to the overlay.
    QTest::newRow("stops at the left edge") << int(Qt::Key_Left) << false << 150 << QRect(0, 100, 200, 150);
    // The bottom stops at 600 - 150 = 450.
    QTest::newRow("stops at the bottom") << int(Qt::Key_Down) << false << 500 << QRect(100, 450, 200, 150);
    QTest::newRow("wider") << int(Qt::Key_Right) << true << 2 << QRect(100, 100, 202, 150);
    QTest::newRow("narrower") << int(Qt::Key_Left) << true << 1 << QRect(100, 100, 199, 150);
    QTest::newRow("taller") << int(Qt::Key_Down) << true << 1 << QRect(100, 100, 200, 151);
    QTest::newRow("lower") << int(Qt::Key_Up) << true << 1 << QRect(100, 100, 200, 149);
    // 200 presses of Shift+Up from a height of 150 stop at 1.
    QTest::newRow("never below one pixel") << int(Qt::Key_Up) << true << 200 << QRect(100, 100, 200, 1);
    // The width stops at 800 - 100 = 700.
    QTest::newRow("wider up to the edge") << int(Qt::Key_Right) << true << 600 << QRect(100, 100, 700, 150);
    // A key with no role leaves the selection as it was.
    QTest::newRow("other key") << int(Qt::Key_A) << false << 1 << QRect(100, 100, 200, 150);
}

void TestCaptureTools::nudging()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, times);
    QFETCH(QRect, expected);
    auto d = overlay();
    d->show();
    // From (100,100) to (300,250) gives the 200x150 start that the rows assume.
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    for (int i = 0; i < times; ++i)
        QTest::keyClick(d.get(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(d->selection(), expected);
    // The size label and the toolbar follow.
    const QSize pixels = expected.size() * m_ratio;
    QCOMPARE(d->findChild<QLabel *>(u"size_"_s)->text(), u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    // positionFor is given the expected selection, so a matching x shows the toolbar was moved
    // after the keys.
    QCOMPARE(d->findChild<CaptureToolbar *>()->x(),
             CaptureToolbar::positionFor(expected, d->findChild<CaptureToolbar *>()->size(), d->rect()).x());
    QVERIFY(d->isVisible());
}

// Each row drags one handle of the rectangle at (100,100) 200x150 by delta, within 800x600.
void TestCaptureTools::handles_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    using S = SelectionGeometry::Handle;
    // Start: (100, 100) 200x150 within (0, 0) 800x600.
    QTest::newRow("top left") << int(S::TopLeft) << QPoint(-10, -20) << QRect(90, 80, 210, 170);
    // The top edge follows only the vertical part: the 33 in x is ignored, the top goes from 100
    // to 110, and the height from 150 to 140.
    QTest::newRow("top") << int(S::Top) << QPoint(33, 10) << QRect(100, 110, 200, 140);
    QTest::newRow("top right") << int(S::TopRight) << QPoint(5, 5) << QRect(100, 105, 205, 145);
    // The right edge moves by -50, so the width is 150. The 99 down is ignored.
    QTest::newRow("right") << int(S::Right) << QPoint(-50, 99) << QRect(100, 100, 150, 150);
    QTest::newRow("bottom right") << int(S::BottomRight) << QPoint(1, 1) << QRect(100, 100, 201, 151);
    QTest::newRow("bottom") << int(S::Bottom) << QPoint(0, 50) << QRect(100, 100, 200, 200);
    // The left edge moves +20 and the bottom -20, giving (120,100) 180x130.
    QTest::newRow("bottom left") << int(S::BottomLeft) << QPoint(20, -20) << QRect(120, 100, 180, 130);
    QTest::newRow("left") << int(S::Left) << QPoint(-100, 0) << QRect(0, 100, 300, 150);
    // The left edge, dragged to 350, passes the right edge at 300. The rectangle flips to span 300
    // to 350, a width of 50.
    QTest::newRow("left across the right edge") << int(S::Left) << QPoint(250, 0) << QRect(300, 100, 50, 150);
    // Dropped exactly on the right edge, the width stays 1 with the left edge one pixel before it.
    QTest::newRow("left onto the right edge") << int(S::Left) << QPoint(200, 0) << QRect(299, 100, 1, 150);
    // Clamped to the bounds: 800 - 100 by 600 - 100.
    QTest::newRow("beyond the overlay") << int(S::BottomRight) << QPoint(900, 900) << QRect(100, 100, 700, 500);
    QTest::newRow("inside moves") << int(S::Inside) << QPoint(-30, 40) << QRect(70, 140, 200, 150);
    // A move keeps the size and stops at the bounds: x 800 - 200 = 600, and y 0.
    QTest::newRow("inside stops at the edge") << int(S::Inside) << QPoint(1000, -1000) << QRect(600, 0, 200, 150);
    QTest::newRow("nothing held") << int(S::None) << QPoint(10, 10) << QRect(100, 100, 200, 150);
}

void TestCaptureTools::handles()
{
    QFETCH(int, handle);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    const QRect start(100, 100, 200, 150);
    const QRect bounds(0, 0, 800, 600);
    QCOMPARE(SelectionGeometry::dragged(start, SelectionGeometry::Handle(handle), delta, bounds), expected);
    // Each handle is found where it is drawn.
    if (handle >= SelectionGeometry::TopLeft && handle <= SelectionGeometry::Left) {
        const QRect square = SelectionGeometry::handleRects(start).at(handle - SelectionGeometry::TopLeft);
        QCOMPARE(int(SelectionGeometry::hit(start, square.center())), handle);
    }
}

void TestCaptureTools::dragHandleAndMove()
{
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    // The bottom-right handle sits on the corner just past the last pixel.
    drag(d.get(), QPoint(300, 250), QPoint(350, 280));
    // Bottom-right moved by (50,30), so 200x150 becomes 250x180.
    QCOMPARE(d->selection(), QRect(100, 100, 250, 180));
    // A drag starting inside moves the selection by (-50,-10).
    drag(d.get(), QPoint(200, 200), QPoint(150, 190));
    QCOMPARE(d->selection(), QRect(50, 90, 250, 180));
    const QSize pixels = QSize(250, 180) * m_ratio;
    QCOMPARE(d->findChild<QLabel *>(u"size_"_s)->text(), u"%1×%2"_s.arg(pixels.width()).arg(pixels.height()));
    // A press outside the selection still does nothing.
    drag(d.get(), QPoint(600, 500), QPoint(700, 550));
    QCOMPARE(d->selection(), QRect(50, 90, 250, 180));
    // selectedPixmap is in physical pixels, like the label.
    QCOMPARE(d->selectedPixmap().size(), pixels);
}

// Compares the overlay's grab with the screenshot it shows. Before a selection, everything is
// darker and a light hint appears. With a selection, its inside is at full brightness and the rest
// is darker.
void TestCaptureTools::dimmingAndHint()
{
    auto d = overlay();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    const QImage picture = d->screenshot().toImage();
    const auto px = [this](int x, int y) { return QPoint(qRound(x * m_ratio), qRound(y * m_ratio)); };
    // No channel may be brighter, and red plus green must be strictly lower, so an unchanged pixel
    // fails.
    const auto darker = [](QRgb shown, QRgb original) {
        return qRed(shown) <= qRed(original) && qGreen(shown) <= qGreen(original)
            && qRed(shown) + qGreen(shown) < qRed(original) + qGreen(original);
    };
    // Before the first press: all of it veiled, and the hint at the top of the screen.
    QImage shown = d->grab().toImage();
    QVERIFY(darker(shown.pixel(px(700, 500)), picture.pixel(px(700, 500))));
    // Counts light pixels (grey above 200) in the band x 250 to 550, y 40 to 80. More than 20 is
    // taken as hint text.
    const auto lightInTheHintBand = [&](const QImage &image) {
        int n = 0;
        for (int y = 40; y < 80; ++y) {
            for (int x = 250; x < 550; ++x)
                n += qGray(image.pixel(px(x, y))) > 200;
        }
        return n;
    };
    QVERIFY2(lightInTheHintBand(shown) > 20, "no hint text");

    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    // Hidden so the toolbar does not sit over any of the probes.
    d->findChild<CaptureToolbar *>()->hide();
    shown = d->grab().toImage();
    // Inside at full brightness, pixel for pixel; outside darker; the hint gone.
    for (const QPoint &p : {px(150, 150), px(280, 230), px(200, 200)})
        QCOMPARE(shown.pixel(p), picture.pixel(p));
    for (const QPoint &p : {px(50, 50), px(500, 400), px(700, 500)})
        QVERIFY(darker(shown.pixel(p), picture.pixel(p)));
    QCOMPARE(lightInTheHintBand(shown), 0);
    // The outline and the handles stay red.
    QCOMPARE(shown.pixel(px(150, 100)), qRgb(255, 0, 0));
}

void TestCaptureTools::magnifierColour_data()
{
    // Cursors at a corner, inside, and on the last logical pixel of the 800x600 overlay.
    QTest::addColumn<QPoint>("cursor");
    QTest::newRow("top left") << QPoint(3, 4);
    QTest::newRow("middle") << QPoint(337, 245);
    QTest::newRow("bottom right") << QPoint(799, 599);
}

void TestCaptureTools::magnifierColour()
{
    QFETCH(QPoint, cursor);
    auto d = overlay();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Before any mouse move there is no colour under the cursor.
    QVERIFY(!d->colorUnderCursor().isValid());
    mouse(d.get(), QEvent::MouseMove, cursor, Qt::NoButton, Qt::NoButton);
    const QImage picture = d->screenshot().toImage();
    const QPoint pixel = cursor * m_ratio;
    // Read from the physical pixel, so (337,245) at ratio 2 reads (674,490).
    const QColor expected = QColor(picture.pixel(pixel));
    QCOMPARE(d->colorUnderCursor(), expected);
    QCOMPARE(Magnifier::colorAt(picture, cursor), expected);
    QCOMPARE(Magnifier::rgbText(expected),
             u"RGB(%1, %2, %3)"_s.arg(expected.red()).arg(expected.green()).arg(expected.blue()));

    // The enlarged middle cell shows that colour, the cell below right of it the next pixel there.
    const QRect box = Magnifier::geometry(cursor, d->rect());
    const QImage shown = d->grab().toImage();
    // Middle cell: the box corner plus kCells/2 cells plus 2 on each axis. For example, with 9
    // cells of 10 that is 4 × 10 + 2 = 42.
    const QPoint middle = box.topLeft() + QPoint(1, 1) * (Magnifier::kCells / 2 * Magnifier::kCellSize + 2);
    QCOMPARE(QColor(shown.pixel(middle * m_ratio)), expected);
    // On the last row or column the diagonal neighbour is off the picture, so that check runs only
    // when the pixel is valid.
    if (picture.valid(pixel + QPoint(1, 1))) {
        QCOMPARE(QColor(shown.pixel((middle + QPoint(1, 1) * Magnifier::kCellSize) * m_ratio)),
                 QColor(picture.pixel(pixel + QPoint(1, 1))));
    }

    // C copies the colour as #RRGGBB.
    QTest::keyClick(d.get(), Qt::Key_C);
    // QColor::name gives lower-case hex digits, and toUpper turns them into #RRGGBB.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.name().toUpper());
    QVERIFY(d->isVisible());
}

void TestCaptureTools::magnifierStaysOnScreen_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::newRow("middle") << QPoint(400, 300);
    QTest::newRow("right edge") << QPoint(795, 300);
    QTest::newRow("bottom edge") << QPoint(400, 598);
    QTest::newRow("corner") << QPoint(799, 599);
    QTest::newRow("origin") << QPoint(0, 0);
}

// Pure geometry: the box must lie wholly on the screen and never cover the cursor, including at
// the edges, the corner and the origin.
void TestCaptureTools::magnifierStaysOnScreen()
{
    QFETCH(QPoint, cursor);
    const QRect screen(0, 0, 800, 600);
    const QRect box = Magnifier::geometry(cursor, screen);
    QVERIFY(screen.contains(box));
    QVERIFY(!box.contains(cursor));
    // At DPR 2 the pixel under a logical point is its doubled position.
    const QImage picture = patternImage(QSize(1600, 1200), 2);
    // A 1600x1200 picture at ratio 2 maps logical (400,300) to pixel (800,600).
    QCOMPARE(Magnifier::pixelAt(picture, cursor), cursor * 2);
    // Logical x 800 is physical x 1600, one past the last column, so there is no colour.
    QVERIFY(!Magnifier::colorAt(picture, QPoint(800, 10)).isValid());
}

void TestCaptureTools::screenRemovedWhileUp()
{
    // The picture stays; the toolbar and the magnifier fall back to the picture's own bounds.
    auto d = overlay();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Puts the magnifier near the bottom-right corner before the screen goes.
    mouse(d.get(), QEvent::MouseMove, QPoint(790, 590), Qt::NoButton, Qt::NoButton);
    // The selection from (600,500) to (790,590) is 190x90.
    drag(d.get(), QPoint(600, 500), QPoint(790, 590));
    // Fires the application's screenRemoved signal by hand while the primary screen is still in
    // place.
    emit qApp->screenRemoved(QGuiApplication::primaryScreen());
    QVERIFY(d->isVisible());
    auto *toolbar = d->findChild<CaptureToolbar *>();
    QVERIFY(d->rect().contains(toolbar->geometry()));
    QTest::keyClick(d.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right widens 190 to 191, so key handling still works.
    QCOMPARE(d->selection(), QRect(600, 500, 191, 90));
    QVERIFY(!d->grab().isNull());
}

void TestCaptureTools::textThroughInputMethod()
{
    auto d = overlay();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // Counts closings, to tell the Escape that ends typing apart from the Escape that closes the
    // overlay.
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(400, 300));
    button(d.get(), u"text_"_s)->click();
    // Inside the selection at (100,100), so the text's point is stored as (50,50).
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(150, 150));
    auto *edit = d->findChild<QPlainTextEdit *>();
    QVERIFY(edit);
    QVERIFY(edit->testAttribute(Qt::WA_InputMethodEnabled));
    // What an input method sends: a preedit, then the committed words.
    QInputMethodEvent preedit(u"jietu"_s, {});
    // Preedit text is only pending: the stored text below does not contain it.
    QCoreApplication::sendEvent(edit, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(u"截图"_s);
    QCoreApplication::sendEvent(edit, &commit);
    QTest::keyClicks(edit, u"ok"_s);
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape ends the typing, not the capture.
    QCOMPARE(finished.size(), 0);
    QCOMPARE(d->annotations().annotations().size(), 1);
    const Annotation a = d->annotations().annotations().first();
    QCOMPARE(a.kind, Annotation::Text);
    QCOMPARE(a.text, u"截图ok"_s);
    QCOMPARE(a.points.first(), QPointF(50, 50));
    // QTRY polls because the editor may go away after Escape rather than at once.
    QTRY_VERIFY(!d->findChild<QPlainTextEdit *>());
    // The next Escape closes the overlay.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QCOMPARE(finished.size(), 1);
}

void TestCaptureTools::emptyTextAddsNothing()
{
    auto d = overlay();
    d->show();
    drag(d.get(), QPoint(100, 100), QPoint(400, 300));
    button(d.get(), u"text_"_s)->click();
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(150, 150));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(150, 150));
    QVERIFY(d->findChild<QPlainTextEdit *>());
    // A click elsewhere ends the typing; nothing was typed, so nothing is added.
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(300, 250));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(300, 250));
    QVERIFY(d->annotations().annotations().isEmpty());
    // Text being typed when the selection is dropped goes with it.
    mouse(d.get(), QEvent::MouseButtonPress, QPoint(200, 200));
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(200, 200));
    auto *edit = d->findChild<QPlainTextEdit *>();
    QVERIFY(edit);
    QTest::keyClicks(edit, u"abc"_s);
    // Typed text not yet committed must not survive the right click that drops the selection.
    mouse(d.get(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
    QVERIFY(d->annotations().annotations().isEmpty());
    QCOMPARE(d->captureState(), int(ScreenCaptureDialog::Idle));
}

// Opens a pin of a 120x80 logical patterned picture at global (200,150). It checks the pin's
// flags, placement, pixels, its entry in openPins, copying, and closing by Escape.
void TestCaptureTools::pinShowsTheCapturedPixels()
{
    QPixmap picture = QPixmap::fromImage(patternImage(QSize(120, 80) * m_ratio, m_ratio));
    picture.setDevicePixelRatio(m_ratio);
    auto *pin = new PinWindow(picture, QPoint(200, 150));
    // QPointer turns null once the pin is deleted, which is how closing is observed.
    QPointer<PinWindow> guard(pin);
    pin->show();
    QVERIFY(QTest::qWaitForWindowExposed(pin));
    QVERIFY(pin->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    // pictureRect is in widget coordinates. Mapped to global, its corner is the position the pin
    // was given.
    QCOMPARE(pin->mapToGlobal(pin->pictureRect().topLeft()), QPoint(200, 150));
    QCOMPARE(pin->pictureRect().size(), QSize(120, 80));
    const QImage shown = pin->grab(pin->pictureRect()).toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected = picture.toImage().convertToFormat(QImage::Format_RGB32);
    // The ratio is matched to the grab's so the comparison rests on size and pixels.
    expected.setDevicePixelRatio(shown.devicePixelRatio());
    QCOMPARE(shown, expected);
    QVERIFY(PinWindow::openPins().contains(pin));

    pin->copy();
    // The clipboard gets the picture at its physical size.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), picture.size());
    QTest::keyClick(pin, Qt::Key_Escape);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(PinWindow::openPins().isEmpty());
}

void TestCaptureTools::pinFromTheOverlay()
{
    auto d = overlay();
    d->show();
    QSignalSpy finished(d.get(), &QDialog::finished);
    drag(d.get(), QPoint(100, 100), QPoint(300, 250));
    button(d.get(), u"arrow_"_s)->click();
    drag(d.get(), QPoint(120, 120), QPoint(250, 200));
    // Pin closes the overlay as accepted and leaves exactly one pin.
    button(d.get(), u"pin_"_s)->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(PinWindow::openPins().size(), 1);
    PinWindow *pin = PinWindow::openPins().first();
    QVERIFY(pin->isVisible());
    // The picture sits where the selection was on screen.
    QCOMPARE(pin->mapToGlobal(pin->pictureRect().topLeft()), d->mapToGlobal(QPoint(100, 100)));
    // The pin holds the marked picture.
    QCOMPARE(pin->picture().toImage(), d->selectedPixmap().toImage());
    // The arrow from (120,120) to (250,200) runs from (20,20) to (150,100) in the selection. At x
    // 80 the line is at y 20 + 60 × 80/130 ≈ 57, so (80,57) is on the ink.
    QCOMPARE(at(pin->picture().toImage(), QPointF(80, 57)), CaptureToolbar::palette().first().rgb());
    // Several pins at once; the program's end closes them all.
    auto *second = new PinWindow(pin->picture(), QPoint(10, 10));
    second->show();
    QCOMPARE(PinWindow::openPins().size(), 2);
    PinWindow::closeAll();
    QVERIFY(PinWindow::openPins().isEmpty());
}

void TestCaptureTools::pinZoomAndClose()
{
    QPixmap picture = QPixmap::fromImage(patternImage(QSize(100, 60) * m_ratio, m_ratio));
    picture.setDevicePixelRatio(m_ratio);
    auto *pin = new PinWindow(picture, QPoint(50, 50));
    QPointer<PinWindow> guard(pin);
    pin->show();
    const QPoint topLeft = pin->pos();
    // One wheel notch up (120 angle units) at (10,10) grows the picture by a tenth: 100x60 becomes
    // 110x66.
    QWheelEvent up(QPointF(10, 10), QPointF(pin->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pin, &up);
    QCOMPARE(pin->pictureRect().size(), QSize(110, 66));
    // Sixty notches down take the zoom to 0.1, or 10x6, while the window's corner stays in place.
    for (int i = 0; i < 60; ++i) {
        QWheelEvent down(QPointF(10, 10), QPointF(pin->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pin, &down);
    }
    QCOMPARE(pin->zoom(), 0.1);
    QCOMPARE(pin->pictureRect().size(), QSize(10, 6));
    QCOMPARE(pin->pos(), topLeft);
    // Back to full size before the drag.
    pin->setZoom(1);
    // Dragged with the left button.
    mouse(pin, QEvent::MouseButtonPress, QPoint(20, 20));
    // Global position 30,15 past the press with the left button held, so the pin must follow by
    // that offset.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(pin->mapToGlobal(QPoint(20, 20)) + QPoint(30, 15)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pin, &move);
    mouse(pin, QEvent::MouseButtonRelease, QPoint(20, 20));
    QCOMPARE(pin->pos(), topLeft + QPoint(30, 15));
    // 40 percent is a window opacity of 0.4.
    pin->setOpacityPercent(40);
    QCOMPARE(pin->windowOpacity(), 0.4);
    mouse(pin, QEvent::MouseButtonDblClick, QPoint(20, 20));
    QTRY_VERIFY(guard.isNull());
}

void TestCaptureTools::pinClosedWithItsMenuOpen()
{
    // A plain pixmap has ratio 1, so no scaling is involved.
    QPixmap picture(40, 30);
    picture.fill(Qt::darkCyan);
    auto *pin = new PinWindow(picture, QPoint(50, 50));
    QPointer<PinWindow> guard(pin);
    pin->show();
    QVERIFY(QTest::qWaitForWindowExposed(pin));
    // Sending the event opens the pin's menu, which is then found by object name.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), pin->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(pin, &menuEvent);
    QPointer<QMenu> menu = pin->findChild<QMenu *>(u"pinMenu_"_s);
    QVERIFY(menu && menu->isVisible());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QVERIFY(texts.contains(u"复制"_s) && texts.contains(u"保存"_s) && texts.contains(u"关闭"_s));
    // closeAll while the menu is up must delete both the pin and its menu at once; the QPointers
    // show it without waiting.
    PinWindow::closeAll();
    QVERIFY(guard.isNull());
    QVERIFY(menu.isNull());
}

void TestCaptureTools::toolTipsFollowTheLanguage_data()
{
    // Each row is a button and the shortcut its translated tip must still contain. Width and
    // colour buttons have no shortcut, and an empty key is contained in any tip.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("first tool") << u"rectangle_"_s << u"1"_s;
    QTest::newRow("last tool") << u"marker_"_s << u"8"_s;
    QTest::newRow("undo") << u"undo_"_s << u"Ctrl+Z"_s;
    QTest::newRow("pin") << u"pin_"_s << u"Ctrl+P"_s;
    QTest::newRow("close") << u"close_"_s << u"Esc"_s;
    QTest::newRow("line width") << u"size2_"_s << QString();
    QTest::newRow("colour") << u"color6_"_s << QString();
}

void TestCaptureTools::toolTipsFollowTheLanguage()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    CaptureToolbar toolbar;
    QToolButton *b = button(&toolbar, name);
    QVERIFY(b);
    // The tip in the source language, kept to check that switching back restores it.
    const QString source = b->toolTip();
    MarkingTranslator translator;
    MarkingTranslator::switchTo(&translator, true);
    // A tip starting with « after switching on shows the button read its text again through the
    // marking translator.
    QVERIFY2(b->toolTip().startsWith(u'«'), qPrintable(b->toolTip()));
    QVERIFY2(b->toolTip().contains(key), qPrintable(b->toolTip()));
    MarkingTranslator::switchTo(&translator, false);
    // Switching back must restore the exact source tip.
    QCOMPARE(b->toolTip(), source);
}

void TestCaptureTools::pinFollowsTheLanguage()
{
    QPixmap picture(40, 30);
    picture.fill(Qt::darkCyan);
    // Not shown: only its menu and title are checked.
    auto *pin = new PinWindow(picture, QPoint(50, 50));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), pin->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(pin, &menuEvent);
    auto *menu = pin->findChild<QMenu *>(u"pinMenu_"_s);
    QVERIFY(menu);
    menu->hide();
    // The first QMenu child of the menu is taken as the opacity submenu, and its last action as
    // the 40 percent choice.
    auto *opacityMenu = menu->findChild<QMenu *>();
    QVERIFY(opacityMenu);
    QAction *opacity40 = opacityMenu->actions().constLast();
    opacity40->trigger();
    MarkingTranslator translator;
    MarkingTranslator::switchTo(&translator, true);
    QVERIFY(pin->windowTitle().startsWith(u'«'));
    // Every non-separator entry must be translated in place.
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            QVERIFY2(action->text().startsWith(u'«'), qPrintable(action->text()));
    }
    // The menu is the same one: the opacity chosen stays checked.
    QVERIFY(opacity40->isChecked());
    MarkingTranslator::switchTo(&translator, false);
    // After switching back, the first entry has its source text again.
    QVERIFY(menu->actions().constFirst()->text() == u"复制"_s);
    PinWindow::closeAll();
}

void TestCaptureTools::pngIsCompressed()
{
    // A flat 400x250 picture: a few hundred bytes compressed, 300 KB if written uncompressed.
    QTemporaryDir dir;
    QImage picture(400, 250, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 160));
    const QString png = dir.filePath(u"flat.png"_s);
    QVERIFY(ImageFile::write(picture, png));
    // Under 20 KB leaves wide room above a compressed write while still failing an uncompressed
    // one.
    QVERIFY2(QFileInfo(png).size() < 20 * 1024, qPrintable(QString::number(QFileInfo(png).size())));
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), picture);
    // JPEG keeps the best quality: a flat colour comes back exactly.
    const QString jpg = dir.filePath(u"flat.jpg"_s);
    QVERIFY(ImageFile::write(picture, jpg));
    const QColor back = QImage(jpg).pixelColor(200, 125);
    // Red and blue must come back within 2 of what was written.
    QVERIFY(qAbs(back.red() - 40) <= 2 && qAbs(back.blue() - 160) <= 2);
    // A null image is refused.
    QVERIFY(!ImageFile::write(QImage(), dir.filePath(u"null.png"_s)));
}

// QSKIP in the data function skips every row of the test.
void TestCaptureTools::pictureModeIsTheUsers_data()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#endif
    // The process umask, an existing file's mode or -1, and the mode the saved file must have. A
    // new file gets 0666 without the umask bits, so 0666 & ~022 = 0644. A replaced file keeps its
    // old mode whatever the umask.
    QTest::addColumn<int>("umaskBits");
    QTest::addColumn<int>("oldMode"); // -1: a new file
    QTest::addColumn<int>("mode");
    QTest::newRow("new, umask 022") << 022 << -1 << 0644;
    QTest::newRow("new, umask 002") << 002 << -1 << 0664;
    QTest::newRow("new, umask 077") << 077 << -1 << 0600;
    QTest::newRow("replaced, shared with the group") << 022 << 0664 << 0664;
    // With umask 002 a new file would be 0664, so 0600 shows the old mode was kept.
    QTest::newRow("replaced, the user's alone") << 002 << 0600 << 0600;
}

void TestCaptureTools::pictureModeIsTheUsers()
{
#ifdef Q_OS_UNIX
    QFETCH(int, umaskBits);
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shot.png"_s);
    // For a replaced file, create it empty first and set its mode.
    if (oldMode >= 0) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)) == 0);
    }
    // umask is process-wide. It is put back right after the write, before any QVERIFY can return
    // early.
    const mode_t previous = ::umask(mode_t(umaskBits));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const bool written = ImageFile::write(picture, path);
    ::umask(previous);
    QVERIFY(written);
    struct stat info;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &info) == 0);
    // Only the permission bits are compared.
    QCOMPARE(int(info.st_mode & 0777), mode);
#endif
}

// answer is the name the dialog returns, written is the one file expected in the folder (empty
// means none), and notice is how the pin's message must begin.
void TestCaptureTools::pinSaveAndCopy_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("notice");
    // The name has a dot but no image suffix, and .png is added after it.
    QTest::newRow("saved") << u"会议 v1.2"_s << u"会议 v1.2.png"_s << u"已保存到 "_s;
    // A folder that does not exist inside the temporary directory.
    QTest::newRow("missing folder") << u"a/b"_s << QString() << u"保存失败：文件夹不存在"_s;
    QTest::newRow("dots only") << u"..."_s << QString() << u"保存失败：文件名无效"_s;
}

void TestCaptureTools::pinSaveAndCopy()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, notice);
    QTemporaryDir dir;
    // FileDialogs returns the row's name inside dir without showing a dialog.
    FileDialogs::setAnswererForTest(
        [&](QWidget *, const QString &, const QString &, const QString &, QString *) { return dir.filePath(answer); });
    // Clears the answerer however the test ends, so the lambda holding a reference to dir is not
    // called after dir is gone.
    const auto restore = qScopeGuard([] { FileDialogs::setAnswererForTest(nullptr); });
    QPixmap picture = QPixmap::fromImage(patternImage(QSize(100, 60) * m_ratio, m_ratio));
    picture.setDevicePixelRatio(m_ratio);
    auto *pin = new PinWindow(picture, QPoint(50, 50));
    QPointer<PinWindow> guard(pin);
    pin->show();
    pin->copy();
    QCOMPARE(pin->noticeText(), u"已复制到剪贴板"_s);
    pin->save();
    // Saving leaves the pin open whether it worked or failed.
    QVERIFY(!guard.isNull() && pin->isVisible());
    QVERIFY2(pin->noticeText().startsWith(notice), qPrintable(pin->noticeText()));
    // Hidden files are counted too, so a stray dot file fails the empty case.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (written.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u", ")));
    } else {
        QCOMPARE(files, QStringList{written});
        QImage expected = picture.toImage().convertToFormat(QImage::Format_RGB32);
        // The file read back has ratio 1, so the expected image is set to 1 before comparing.
        expected.setDevicePixelRatio(1);
        QCOMPARE(QImage(dir.filePath(written)).convertToFormat(QImage::Format_RGB32), expected);
    }
    PinWindow::closeAll();
}

QPA_TEST_MAIN(TestCaptureTools)
#include "tst_capture_tools.moc"
