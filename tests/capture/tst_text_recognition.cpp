// Tests of text recognition: the steps around the engine on made-up pictures, the engine on lines
// drawn with the fonts the README installs (WenQuanYi Micro Hei, DejaVu Sans) at ratios 1 and 1.5 and
// on a picture of the about dialog, its failures, the window and the pin's menu.
#include "AboutDialog.h"
#include "CaptureTestSupport.h"
#include "GlyphComparison.h"
#include "PinWindow.h"
#include "ScreenCaptureDialog.h"
#include "TestMain.h"
#include "TextLayout.h"
#include "TextRecognitionWindow.h"
#include "TextRecognizer.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kChineseFont = u"WenQuanYi Micro Hei"_s;

// NFKC, no white space: how the characters read are counted.
QString plain(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (!c.isSpace())
            out.append(c);
    return out;
}

// The share of expected's characters read right: 1 - edit distance / length.
double accuracy(const QString &expected, const QString &read)
{
    const QString a = plain(expected);
    const QString b = plain(read);
    std::vector<int> previous(b.size() + 1), current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = std::min(
                {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return a.isEmpty() ? (b.isEmpty() ? 1.0 : 0.0) : 1.0 - double(previous[b.size()]) / a.size();
}

// Lines of text at 15 pixels as a screen at ratio shows them, 24 pixels apart, on a ground.
QImage rendered(const QStringList &lines, qreal ratio, const QString &family = u"WenQuanYi Micro Hei"_s,
                QColor ink = Qt::black, QColor ground = Qt::white, int width = 600)
{
    QImage image(QSize(width, 24 * int(lines.size()) + 8) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    QPainter painter(&image);
    QFont font(family);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(ink);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRectF(6, 4 + 24 * i, width - 6, 24), Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    return image;
}

// A line as a window shows it: on a title bar (a blue gradient, an icon, white text) or inside the
// window's border.
QImage windowPart(const QString &line, bool titleBar)
{
    QImage picture(400, titleBar ? 36 : 80, QImage::Format_RGB32);
    QPainter painter(&picture);
    QFont font(kChineseFont);
    font.setPixelSize(15);
    painter.setFont(font);
    if (titleBar) {
        QLinearGradient ground(0, 0, 0, 36);
        ground.setColorAt(0, QColor(20, 80, 160));
        ground.setColorAt(0.85, QColor(60, 130, 210));
        ground.setColorAt(1, QColor(150, 190, 230));
        painter.fillRect(picture.rect(), ground);
        painter.setBrush(QColor(240, 240, 250));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(8, 7, 22, 22), 4, 4);
        painter.setPen(Qt::white);
    } else {
        picture.fill(Qt::white);
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
    }
    painter.drawText(picture.rect().adjusted(titleBar ? 44 : 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, line);
    return picture;
}

// One line of 15-pixel text at ratio 2 on what paintGround draws, in the colour it gives.
template<typename PaintGround> QImage screenLine(const QString &line, const QString &family, PaintGround paintGround)
{
    QImage picture(QSize(400, 40) * 2, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    QPainter painter(&picture);
    const QRectF area(0, 0, 400, 40);
    const QColor ink = paintGround(painter, area);
    QFont font(family);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(area.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, line);
    return picture;
}

TextRecognizer &recognizer()
{
    static TextRecognizer shared;
    return shared;
}

// Ink on the given rows; a picture of 60 rows or more also gets a window's border down its left edge.
QImage bandsPicture(const QList<QPair<int, int>> &inkRows, int height)
{
    QImage image(40, height, QImage::Format_Grayscale8);
    image.fill(255);
    if (height >= 60)
        for (int y = 0; y < height; ++y)
            image.scanLine(y)[0] = 60;
    for (const auto &[top, bottom] : inkRows)
        for (int y = top; y <= bottom; ++y)
            image.scanLine(y)[10 + y % 7] = 0;
    return image;
}

// Strokes as a screen's text shows them, without fonts: each line a row of 8 x 12 "characters" of
// a few strokes, 4 pixels apart, on the given rows of a ground drawn by ground().
template<typename Ground>
QImage screenPicture(int width, int height, const QList<QPair<int, int>> &lines, QRgb ink, Ground ground)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ground(x, y));
    for (const auto &[top, bottom] : lines) {
        for (int left = 20; left + 8 < width - 20; left += 12) {
            for (int y = top; y <= bottom; ++y) {
                image.setPixel(left, y, ink);
                image.setPixel(left + 5, y, ink);
            }
            for (int x = left; x < left + 8; ++x) {
                image.setPixel(x, top, ink);
                image.setPixel(x, (top + bottom) / 2, ink);
            }
        }
    }
    return image;
}

// A horizontal gradient as on a title bar, from a dark blue to a light one.
QRgb titleGradient(int x, int width)
{
    return qRgb(10 + 110 * x / width, 60 + 120 * x / width, 140 + 100 * x / width);
}

// Character-like strokes (8 x 12, 12 pixels apart) from left to right on rows top to bottom; a filled
// square of side size at (left, top) with a pattern inside, as an icon.
void drawStrokes(QImage &image, int left, int right, int top, int bottom)
{
    for (int x = left; x + 8 <= right; x += 12) {
        for (int y = top; y <= bottom; ++y) {
            image.setPixel(x, y, qRgb(0, 0, 0));
            image.setPixel(x + 5, y, qRgb(0, 0, 0));
        }
        for (int i = x; i < x + 8; ++i) {
            image.setPixel(i, top, qRgb(0, 0, 0));
            image.setPixel(i, (top + bottom) / 2, qRgb(0, 0, 0));
        }
    }
}

void drawIcon(QImage &image, int left, int top, int size)
{
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            image.setPixel(x, y, (x / 3 + y / 3) % 2 ? qRgb(30, 90, 200) : qRgb(250, 200, 40));
}

} // namespace

using Bands = QList<TextRecognizer::Band>;
using Rows = QList<QPair<int, int>>;
using Reading = OcrModule::Reading;

class TestTextRecognition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lineBands_data();
    void lineBands();
    void lineBandsOnScreens_data();
    void lineBandsOnScreens();
    void layoutLines_data();
    void layoutLines();
    void looksLikeIcon_data();
    void looksLikeIcon();
    void glyphLikeness_data();
    void glyphLikeness();
    void glyphPreference_data();
    void glyphPreference();
    void darkGroundTurnsLight();
    void gradientGroundTurnsWhite();
    void looksLatin_data();
    void looksLatin();
    void prefersTraditional_data();
    void prefersTraditional();
    void scaleFor_data();
    void scaleFor();
    void tidy_data();
    void tidy();
    void preferred_data();
    void preferred();
    void needsSecondReading_data();
    void needsSecondReading();

    void reads_data();
    void reads();
    void readsLinesInOrder();
    void readsAboutDialog();
    void blankPictureHasNoText_data();
    void blankPictureHasNoText();
    void dataFolder_data();
    void dataFolder();

    void windowShowsTextWithFocus();
    void windowSaysNothingFound();
    void engineReleasedAndStartedAgain();
    void copyPutsTextOnClipboard();
    void placeBeside_data();
    void placeBeside();
    void pinMenuReadsPicture();
    void overlayReadsSelectionWithoutAnnotations();
};

void TestTextRecognition::initTestCase()
{
    QVERIFY(QFontDatabase::addApplicationFont(u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s) >= 0);
    QVERIFY(QFontDatabase::addApplicationFont(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s) >= 0);
    QVERIFY(TextRecognizer::isBuiltIn());
}

void TestTextRecognition::lineBands_data()
{
    QTest::addColumn<Rows>("ink");
    QTest::addColumn<int>("height");
    QTest::addColumn<Bands>("bands");
    QTest::newRow("blank") << Rows{} << 30 << Bands{};
    QTest::newRow("two lines") << Rows{{3, 12}, {20, 28}} << 30 << Bands{{3, 12}, {20, 28}};
    QTest::newRow("one blank row joins") << Rows{{3, 8}, {10, 14}} << 30 << Bands{{3, 14}};
    QTest::newRow("two blank rows split") << Rows{{3, 8}, {11, 14}} << 30 << Bands{{3, 8}, {11, 14}};
    QTest::newRow("speck dropped") << Rows{{3, 3}, {10, 20}} << 30 << Bands{{10, 20}};
    QTest::newRow("ink to the edges") << Rows{{0, 29}} << 30 << Bands{{0, 29}};
    QTest::newRow("a border does not join lines")
        << Rows{{3, 12}, {20, 28}, {40, 50}} << 60 << Bands{{3, 12}, {20, 28}, {40, 50}};
}

void TestTextRecognition::lineBands()
{
    QFETCH(Rows, ink);
    QFETCH(int, height);
    QFETCH(Bands, bands);
    QCOMPARE(TextRecognizer::lineBands(bandsPicture(ink, height)), bands);
}

// What a selection of a screen holds around its lines: the ground changes along them, frames and
// rules cross them, icons stand beside them. Only the lines are bands.
void TestTextRecognition::lineBandsOnScreens_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Bands>("bands");
    const Rows two{{10, 21}, {34, 45}};
    const Bands twoBands{{10, 21}, {34, 45}};
    const auto light = [](int, int) { return qRgb(246, 245, 244); };
    QTest::newRow("light ground") << screenPicture(300, 60, two, qRgb(46, 52, 54), light) << twoBands;
    QTest::newRow("white on a horizontal gradient")
        << screenPicture(300, 60, two, qRgb(255, 255, 255), [](int x, int) { return titleGradient(x, 300); })
        << twoBands;
    QTest::newRow("dark on a vertical gradient")
        << screenPicture(300, 60, two, qRgb(0, 0, 0), [](int, int y) { return qRgb(160 + y, 170 + y, 180 + y); })
        << twoBands;
    // A window's frame (two pixels, as at ratio 2) and a table's rules, between and around the lines.
    QTest::newRow("window frame") << screenPicture(300, 60, two, qRgb(0, 0, 0), [](int x, int y) {
        return x < 2 || x >= 298 || y < 2 || y >= 58 ? qRgb(150, 150, 150) : qRgb(255, 255, 255);
    }) << twoBands;
    QTest::newRow("table rules") << screenPicture(300, 60, two, qRgb(238, 238, 236), [](int x, int y) {
        return x == 5 || x == 150 || y == 3 || y == 28 || y == 56 ? qRgb(90, 90, 90) : qRgb(36, 36, 36);
    }) << twoBands;
    // An icon four lines high beside one line, a pattern of its own (a question mark's dots).
    QTest::newRow("icon beside a line") << screenPicture(300, 60, {{24, 35}}, qRgb(0, 0, 0), [](int x, int y) {
        return x >= 260 && x < 290 && y >= 6 && y < 54 && (x + y) % 3 ? qRgb(40, 90, 200) : qRgb(255, 255, 255);
    }) << Bands{{24, 35}};
    // A button's outline around its label.
    QTest::newRow("button outline") << screenPicture(300, 40, {{14, 25}}, qRgb(0, 0, 0), [](int x, int y) {
        const bool edge = (x == 4 || x == 295) && y >= 4 && y <= 35;
        return edge || ((y == 4 || y == 35) && x >= 4 && x <= 295) ? qRgb(120, 120, 120) : qRgb(255, 255, 255);
    }) << Bands{{14, 25}};
}

void TestTextRecognition::lineBandsOnScreens()
{
    QFETCH(QImage, picture);
    QFETCH(Bands, bands);
    QCOMPARE(TextRecognizer::lineBands(picture), bands);
}

void TestTextRecognition::gradientGroundTurnsWhite()
{
    // White text across a title bar's gradient: the whole ground white, the text dark at both ends
    // (less dark where it stands less from the ground).
    const QImage picture = screenPicture(300, 40, {{14, 25}}, qRgb(255, 255, 255),
                                         [](int x, int) { return titleGradient(x, 300); });
    const QImage dark = TextRecognizer::toDarkOnLight(picture);
    for (const int x : {2, 150, 297})
        QVERIFY2(qGray(dark.pixel(x, 5)) > 230, qPrintable(QString::number(x)));
    for (const int x : {20, 260})
        QVERIFY2(qGray(dark.pixel(x, 20)) < 128, qPrintable(QString::number(x)));
}

void TestTextRecognition::looksLatin_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<bool>("latin");
    QTest::newRow("English") << Reading{{u"File"_s, 90}, {u"Help"_s, 91}} << true;
    QTest::newRow("code") << Reading{{u"for"_s, 90}, {u"(int"_s, 80}, {u"i"_s, 70}, {u"="_s, 90}, {u"0;"_s, 88}}
                          << true;
    QTest::newRow("English with a misread character")
        << Reading{{u"Amount"_s, 90}, {u"of"_s, 91}, {u"red"_s, 80}, {u"light"_s, 85}, {u"了"_s, 30}} << true;
    QTest::newRow("Chinese") << Reading{{u"系统设置"_s, 96}} << false;
    QTest::newRow("Chinese with a Latin word")
        << Reading{{u"BSD"_s, 90}, {u"3-Clause"_s, 80}, {u"授权"_s, 92}} << false;
    QTest::newRow("digits and punctuation only") << Reading{{u"12.5"_s, 90}} << true;
    QTest::newRow("punctuation only") << Reading{{u"，。"_s, 50}} << false;
    QTest::newRow("nothing") << Reading{} << false;
}

void TestTextRecognition::looksLatin()
{
    QFETCH(Reading, reading);
    QFETCH(bool, latin);
    QCOMPARE(TextRecognizer::looksLatin(reading), latin);
}

void TestTextRecognition::prefersTraditional_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("traditional");
    QTest::newRow("zh_CN") << u"zh_CN"_s << false;
    QTest::newRow("zh_SG") << u"zh_SG"_s << false;
    QTest::newRow("zh_TW") << u"zh_TW"_s << true;
    QTest::newRow("zh_HK") << u"zh_HK"_s << true;
    QTest::newRow("zh_MO") << u"zh_MO"_s << true;
    QTest::newRow("zh_Hant (no territory)") << u"zh_Hant"_s << true;
    QTest::newRow("en_US") << u"en_US"_s << false;
    QTest::newRow("C") << u"C"_s << false;
}

void TestTextRecognition::prefersTraditional()
{
    QFETCH(QString, locale);
    QFETCH(bool, traditional);
    QCOMPARE(TextRecognizer::prefersTraditional(QLocale(locale)), traditional);
}

// The lines a screen's layout holds, each as the number of its segments read one by one.
void TestTextRecognition::layoutLines_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QList<int>>("segments");
    QImage blank(320, 60, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage dialog = blank;
    // An icon beside a message of two lines: it joined them into one band.
    drawIcon(dialog, 10, 10, 30);
    drawStrokes(dialog, 60, 300, 12, 23);
    drawStrokes(dialog, 60, 240, 28, 39);
    QTest::newRow("icon beside two lines") << dialog << QList<int>{1, 1, 1};
    // A table's row: three columns far apart, one line of three segments.
    QImage table = blank;
    drawStrokes(table, 10, 90, 20, 31);
    drawStrokes(table, 150, 210, 20, 31);
    drawStrokes(table, 260, 310, 20, 31);
    QTest::newRow("table row") << table << QList<int>{3};
    // Words a little apart stay one segment.
    QImage words = blank;
    drawStrokes(words, 10, 90, 20, 31);
    drawStrokes(words, 100, 200, 20, 31);
    QTest::newRow("words") << words << QList<int>{1};
    // A title bar: an icon first, the title a little apart from it: one line, read in two.
    QImage title = blank;
    drawIcon(title, 8, 18, 14);
    drawStrokes(title, 40, 120, 19, 30);
    QTest::newRow("title bar's icon") << title << QList<int>{2};
    QTest::newRow("nothing") << blank << QList<int>{};
}

void TestTextRecognition::layoutLines()
{
    QFETCH(QImage, picture);
    QFETCH(QList<int>, segments);
    QList<int> found;
    for (const auto &line : TextLayout(TextRecognizer::toGrey(picture)).lines())
        found.append(int(line.size()));
    QCOMPARE(found, segments);
}

void TestTextRecognition::looksLikeIcon_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<bool>("icon");
    QTest::newRow("an unsure character") << Reading{{u"回"_s, 31}} << true;
    QTest::newRow("a few unsure characters") << Reading{{u"Baie"_s, 20}} << false;
    QTest::newRow("three unsure") << Reading{{u"1了"_s, 40}, {u"2"_s, 30}} << true;
    QTest::newRow("a sure character") << Reading{{u"是"_s, 90}} << false;
    QTest::newRow("a word") << Reading{{u"关于"_s, 45}, {u"我们"_s, 45}} << false;
    QTest::newRow("a sure digit") << Reading{{u"2"_s, 90}} << false;
    QTest::newRow("nothing") << Reading{} << false;
}

void TestTextRecognition::looksLikeIcon()
{
    QFETCH(Reading, reading);
    QFETCH(bool, icon);
    QCOMPARE(TextRecognizer::looksLikeIcon(reading), icon);
}

// A character as a screen shows it, dark on light.
static QImage glyphPicture(const QString &character, int pixels)
{
    QImage picture(pixels * 2, pixels * 2, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    QFont font(kChineseFont);
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, character);
    return picture;
}

// A character is more like itself, drawn at another size, than like its other script's form.
void TestTextRecognition::glyphLikeness_data()
{
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("other");
    QTest::newRow("紙 and 纸") << u"紙"_s << u"纸"_s;
    QTest::newRow("张 and 張") << u"张"_s << u"張"_s;
    QTest::newRow("來 and 来") << u"來"_s << u"来"_s;
    QTest::newRow("设 and 設") << u"设"_s << u"設"_s;
    QTest::newRow("積 and 积") << u"積"_s << u"积"_s;
}

void TestTextRecognition::glyphLikeness()
{
    QFETCH(QString, seen);
    QFETCH(QString, other);
    const QImage picture = glyphPicture(seen, 15);
    const double itself = GlyphComparison::likeness(picture, glyphPicture(seen, 48));
    const double otherForm = GlyphComparison::likeness(picture, glyphPicture(other, 48));
    QVERIFY2(itself > otherForm, qPrintable(u"%1 against %2"_s.arg(itself).arg(otherForm)));
    QImage blank(30, 30, QImage::Format_Grayscale8);
    blank.fill(255);
    QCOMPARE(GlyphComparison::likeness(picture, blank), 0.0);
}

// A reading of the characters drawn one per 32-pixel cell from x = 8, each box moved by shift.
static OcrModule::Reading placedReading(const QString &text, int shift)
{
    OcrModule::Word word{text, 90, {}};
    for (qsizetype i = 0; i < text.size(); ++i)
        word.symbols.append({text.mid(i, 1), QRect(8 + 32 * int(i) + shift, 8, 32, 32)});
    return {word};
}

// The picture decides for the whole line, from the characters the readings put in the same place
// in the line's order, even where one reading's boxes are a third of a character off or it lost a
// character.
void TestTextRecognition::glyphPreference_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstShift");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("secondShift");
    QTest::addColumn<int>("sign");
    QTest::newRow("Traditional, boxes off") << u"紙張來源"_s << u"纸张来源"_s << 0 << u"紙張來源"_s << 13 << 1;
    QTest::newRow("Simplified, boxes off") << u"纸张来源"_s << u"纸张来源"_s << -13 << u"紙張來源"_s << 0 << -1;
    QTest::newRow("Traditional, a character lost")
        << u"沒有設定檔"_s << u"没有设定档"_s << 0 << u"沒設定檔"_s << 0 << 1;
    QTest::newRow("the same reading") << u"設定值"_s << u"設定值"_s << 0 << u"設定值"_s << 13 << 0;
}

void TestTextRecognition::glyphPreference()
{
    QFETCH(QString, picture);
    QFETCH(QString, first);
    QFETCH(int, firstShift);
    QFETCH(QString, second);
    QFETCH(int, secondShift);
    QFETCH(int, sign);
    QImage line(16 + 32 * int(picture.size()), 48, QImage::Format_Grayscale8);
    line.fill(255);
    QPainter painter(&line);
    QFont font(kChineseFont);
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < picture.size(); ++i)
        painter.drawText(QRect(8 + 32 * int(i), 8, 32, 32), Qt::AlignCenter, picture.mid(i, 1));
    painter.end();
    OcrModule::Reading secondReading = placedReading(second, secondShift);
    if (second.size() < picture.size()) {
        // The lost character is the second: the rest keep their places.
        for (qsizetype i = 1; i < secondReading[0].symbols.size(); ++i)
            secondReading[0].symbols[i].box.translate(32, 0);
    }
    const double preference = GlyphComparison::preference(line, placedReading(first, firstShift), secondReading);
    if (sign == 0)
        QCOMPARE(preference, 0.0);
    else
        QVERIFY2(preference * sign > 0.2, qPrintable(QString::number(preference)));
}

void TestTextRecognition::darkGroundTurnsLight()
{
    QImage dark(20, 10, QImage::Format_RGB32);
    dark.fill(QColor(30, 30, 30));
    dark.setPixel(5, 5, qRgb(240, 240, 240));
    const QImage grey = TextRecognizer::toDarkOnLight(dark);
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QVERIFY(qGray(grey.pixel(0, 0)) > 200);
    QVERIFY(qGray(grey.pixel(5, 5)) < 50);
    // A light ground stays as it is.
    QImage light(20, 10, QImage::Format_ARGB32);
    light.fill(Qt::transparent);
    QVERIFY(qGray(TextRecognizer::toDarkOnLight(light).pixel(0, 0)) > 200);
}

void TestTextRecognition::scaleFor_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("scale");
    QTest::newRow("nothing") << 0 << 1;
    QTest::newRow("15-pixel text as it is") << 17 << 1;
    QTest::newRow("12-pixel text") << 13 << 2;
    QTest::newRow("tiny") << 5 << 4;
    QTest::newRow("no more than four") << 1 << 4;
    QTest::newRow("large") << 60 << 1;
}

void TestTextRecognition::scaleFor()
{
    QFETCH(int, height);
    QFETCH(int, scale);
    QCOMPARE(TextRecognizer::scaleFor(height), scale);
}

void TestTextRecognition::tidy_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("tidy");
    QTest::newRow("between Chinese") << u"截 图 工 具"_s << u"截图工具"_s;
    QTest::newRow("Chinese and Latin") << u"版本 Version 2.0 已 发布"_s << u"版本Version 2.0已发布"_s;
    QTest::newRow("around Chinese punctuation") << u"你好 ， 世界 。"_s << u"你好，世界。"_s;
    QTest::newRow("words keep one") << u"The  quick   fox"_s << u"The quick fox"_s;
    QTest::newRow("ends") << u"  abc \n"_s << u"abc"_s;
    QTest::newRow("full-width kept") << u"１２３ ＡＢ"_s << u"１２３ＡＢ"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestTextRecognition::tidy()
{
    QFETCH(QString, raw);
    QFETCH(QString, tidy);
    QCOMPARE(TextRecognizer::tidy(raw), tidy);
}

void TestTextRecognition::preferred_data()
{
    QTest::addColumn<Reading>("a");
    QTest::addColumn<Reading>("b");
    QTest::addColumn<int>("kept");
    // The shared words are surer in b, but only where the readings differ does it count.
    QTest::newRow("differing words decide") << Reading{{u"下"_s, 70}, {u"载"_s, 92}, {u"12.5"_s, 80}}
                                            << Reading{{u"下"_s, 97}, {u"載"_s, 60}, {u"12.5"_s, 97}} << 0;
    QTest::newRow("surer other reading") << Reading{{u"这"_s, 60}, {u"是"_s, 97}}
                                         << Reading{{u"這"_s, 91}, {u"是"_s, 90}} << 1;
    QTest::newRow("a little surer: the first")
        << Reading{{u"发"_s, 88}, {u"布"_s, 90}} << Reading{{u"發"_s, 90}, {u"布"_s, 90}} << 0;
    QTest::newRow("punctuation is no evidence")
        << Reading{{u"你"_s, 90}, {u"，"_s, 20}} << Reading{{u"妳"_s, 80}, {u","_s, 99}} << 0;
    QTest::newRow("the same: the first") << Reading{{u"abc"_s, 50}} << Reading{{u"abc"_s, 90}} << 0;
    QTest::newRow("only added words: whole means")
        << Reading{{u"a"_s, 90}, {u"b"_s, 90}} << Reading{{u"a"_s, 90}, {u"x"_s, 10}, {u"b"_s, 90}} << 0;
    QTest::newRow("nothing read") << Reading{} << Reading{{u"a"_s, 40}} << 1;
    QTest::newRow("nothing read by the second") << Reading{{u"a"_s, 5}} << Reading{} << 0;
    QTest::newRow("both empty") << Reading{} << Reading{} << 0;
}

void TestTextRecognition::preferred()
{
    QFETCH(Reading, a);
    QFETCH(Reading, b);
    QFETCH(int, kept);
    QCOMPARE(TextRecognizer::preferred(a, b), kept);
}

void TestTextRecognition::needsSecondReading_data()
{
    QTest::addColumn<Reading>("first");
    QTest::addColumn<bool>("needed");
    QTest::newRow("sure Chinese") << Reading{{u"系统"_s, 96}, {u"设置"_s, 88}, {u"12.5"_s, 92}} << false;
    QTest::newRow("one unsure Chinese word") << Reading{{u"下"_s, 93}, {u"载"_s, 0}, {u"速度"_s, 88}} << true;
    QTest::newRow("unsure mixed word") << Reading{{u"GB计费"_s, 70}} << true;
    QTest::newRow("unsure punctuation is no doubt") << Reading{{u"会议"_s, 93}, {u"。"_s, 20}} << false;
    QTest::newRow("Latin only, unsure") << Reading{{u"Error"_s, 40}, {u"found"_s, 60}} << false;
    QTest::newRow("nothing read") << Reading{} << true;
}

void TestTextRecognition::needsSecondReading()
{
    QFETCH(Reading, first);
    QFETCH(bool, needed);
    QCOMPARE(TextRecognizer::needsSecondReading(first), needed);
}

void TestTextRecognition::reads_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<double>("least");
    const struct
    {
        const char *name;
        QString line;
        QString family;
        double least = 0.95;
    } lines[] = {
        {"Simplified", u"系统设置：开机自动启动，显示主窗口"_s, kChineseFont},
        {"Traditional", u"繁體中文：這是一個測試，請聯繫我們。"_s, kChineseFont},
        {"English", u"The quick brown fox jumps over the lazy dog"_s, u"DejaVu Sans"_s},
        {"digits", u"0571-88886666 12.50 2026-12-13 00:03:27"_s, u"DejaVu Sans"_s},
        {"mixed", u"截图工具 Version 2.0.0 已于2026年12月13日发布"_s, kChineseFont},
        // Its two Traditional-only characters the Simplified data reads as surely as the Traditional
        // data does, and a tie goes to Simplified: 2 of 16 may come out Simplified.
        {"mixed Traditional", u"下載速度 12.5 MB/s，請稍候"_s, kChineseFont, 0.87},
        // Each script's data reads these as its own script, as surely; the strokes decide.
        {"Traditional forms", u"紙張來源 設定值 檔案系統"_s, kChineseFont},
    };
    for (const auto &row : lines) {
        for (const qreal ratio : {1.0, 1.5}) {
            QTest::addRow("%s at %.1f", row.name, ratio)
                << row.line << rendered({row.line}, ratio, row.family) << row.least;
        }
    }
    const QString dark = u"深色背景上的浅色文字 Dark theme 42"_s;
    QTest::newRow("light on dark") << dark
                                   << rendered({dark}, 1.0, kChineseFont, QColor(220, 220, 220), QColor(30, 30, 36))
                                   << 0.95;
    // What a selection of a window holds beside plain lines: a title's white text on a gradient
    // beside an icon (which may come out as a character of its own), a border down both sides.
    for (const QString &title : {u"关于"_s, u"新建提醒"_s})
        QTest::addRow("title bar %s", qPrintable(title)) << title << windowPart(title, true) << 0.5;
    const QString bordered = u"官方网站：www.quorvik.example"_s;
    QTest::newRow("in a border") << bordered << windowPart(bordered, false) << 0.9;
    // White on a horizontal gradient, as most title bars: the gradient was read as ink.
    const QString title = u"文字识别 - 新建提醒"_s;
    QTest::newRow("white on a horizontal gradient")
        << title
        << screenLine(title, kChineseFont,
                      [](QPainter &painter, const QRectF &area) {
                          QLinearGradient gradient(area.topLeft(), area.topRight());
                          gradient.setColorAt(0, QColor(10, 60, 140));
                          gradient.setColorAt(1, QColor(120, 180, 240));
                          painter.fillRect(area, gradient);
                          return QColor(Qt::white);
                      })
        << 0.95;
    // Code, read with the English data: "l" and "1", "." and "，" told apart.
    const QString code = u"for (int i = 0; i < len; ++i) total += list[i];"_s;
    QTest::newRow("code") << code << rendered({code}, 1.0, u"DejaVu Sans"_s) << 1.0;
    // A dialog's button: the sides of its rounded outline were read as "|" around its label.
    const QString button = u"确定文件"_s;
    QTest::newRow("button") << button << screenLine(button, kChineseFont, [](QPainter &painter, const QRectF &area) {
        painter.fillRect(area, QColor(246, 245, 244));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRoundedRect(QRectF(6.5, 4.5, 90, area.height() - 9), 5, 5);
        return QColor(46, 52, 54);
    }) << 0.95;
    // A row between a table's rules, on a dark theme.
    const QString cell = u"下载完成 12.5 MB"_s;
    QTest::newRow("between table rules") << cell
                                         << screenLine(
                                                cell, kChineseFont,
                                                [](QPainter &painter, const QRectF &area) {
                                                    painter.fillRect(area, QColor(36, 36, 36));
                                                    painter.setPen(QColor(90, 90, 90));
                                                    painter.drawLine(QPointF(0, 2.5), QPointF(area.width(), 2.5));
                                                    painter.drawLine(QPointF(0, area.height() - 2.5),
                                                                     QPointF(area.width(), area.height() - 2.5));
                                                    painter.drawLine(QPointF(4.5, 0), QPointF(4.5, area.height()));
                                                    return QColor(238, 238, 236);
                                                })
                                         << 0.95;
}

void TestTextRecognition::reads()
{
    QFETCH(QString, line);
    QFETCH(QImage, picture);
    QFETCH(double, least);
    const TextRecognizer::Result result = recognizer().recognize(picture);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    const double read = accuracy(line, result.text);
    QVERIFY2(read >= least && !result.text.contains(u'|'),
             qPrintable(u"%1 read as %2 (%3)"_s.arg(line, result.text).arg(read)));
}

void TestTextRecognition::readsLinesInOrder()
{
    const QStringList lines{u"第一行 first"_s, u"第二行 second"_s, u"第三行 third"_s};
    const TextRecognizer::Result result = recognizer().recognize(rendered(lines, 1.0));
    const QStringList read = result.text.split(u'\n');
    QCOMPARE(read.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(accuracy(lines.at(i), read.at(i)) >= 0.8, qPrintable(read.at(i)));
}

void TestTextRecognition::readsAboutDialog()
{
    QFont font(kChineseFont);
    font.setPixelSize(15);
    QApplication::setFont(font);
    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage picture = dialog.grab().toImage();
    const TextRecognizer::Result result = recognizer().recognize(picture);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    const QStringList read = result.text.split(u'\n');
    // Each label of the body is one of the lines read, nearly right.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        const QString text = label->text();
        if (text.isEmpty() || text.contains(u'<') || !label->isVisible() || label->wordWrap())
            continue;
        double best = 0;
        for (const QString &line : read)
            best = std::max(best, plain(line).contains(plain(text)) ? 1.0 : accuracy(text, line));
        QVERIFY2(best >= 0.9, qPrintable(u"%1 not among:\n%2"_s.arg(text, result.text)));
    }
}

void TestTextRecognition::blankPictureHasNoText_data()
{
    QTest::addColumn<QImage>("picture");
    QImage white(600, 100, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage black(300, 50, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage transparent(100, 100, QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::red);
    QTest::newRow("white") << white;
    QTest::newRow("black") << black;
    QTest::newRow("transparent") << transparent;
    QTest::newRow("one pixel") << one;
    QTest::newRow("null") << QImage();
}

void TestTextRecognition::blankPictureHasNoText()
{
    QFETCH(QImage, picture);
    const TextRecognizer::Result result = recognizer().recognize(picture);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.text, QString());
}

// The data in a folder of its own: none there is said, each time; a folder named in other scripts
// is read (Windows spells narrow paths in the ANSI code page, which has no letters for a folder
// named outside it, as under a Chinese user name on an English system).
void TestTextRecognition::dataFolder_data()
{
    QTest::addColumn<bool>("withData");
    QTest::newRow("empty") << false;
    QTest::newRow("named in two scripts") << true;
}

void TestTextRecognition::dataFolder()
{
    QFETCH(bool, withData);
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"语言数据 données"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString from = TextRecognizer::defaultDataDir().isEmpty() ? u"/usr/share/tesseract-ocr/5/tessdata"_s
                                                                    : TextRecognizer::defaultDataDir();
    for (const QString script : {u"chi_sim"_s, u"chi_tra"_s})
        QVERIFY(!withData
                || QFile::copy(from + u'/' + script + u".traineddata"_s, folder + u'/' + script + u".traineddata"_s));
    TextRecognizer recognizer(folder);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TextRecognizer::Result result = recognizer.recognize(rendered({u"文字识别 2026"_s}, 1.0));
        QCOMPARE(plain(result.text), withData ? u"文字识别2026"_s : QString());
        QVERIFY2(withData == !result.error.contains(u"找不到文字识别的语言数据"_s), qPrintable(result.error));
    }
}

void TestTextRecognition::windowShowsTextWithFocus()
{
    const QStringList lines{u"识别窗口的第一行"_s, u"Second line 2026"_s};
    auto *window = new TextRecognitionWindow(rendered(lines, 1.0), QRect(100, 100, 600, 56));
    QPointer<TextRecognitionWindow> guard(window);
    QSignalSpy done(window, &TextRecognitionWindow::finished);
    window->show();
    QCOMPARE(window->windowTitle(), u"文字识别"_s);
    QVERIFY(window->isBusy());
    QVERIFY(done.wait(60000));
    QVERIFY(!window->isBusy());
    const QStringList read = window->text().split(u'\n');
    QCOMPARE(read.size(), 2);
    QVERIFY2(accuracy(lines.at(0), read.at(0)) >= 0.85, qPrintable(read.at(0)));
    QVERIFY2(accuracy(lines.at(1), read.at(1)) >= 0.85, qPrintable(read.at(1)));
    auto *field = window->findChild<QPlainTextEdit *>(u"text_"_s);
    QVERIFY(field);
    QVERIFY(!field->isReadOnly());
    QCOMPARE(window->focusWidget(), field);
    QVERIFY(window->findChild<QPushButton *>(u"copy_"_s));
    QTest::mouseClick(window->findChild<QPushButton *>(u"close_"_s), Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

void TestTextRecognition::windowSaysNothingFound()
{
    QImage blank(300, 60, QImage::Format_RGB32);
    blank.fill(QColor(240, 240, 240));
    TextRecognitionWindow window(blank, QRect(0, 0, 300, 60));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy done(&window, &TextRecognitionWindow::finished);
    QVERIFY(done.wait(60000));
    QCOMPARE(window.status(), u"未识别到文字"_s);
    QCOMPARE(window.text(), QString());
}

void TestTextRecognition::engineReleasedAndStartedAgain()
{
    for (int round = 0; round < 2; ++round) {
        TextRecognitionWindow window(rendered({u"再读一次 again"_s}, 1.0), QRect(0, 0, 600, 32));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        QSignalSpy done(&window, &TextRecognitionWindow::finished);
        QVERIFY(done.wait(60000));
        QVERIFY2(accuracy(u"再读一次 again"_s, window.text()) >= 0.85, qPrintable(window.status() + window.text()));
        TextRecognitionService::instance().release();
    }
}

void TestTextRecognition::copyPutsTextOnClipboard()
{
    TextRecognitionWindow window(rendered({u"复制这一行 copy"_s}, 1.0), QRect(0, 0, 600, 32));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy done(&window, &TextRecognitionWindow::finished);
    QVERIFY(done.wait(60000));
    // What the user corrected is what is copied.
    auto *field = window.findChild<QPlainTextEdit *>(u"text_"_s);
    field->setPlainText(u"改过的文字\n第二行"_s);
    QApplication::clipboard()->setText(u"之前的"_s);
    QTest::mouseClick(window.findChild<QPushButton *>(u"copy_"_s), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u"改过的文字\n第二行"_s);
    QCOMPARE(window.status(), u"已复制到剪贴板"_s);
    // An empty field leaves the clipboard alone.
    field->clear();
    QTest::mouseClick(window.findChild<QPushButton *>(u"copy_"_s), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u"改过的文字\n第二行"_s);
    QCOMPARE(window.status(), u"没有可复制的文字"_s);
}

void TestTextRecognition::placeBeside_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("topLeft");
    const QRect screen(0, 0, 1920, 1080);
    Q_UNUSED(screen);
    QTest::newRow("right") << QRect(100, 200, 600, 100) << QPoint(708, 200);
    QTest::newRow("left at the right edge") << QRect(1400, 200, 500, 100) << QPoint(1400 - 8 - 440, 200);
    QTest::newRow("below a wide one") << QRect(100, 100, 1700, 100) << QPoint(100, 208);
    QTest::newRow("above a wide one at the bottom") << QRect(100, 700, 1700, 300) << QPoint(100, 700 - 8 - 280);
    QTest::newRow("kept inside vertically") << QRect(100, 1000, 300, 60) << QPoint(408, 800);
    QTest::newRow("whole screen") << QRect(0, 0, 1920, 1080) << QPoint(1920 - 440 - 8, 8);
}

void TestTextRecognition::placeBeside()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, topLeft);
    QCOMPARE(TextRecognitionWindow::placeBeside(area, QSize(440, 280), QRect(0, 0, 1920, 1080)), topLeft);
}

void TestTextRecognition::pinMenuReadsPicture()
{
    auto *pin = new PinWindow(QPixmap::fromImage(rendered({u"贴图里的文字 pinned"_s}, 1.0)), QPoint(50, 50));
    pin->show();
    QVERIFY(QTest::qWaitForWindowExposed(pin));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), pin->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(pin, &event);
    auto *menu = pin->findChild<QMenu *>(u"pinMenu_"_s);
    QVERIFY(menu);
    QAction *read = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == u"文字识别"_s)
            read = action;
    QVERIFY(read);
    menu->hide();
    read->trigger();
    TextRecognitionWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TextRecognitionWindow *>(w))
            window = found;
    QVERIFY(window);
    QPointer<TextRecognitionWindow> guard(window);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 60000);
    QVERIFY2(accuracy(u"贴图里的文字 pinned"_s, window->text()) >= 0.85, qPrintable(window->text()));
    // Beside the pin, not over it.
    QVERIFY(!window->frameGeometry().intersects(pin->frameGeometry()));
    window->close();
    pin->close();
    QTRY_VERIFY(!guard);
}

static TextRecognitionWindow *openRecognitionWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<TextRecognitionWindow *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

void TestTextRecognition::overlayReadsSelectionWithoutAnnotations()
{
    // A desktop with one line of text at (100, 100).
    const QString line = u"截图里的文字 Overlay 2026"_s;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage desktop(QSize(800, 600) * ratio, QImage::Format_RGB32);
    desktop.setDevicePixelRatio(ratio);
    desktop.fill(Qt::white);
    {
        QPainter painter(&desktop);
        QFont font(kChineseFont);
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(100, 100, 400, 24), Qt::AlignLeft | Qt::AlignVCenter, line);
    }
    const QRect area(0, 0, 800, 600);
    auto dialog = std::make_unique<ScreenCaptureDialog>(DesktopGrab::Pictures{{area, QPixmap::fromImage(desktop)}});
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    drag(dialog.get(), QPoint(90, 90), QPoint(520, 134));
    auto *ocr = dialog->findChild<QToolButton *>(u"ocr_"_s);
    QVERIFY(ocr);
    QVERIFY(ocr->toolTip().contains(u"Ctrl+T"_s));
    // A pen stroke through the middle of the line: read with it, the line would be lost.
    dialog->findChild<QToolButton *>(u"pen_"_s)->click();
    drag(dialog.get(), QPoint(95, 112), QPoint(515, 112));
    QCOMPARE(dialog->annotations().annotations().size(), 1);
    QTest::keyClick(dialog.get(), Qt::Key_T, Qt::ControlModifier);
    TextRecognitionWindow *window = openRecognitionWindow();
    QVERIFY(window);
    QPointer<TextRecognitionWindow> guard(window);
    QVERIFY(!dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy(), 60000);
    QVERIFY2(accuracy(line, window->text()) >= 0.8, qPrintable(window->text()));
    window->close();
    QTRY_VERIFY(!guard);
}

QPA_TEST_MAIN(TestTextRecognition)
#include "tst_text_recognition.moc"
