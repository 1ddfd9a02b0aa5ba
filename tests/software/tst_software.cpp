// Tests of the recommendation page: the list request, the panels, the pictures and the link checks.
#include "DataFolders.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "MainDialog.h"
#include "MyMessageBox.h"
#include "PromotionCache.h"
#include "RemotePicture.h"
#include "SingleSoftwareWidget.h"
#include "SoftwareWidget.h"
#include "TestMain.h"
#include "TestTools.h"
#include "UrlRecorder.h"
#include "WebLink.h"
#include "XmlTree.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSysInfo>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using QpaTest::child;

namespace {

// Built from the compile-time QPA_SOURCE_DIR, so fixtures are read from the source tree whatever
// the build folder is. The trailing slash matters because fixture() appends file names to it
// directly.
const QString kFixtureDir = QStringLiteral(QPA_SOURCE_DIR "/tests/software/data/");
// The list address every setReply, requestCount and requests() comparison is keyed on.
// initTestCase checks that Endpoints builds exactly this string, so the page asks for the address
// these tests answer.
const QString kPromotionsUrl = u"https://www.quorvik.example/promotions.xml"_s;

// Returns an empty array when the file cannot be opened. Tests that depend on a fixture check for
// non-empty bytes, so a missing fixture fails at that check instead of passing as an empty list
// reply.
QByteArray fixture(const QString &name)
{
    QFile file(kFixtureDir + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Encodes a solid image of the given size into memory in the named format through a QBuffer. If Qt
// has no writer for that format, save fails and the returned bytes stay empty.
QByteArray imageBytes(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngOfSize(int width, int height)
{
    return imageBytes(width, height, "PNG");
}

// A small PNG whose header claims width x height (its chunk checksum fixed, its pixels not).
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Starts from a real 1x1 PNG. After the 8-byte signature comes the IHDR chunk: a 4-byte length
    // at 8, the type at 12, then width at 16..19 and height at 20..23, both big-endian. With i = 0
    // the shift is 24, so the most significant byte is written first. For example, 20000 = 0x4E20
    // is written as 00 00 4E 20.
    QByteArray png = pngOfSize(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // Recomputes the PNG chunk CRC-32 over bytes 12..28, which are the 4 type bytes and the 13
    // header bytes, bit by bit in reflected form. 0 - (crc & 1) is all ones only when the low bit
    // is set, so the polynomial is XORed in only then. The inverted result goes big-endian into
    // bytes 29..32, so the file is rejected on its claimed size, not on a bad checksum.
    quint32 crc = 0xffffffff;
    for (int i = 12; i < 29; ++i) { // "IHDR" and its 13 bytes
        crc ^= quint8(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    crc ^= 0xffffffff;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// Items with the given names, each with every attribute except those listed in omit.
QByteArray itemsXml(int count, const QStringList &omit = {})
{
    QString xml = u"<promotions>"_s;
    for (int i = 0; i < count; ++i) {
        QString item = u"<item"_s;
        const QList<std::pair<QString, QString>> attributes = {
            {u"icon"_s, u"https://img.example.cn/icon%1.png"_s.arg(i)},
            {u"images"_s, u"https://img.example.cn/shot%1.png"_s.arg(i)},
            {u"name"_s, u"软件%1"_s.arg(i)},
            {u"size"_s, u"%1.5MB"_s.arg(i)},
            {u"version"_s, u"1.0.%1"_s.arg(i)},
            {u"description"_s, u"第%1个"_s.arg(i)},
            {u"url"_s, u"http://dl.example.cn/setup%1.exe"_s.arg(i)},
        };
        for (const auto &[key, value] : attributes) {
            if (!omit.contains(key))
                item += u" %1=\"%2\""_s.arg(key, value);
        }
        xml += item + u"/>"_s;
    }
    // Encoded as UTF-8 for the Chinese names and descriptions; with no XML declaration, UTF-8 is
    // what an XML reader assumes.
    return (xml + u"</promotions>"_s).toUtf8();
}

// One letter per layout entry: P for a panel, S for a separator.
QString layoutShape(SoftwareWidget &page)
{
    QString shape;
    QLayout *layout = page.layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (qobject_cast<SingleSoftwareWidget *>(w))
            shape += u'P';
        else if (qobject_cast<QLabel *>(w) && w->objectName() == u"separator")
            shape += u'S';
        else
            shape += u'?';
    }
    return shape;
}

} // namespace

// Where the page's saved list and pictures are kept. init deletes this file before each test,
// because a saved list would be shown at once and change the panel counts of the next test.
QString savedPath()
{
    return DataFolders::dataFilePath(u"promotions.xml"_s);
}

// Receives what the program hands to the desktop's URL handlers.
class TestSoftware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageForm();
    void emptyPanel();
    void requestOnlyOnce();
    void panelLayout_data();
    void panelLayout();
    void hugeListStaysQuick();
    void fixtureFillsPanels();
    void fixturePictures();
    void separatorSpansPage();
    void missingAttributes_data();
    void missingAttributes();
    void noPictureRequestsWithoutAddresses();
    void badListReply_data();
    void badListReply();
    void notAnImage();
    void fitPreview_data();
    void fitPreview();
    void previewFollowsLabelSize();
    void webAddress_data();
    void webAddress();
    void download_data();
    void download();
    void descriptionLink_data();
    void descriptionLink();
    void remoteMarkupIsText();
    void pictureSizeLimit_data();
    void pictureSizeLimit();
    void pictureFormats_data();
    void pictureFormats();
    void picturesOverHttpsOnly();
    void noSiteNoRequest();
    void picturesDecodedAtShownSize();
    void firstVisitThroughMainWindow();
    void placeholderAndRetry();
    void savedListShownOffline();
    void badRepliesAreNotSaved();
    void savedPicturesStayWithinBudget();
    void visitAfterFailureTriesAgain();
    void screenshot();

private:
    // Shows a page that has asked for the list and waits until the list and every picture request
    // it caused were answered. The returned page is owned by m_page.
    SoftwareWidget *loadedPage(const QByteArray &body);
    // True once every reply of the fake network was handled: Network deletes each after its handler.
    bool allAnswered() const { return m_net->findChildren<QNetworkReply *>().isEmpty(); }

    // Replaced in init for each test. savedListShownOffline installs a second one part-way through
    // to stand for a run without network.
    FakeNetworkAccessManager *m_net = nullptr;
    // Covers every scheme the link rows use. Its opened list is cleared in init, so webAddress,
    // download and descriptionLink count only what their own row opened.
    UrlRecorder m_urls{"http", "https", "file", "ftp", "javascript", "smb", "mailto", "data"};
    // Keeps the page built by loadedPage alive after that call returns. It is destroyed at the
    // next init or at cleanupTestCase, before a new fake network is installed.
    std::unique_ptr<SoftwareWidget> m_page;
};

void TestSoftware::initTestCase()
{
    // If the configured site ever built another list address, every later test would answer a URL
    // the page never requests. This check makes that fail here, once.
    QCOMPARE(Endpoints::makerSiteUrl(u"promotions.xml"_s).toString(), kPromotionsUrl);
}

void TestSoftware::cleanupTestCase()
{
    m_page.reset();
}

void TestSoftware::init()
{
    // The previous test's page goes first, so it no longer exists when its saved file is deleted
    // and the network it used is replaced.
    m_page.reset();
    QFile::remove(savedPath());
    m_net = installFakeNetwork();
    m_urls.opened.clear();
}

SoftwareWidget *TestSoftware::loadedPage(const QByteArray &body)
{
    // The reply must be set before the page exists, because requestPromotions is called right
    // after construction. The page is shown so that panels and labels get real sizes for the
    // geometry checks.
    m_net->setReply(kPromotionsUrl, body);
    m_page = std::make_unique<SoftwareWidget>();
    m_page->show();
    m_page->requestPromotions();
    // The list reply is queued: wait until it and the picture replies it led to were handled.
    if (!QTest::qWaitFor([this] { return m_net->requestCount(kPromotionsUrl) == 1 && allAnswered(); }))
        qWarning("the list was not requested and answered");
    return m_page.get();
}

void TestSoftware::pageForm()
{
    SoftwareWidget page;
    QCOMPARE(page.objectName(), u"SoftwareWidget"_s);
    QCOMPARE(page.size(), QSize(900, 470));
    QVERIFY(page.autoFillBackground());
    // The Inactive group is checked, so the background stays white while the window does not have
    // focus.
    QCOMPARE(page.palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::white));
    auto *layout = qobject_cast<QHBoxLayout *>(page.layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins());
    // A new page holds nothing in its layout until a list has been read: no panels, no separators.
    QCOMPARE(layout->count(), 0);
}

void TestSoftware::emptyPanel()
{
    SingleSoftwareWidget panel;
    for (const QString &name : {u"icon_"_s, u"name_"_s, u"size_"_s, u"version_"_s, u"image_"_s, u"description_"_s}) {
        auto *label = child<QLabel>(&panel, name);
        QVERIFY2(label, qPrintable(name));
        // Each label must start with neither text nor picture; fillFromItem fills only what an
        // item provides.
        QVERIFY2(label->text().isEmpty() && label->pixmap().isNull(), qPrintable(name));
    }
    auto *download = panel.findChild<QToolButton *>();
    QCOMPARE(download->text(), u"下载"_s);
    QCOMPARE(download->size(), QSize(90, 30));
    QCOMPARE(child<QLabel>(&panel, u"icon_"_s)->size(), QSize(55, 55));
    // 150 pixels of description; the preview keeps room for a picture.
    auto *description = child<QLabel>(&panel, u"description_"_s);
    QCOMPARE(description->height(), 150);
    // A 150-pixel description must still hold at least six lines in the current font.
    QVERIFY(description->height() >= 6 * description->fontMetrics().lineSpacing());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The preview's height is known only after show lays the panel out, hence the wait for
    // exposure first.
    QVERIFY(child<QLabel>(&panel, u"image_"_s)->height() >= 200);
    // Links must not open by themselves; descriptionLink checks that clicks go through the
    // program's own web-address check instead.
    QVERIFY(!child<QLabel>(&panel, u"description_"_s)->openExternalLinks());
}

void TestSoftware::requestOnlyOnce()
{
    m_net->setReply(kPromotionsUrl, itemsXml(2, {u"icon"_s, u"images"_s}));
    // Holding the reply keeps the first request in flight, so the second call happens while it is
    // still running and must not start another.
    m_net->setHold(true);
    SoftwareWidget page;
    page.requestPromotions();
    page.requestPromotions();
    QCOMPARE(m_net->requests(), QList<QUrl>{QUrl(kPromotionsUrl)});
    // After release and the panels are built, a third call still sends nothing. processEvents
    // gives any queued request the chance to appear before the count is checked.
    m_net->release();
    QTRY_COMPARE(page.panels().size(), 2);
    page.requestPromotions();
    QCoreApplication::processEvents();
    QCOMPARE(m_net->requestCount(kPromotionsUrl), 1);
    QCOMPARE(page.panels().size(), 2);
}

void TestSoftware::panelLayout_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shape");
    // The rule for n items is n panels with n - 1 separators between them.
    QTest::newRow("no item") << QByteArray("<promotions/>") << QString();
    QTest::newRow("one item") << itemsXml(1) << u"P"_s;
    QTest::newRow("two items") << itemsXml(2) << u"PSP"_s;
    QTest::newRow("three items") << itemsXml(3) << u"PSPSP"_s;
    // Only item elements directly under the root become panels. The promo element and the item
    // nested inside group are skipped, so a and b give PSP.
    QTest::newRow("other elements skipped")
        << QByteArray("<list><promo name='x'/><item name='a'/><group><item name='nested'/></group>"
                      "<item name='b'/></list>")
        << u"PSP"_s;
    // The root element's name is not checked.
    QTest::newRow("any root name") << QByteArray("<whatever><item name='a'/></whatever>") << u"P"_s;
}

void TestSoftware::panelLayout()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shape);
    SoftwareWidget *page = loadedPage(body);
    QTRY_COMPARE(layoutShape(*page), shape);
    // Each P must be a real panel listed by panels(), not only a widget in the layout.
    QCOMPARE(page->panels().size(), shape.count(u'P'));
}

void TestSoftware::hugeListStaysQuick()
{
    // The panel count stops at kMaxPanels. loadedPage returns only after the picture requests of
    // the panels that were built were answered too.
    SoftwareWidget *page = loadedPage(itemsXml(5000));
    QTRY_COMPARE(page->panels().size(), SoftwareWidget::kMaxPanels);
    // Two picture requests per shown panel, none for the items that were cut: building every
    // panel would take minutes.
    QCOMPARE(m_net->requests().size(), 1 + 2 * SoftwareWidget::kMaxPanels);
}

void TestSoftware::fixtureFillsPanels()
{
    const QByteArray body = fixture(u"promotions.xml"_s);
    QVERIFY(!body.isEmpty());
    SoftwareWidget *page = loadedPage(body);
    // The fixture holds two items, and loadedPage has already waited for them.
    QTRY_COMPARE(layoutShape(*page), u"PSP"_s);
    QWidget *first = page->panels().at(0);
    QWidget *second = page->panels().at(1);
    QCOMPARE(child<QLabel>(first, u"name_"_s)->text(), u"青柚输入法"_s);
    // Size and version get fixed prefixes in front of the attribute text. The download button
    // carries the item's url as its object name.
    QCOMPARE(child<QLabel>(first, u"size_"_s)->text(), u"大小：38.6MB"_s);
    QCOMPARE(child<QLabel>(first, u"version_"_s)->text(), u"版本：6.2.1.1024"_s);
    QVERIFY(child<QLabel>(first, u"description_"_s)->text().contains(u"查看详细介绍"_s));
    QCOMPARE(first->findChild<QToolButton *>()->objectName(),
             u"https://www.quorvik.example/download/qingyou_ime_6.2.1.1024.exe"_s);
    QCOMPARE(child<QLabel>(second, u"name_"_s)->text(), u"星帆压缩"_s);
    QCOMPARE(child<QLabel>(second, u"version_"_s)->text(), u"版本：3.1.0"_s);

    // Requests come in list order: the list first, then for each panel its icon and then its
    // preview picture.
    const QList<QUrl> expected = {
        QUrl(kPromotionsUrl),
        QUrl(u"https://www.quorvik.example/promotions/icons/qingyou.png"_s),
        QUrl(u"https://www.quorvik.example/promotions/images/qingyou.png"_s),
        QUrl(u"https://www.quorvik.example/promotions/icons/xingfan.png"_s),
        QUrl(u"https://www.quorvik.example/promotions/images/xingfan.png"_s),
    };
    QCOMPARE(m_net->requests(), expected);
}

void TestSoftware::fixturePictures()
{
    for (const QString &name : {u"qingyou"_s, u"xingfan"_s}) {
        m_net->setReply(u"https://www.quorvik.example/promotions/icons/%1.png"_s.arg(name),
                        fixture(u"icons/%1.png"_s.arg(name)));
        m_net->setReply(u"https://www.quorvik.example/promotions/images/%1.png"_s.arg(name),
                        fixture(u"images/%1.png"_s.arg(name)));
    }
    SoftwareWidget *page = loadedPage(fixture(u"promotions.xml"_s));
    QTRY_COMPARE(page->panels().size(), 2);
    for (SingleSoftwareWidget *panel : page->panels()) {
        auto *icon = child<QLabel>(panel, u"icon_"_s);
        auto *image = child<QLabel>(panel, u"image_"_s);
        QTRY_VERIFY(!icon->pixmap().isNull());
        QTRY_VERIFY(!image->pixmap().isNull());
        // With scaled contents, an icon of any size fills the 55x55 label.
        QVERIFY(icon->hasScaledContents());
        QVERIFY(image->width() >= 400 && image->height() >= 200);
        QVERIFY(image->pixmap().width() <= image->width());
        QVERIFY(image->pixmap().height() <= image->height());
    }
    // 420x230 fits and stays as it is; 640x300 is wider than the label and shrinks to its width.
    auto *small = child<QLabel>(page->panels().at(0), u"image_"_s);
    auto *wide = child<QLabel>(page->panels().at(1), u"image_"_s);
    QCOMPARE(small->pixmap().size(), QSize(420, 230));
    QCOMPARE(wide->pixmap().width(), wide->width());
    // The tolerance of 1 allows for rounding. For example, a 440-wide label gives 300 * 440 / 640
    // = 206.25, which rounds to 206.
    QVERIFY(qAbs(wide->pixmap().height() - qRound(300.0 * wide->width() / 640)) <= 1);
}

void TestSoftware::separatorSpansPage()
{
    SoftwareWidget *page = loadedPage(itemsXml(2, {u"icon"_s, u"images"_s}));
    QTRY_COMPARE(layoutShape(*page), u"PSP"_s);
    // With two panels the layout is panel, separator, panel, so the separator is at index 1.
    auto *separator = qobject_cast<QLabel *>(page->layout()->itemAt(1)->widget());
    // The separator's minimum and maximum heights are both pinned to the page height, so it spans
    // the full page.
    QCOMPARE(separator->minimumHeight(), page->height());
    QCOMPARE(separator->maximumHeight(), page->height());
    const QString file = DataFolders::resourcesDirectory() + u"vline450.png"_s;
    // The picture is compared only where the resources folder holds the file, so the test also
    // runs without installed resources.
    if (QFile::exists(file))
        QCOMPARE(separator->pixmap().size(), QPixmap(file).size());
    // Two panels share the page; the line between them is thin.
    QTRY_VERIFY(page->panels().at(0)->width() >= 440);
    // On a 900-wide page, two panels of at least 440 each leave at most 20 pixels for the line.
    QTRY_VERIFY(separator->width() < 10);
}

void TestSoftware::missingAttributes_data()
{
    QTest::addColumn<QString>("omit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // A missing size or version still shows its prefix with nothing after it. A missing name or
    // description leaves the label empty.
    QTest::newRow("no size") << u"size"_s << u"size_"_s << u"大小："_s;
    QTest::newRow("no version") << u"version"_s << u"version_"_s << u"版本："_s;
    QTest::newRow("no name") << u"name"_s << u"name_"_s << QString();
    QTest::newRow("no description") << u"description"_s << u"description_"_s << QString();
    // These rows omit nothing, and item 0's "0.5MB" and "1.0.0" must appear unchanged after their
    // prefixes.
    QTest::newRow("size kept verbatim") << QString() << u"size_"_s << u"大小：0.5MB"_s;
    QTest::newRow("version kept verbatim") << QString() << u"version_"_s << u"版本：1.0.0"_s;
}

void TestSoftware::missingAttributes()
{
    QFETCH(QString, omit);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Icon and images are always left out here, so the test involves no picture requests and only
    // the named label is checked.
    SoftwareWidget *page = loadedPage(itemsXml(1, {omit, u"icon"_s, u"images"_s}));
    QTRY_COMPARE(page->panels().size(), 1);
    QCOMPARE(child<QLabel>(page->panels().first(), label)->text(), text);
}

void TestSoftware::noPictureRequestsWithoutAddresses()
{
    // The first item has an empty icon attribute and the second has no picture attributes at all.
    // Neither may lead to a request.
    SoftwareWidget *page = loadedPage(
        "<promotions><item name='a' icon='' url='http://a.cn/'/><item name='b'/></promotions>");
    QTRY_COMPARE(page->panels().size(), 2);
    QTRY_VERIFY(allAnswered());
    // The list address must be the only request.
    QCOMPARE(m_net->requests(), QList<QUrl>{QUrl(kPromotionsUrl)});
    for (SingleSoftwareWidget *panel : page->panels()) {
        QVERIFY(child<QLabel>(panel, u"icon_"_s)->pixmap().isNull());
        QVERIFY(child<QLabel>(panel, u"image_"_s)->pixmap().isNull());
    }
}

void TestSoftware::badListReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("networkError");
    QTest::newRow("empty body") << QByteArray() << false;
    QTest::newRow("network error") << QByteArray() << true;
    QTest::newRow("malformed xml") << QByteArray("<promotions><item name='a'></promotions>") << false;
    QTest::newRow("html error page") << QByteArray("<html><body>404 Not Found") << false;
    // The length 11 is passed explicitly because the bytes contain NULs, which would end the
    // string literal early.
    QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << false;
    // A declaration with no element is not a usable list either.
    QTest::newRow("only a declaration") << QByteArray("<?xml version='1.0'?>") << false;
}

void TestSoftware::badListReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, networkError);
    if (networkError)
        m_net->setError(kPromotionsUrl, QNetworkReply::HostNotFoundError);
    // The error row builds the page itself, because loadedPage would call setReply on the list
    // address after the error was set.
    SoftwareWidget *page = networkError ? nullptr : loadedPage(body);
    if (networkError) {
        m_page = std::make_unique<SoftwareWidget>();
        m_page->requestPromotions();
        page = m_page.get();
    }
    QTRY_VERIFY(allAnswered());
    // Every bad reply must leave the layout empty and cause exactly one request: no pictures and
    // no second attempt.
    QCOMPARE(page->layout()->count(), 0);
    QCOMPARE(m_net->requests().size(), 1);
}

void TestSoftware::notAnImage()
{
    // HTML is served under the picture host, so the bytes arrive fine but do not decode as an
    // image.
    m_net->setReply(u"https://img.example.cn/*"_s, "<html>not a picture</html>");
    SoftwareWidget *page = loadedPage(itemsXml(1));
    // Three requests: the list, the icon and the preview picture.
    QTRY_COMPARE(m_net->requests().size(), 3);
    QTRY_VERIFY(allAnswered());
    QWidget *panel = page->panels().first();
    QVERIFY(child<QLabel>(panel, u"icon_"_s)->pixmap().isNull());
    QVERIFY(child<QLabel>(panel, u"image_"_s)->pixmap().isNull());
    // The pictures fail, but the panel's text is still filled.
    QCOMPARE(child<QLabel>(panel, u"name_"_s)->text(), u"软件0"_s);
}

void TestSoftware::fitPreview_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("shown");
    // The picture shrinks by the smaller of the two ratios and is never enlarged. For "wider",
    // 440/880 = 0.5 against 250/100 = 2.5, so it shrinks by 0.5 to 440x50.
    QTest::newRow("smaller both ways") << QSize(200, 100) << QSize(440, 250) << QSize(200, 100);
    QTest::newRow("exactly the area") << QSize(440, 250) << QSize(440, 250) << QSize(440, 250);
    QTest::newRow("wider") << QSize(880, 100) << QSize(440, 250) << QSize(440, 50);
    QTest::newRow("taller") << QSize(100, 500) << QSize(440, 250) << QSize(50, 250);
    QTest::newRow("larger both, wide") << QSize(1760, 500) << QSize(440, 250) << QSize(440, 125);
    QTest::newRow("larger both, tall") << QSize(600, 1000) << QSize(440, 250) << QSize(150, 250);
    // The ratios are 440/300 ≈ 1.47 and 250/260 ≈ 0.96, so it shrinks by 0.96: 300 * 250/260 ≈
    // 288.5, and the expected result is 288.
    QTest::newRow("only a bit taller") << QSize(300, 260) << QSize(440, 250) << QSize(288, 250);
}

void TestSoftware::fitPreview()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, shown);
    QPixmap pixmap(picture);
    pixmap.fill(Qt::red);
    QCOMPARE(SingleSoftwareWidget::fitPreview(pixmap, area).size(), shown);
    // A null pixmap stays null instead of being scaled.
    QVERIFY(SingleSoftwareWidget::fitPreview(QPixmap(), area).isNull());
}

void TestSoftware::previewFollowsLabelSize()
{
    // A tall picture whose reply arrives before the page is laid out still ends up fitted.
    m_net->setReply(u"https://img.example.cn/shot0.png"_s, fixture(u"images/modian.png"_s));
    m_net->setReply(u"https://img.example.cn/icon0.png"_s, pngOfSize(64, 64));
    m_net->setReply(kPromotionsUrl, itemsXml(1));
    SoftwareWidget page;
    page.requestPromotions();
    // The replies are all handled before the page is shown, so the first fitting happens while the
    // label has no final size yet.
    QTRY_COMPARE(m_net->requests().size(), 3);
    QTRY_VERIFY(allAnswered());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *image = child<QLabel>(page.panels().first(), u"image_"_s);
    // Once the page is laid out, the picture fills the label's height. Its width then follows the
    // fixture's 300:400 shape, and height < 400 proves it had to shrink.
    QTRY_COMPARE(image->pixmap().height(), image->height());
    QVERIFY(image->height() < 400);
    QCOMPARE(image->pixmap().width(), qRound(300.0 * image->height() / 400));
}

void TestSoftware::webAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("web");
    // Only http and https addresses with a host are accepted. The scheme's case and surrounding
    // spaces do not matter.
    QTest::newRow("http") << u"http://www.quorvik.example/download/a.exe"_s << true;
    QTest::newRow("https") << u"https://dl.example.cn/setup.exe?x=1&y=2"_s << true;
    QTest::newRow("upper-case scheme") << u"HTTP://EXAMPLE.CN/"_s << true;
    QTest::newRow("surrounding spaces") << u"  http://example.cn/a  "_s << true;
    QTest::newRow("chinese path") << u"http://example.cn/软件/安装.exe"_s << true;
    QTest::newRow("file url") << u"file:///etc/passwd"_s << false;
    QTest::newRow("file url to program") << u"file:///usr/bin/xterm"_s << false;
    QTest::newRow("unix path") << u"/usr/bin/xterm"_s << false;
    QTest::newRow("windows path") << u"C:\\Windows\\System32\\cmd.exe"_s << false;
    QTest::newRow("unc path") << u"\\\\server\\share\\setup.exe"_s << false;
    QTest::newRow("relative") << u"setup.exe"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("ftp") << u"ftp://example.cn/setup.exe"_s << false;
    QTest::newRow("smb") << u"smb://server/share/setup.exe"_s << false;
    QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
    // A host-less http address and an empty text are refused as well.
    QTest::newRow("http without host") << u"http:///etc/passwd"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSoftware::webAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, web);
    // fromText and isWebAddress decide, and open must agree with them. The recorder count confirms
    // that an accepted text was opened exactly once and a refused one never.
    QCOMPARE(WebLink::isWebAddress(WebLink::fromText(text)), web);
    QCOMPARE(WebLink::open(text), web);
    QCOMPARE(m_urls.opened.size(), web ? 1 : 0);
}

void TestSoftware::download_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http download") << u"http://www.quorvik.example/download/a.exe"_s << true;
    QTest::newRow("https download") << u"https://www.quorvik.example/download/b.exe"_s << true;
    QTest::newRow("ftp download") << u"ftp://www.quorvik.example/download/b.exe"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("local program") << u"file:///usr/bin/xterm"_s << false;
    QTest::newRow("bare path") << u"/bin/sh"_s << false;
    QTest::newRow("other scheme") << u"smb://server/share/setup.exe"_s << false;
    QTest::newRow("no url") << QString() << false;
}

void TestSoftware::download()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    XmlNode item;
    item.name = u"item"_s;
    item.attributes = {{u"url"_s, url}};
    SingleSoftwareWidget panel;
    panel.fillFromItem(item);
    auto *button = panel.findChild<QToolButton *>();
    // The button keeps the item's url as its object name even when clicking it will refuse that
    // url.
    QCOMPARE(button->objectName(), url);
    panel.show();
    QTest::mouseClick(button, Qt::LeftButton);
    // A click opens only http and https downloads. Every other row must reach no URL handler.
    QCOMPARE(m_urls.opened, opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
}

void TestSoftware::descriptionLink_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << u"http://www.quorvik.example/soft/qingyou.html"_s << true;
    QTest::newRow("secure web page") << u"https://www.quorvik.example/soft/xingfan.html"_s << true;
    QTest::newRow("share") << u"smb://server/share/setup.exe"_s << false;
    QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("program path") << u"/usr/bin/xterm"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
}

void TestSoftware::descriptionLink()
{
    QFETCH(QString, href);
    QFETCH(bool, opened);
    XmlNode item;
    item.name = u"item"_s;
    // The whole description is one link, so clicks near the start of its first line land on the
    // link text.
    item.attributes = {{u"description"_s, u"<a href=\"%1\">点这里查看详细介绍</a>"_s.arg(href)}};
    SingleSoftwareWidget panel;
    panel.fillFromItem(item);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *description = child<QLabel>(&panel, u"description_"_s);
    // With openExternalLinks off, the link can only open through the panel's own handling, which
    // applies the web-address check.
    QVERIFY(!description->openExternalLinks());
    // Click on the link text itself, as a user would.
    const QPoint onLink(description->fontMetrics().horizontalAdvance(u"点这"_s),
                        description->fontMetrics().height() / 2);
    QTest::mouseClick(description, Qt::LeftButton, {}, onLink);
    QCOMPARE(m_urls.opened, opened ? QList<QUrl>{QUrl(href)} : QList<QUrl>{});
}

void TestSoftware::remoteMarkupIsText()
{
    XmlNode item;
    item.name = u"item"_s;
    // Every attribute carries markup that would change the panel if it were rendered.
    item.attributes = {{u"name"_s, u"<h1>大</h1>"_s},
                       {u"size"_s, u"<font size=7>1</font>"_s},
                       {u"version"_s, u"<a href='http://x.cn/'>1</a>"_s},
                       {u"description"_s,
                        u"<img src=\"/usr/share/pixmaps/debian-logo.png\">说明 "
                        u"<a href=\"https://a.cn/x?a=1&b=2\">详情</a> <a href=\"file:///etc/passwd\">本地</a>"_s}};
    SingleSoftwareWidget panel;
    panel.fillFromItem(item);
    for (const QString &name : {u"name_"_s, u"size_"_s, u"version_"_s})
        QCOMPARE(child<QLabel>(&panel, name)->textFormat(), Qt::PlainText);
    QCOMPARE(child<QLabel>(&panel, u"name_"_s)->text(), u"<h1>大</h1>"_s);
    // Only the web link stays a link; the picture and the file link are shown as text.
    QCOMPARE(child<QLabel>(&panel, u"description_"_s)->text(),
             u"&lt;img src=&quot;/usr/share/pixmaps/debian-logo.png&quot;&gt;说明 "
             u"<a href=\"https://a.cn/x?a=1&amp;b=2\">详情</a> "
             u"&lt;a href=&quot;file:///etc/passwd&quot;&gt;本地&lt;/a&gt;"_s);
}

void TestSoftware::pictureSizeLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("icon size") << QSize(48, 48) << true;
    // The limit is 4096 pixels per side, inclusive.
    QTest::newRow("at the limit") << QSize(4096, 1) << true;
    // A valid picture whose pixels would take far more memory than its file (16000 x 16000 is a
    // gigabyte) is not decoded; one pixel past the limit stands for it here.
    QTest::newRow("too wide") << QSize(4097, 1) << false;
    QTest::newRow("too high") << QSize(1, 4097) << false;
}

void TestSoftware::pictureSizeLimit()
{
    QFETCH(QSize, size);
    QFETCH(bool, shown);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    m_net->setReply(u"https://www.quorvik.example/big.png"_s, png);
    // The root is named p; as panelLayout shows, any root name works.
    SoftwareWidget *page = loadedPage("<p><item name='a' icon='https://www.quorvik.example/big.png'/></p>");
    QTRY_COMPARE(page->panels().size(), 1);
    QTRY_COMPARE(m_net->requestCount(u"https://www.quorvik.example/big.png"_s), 1);
    auto *icon = child<QLabel>(page->panels().first(), u"icon_"_s);
    if (shown)
        QTRY_VERIFY(!icon->pixmap().isNull());
    else
        QTRY_VERIFY(m_net->findChildren<QNetworkReply *>().isEmpty());
    QCOMPARE(!icon->pixmap().isNull(), shown);
}

void TestSoftware::pictureFormats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::newRow("png") << pngOfSize(40, 30) << true;
    QTest::newRow("jpeg") << imageBytes(40, 30, "JPEG") << true;
    // Qt writes no GIF: the smallest one there is, one transparent pixel.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01"
                                       "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                       43)
                         << true;
    QTest::newRow("svg") << fixture(u"svg/icon_modian.svg"_s) << false;
    QTest::newRow("svg behind an xml declaration")
        << QByteArray("<?xml version=\"1.0\"?>") + fixture(u"svg/icon_modian.svg"_s) << false;
    QTest::newRow("bmp") << imageBytes(40, 30, "BMP") << false;
    QTest::newRow("ico") << imageBytes(32, 32, "ICO") << false;
    QTest::newRow("ppm") << imageBytes(40, 30, "PPM") << false;
    // A valid PNG signature is not enough; the rest has to decode.
    QTest::newRow("png signature, then garbage") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(200, 'x') << false;
    // These headers claim sizes beyond the per-side limit and must be refused even though the file
    // itself is tiny.
    QTest::newRow("png claiming 20000 x 20000") << pngClaiming(20000, 20000) << false;
    QTest::newRow("png claiming 4097 x 1") << pngClaiming(4097, 1) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Only PNG, JPEG and GIF are decoded, by what the bytes are; every other plug-in stays out of reach.
void TestSoftware::pictureFormats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    // Checks RemotePicture::read directly and then through the page.
    QCOMPARE(!RemotePicture::read(bytes).isNull(), shown);
    // Through the page, under a name that says otherwise.
    m_net->setReply(u"https://img.example.cn/icon0.png"_s, bytes);
    m_net->setReply(u"https://img.example.cn/shot0.png"_s, bytes);
    SoftwareWidget *page = loadedPage(itemsXml(1));
    QTRY_COMPARE(m_net->requests().size(), 3);
    QTRY_VERIFY(m_net->findChildren<QNetworkReply *>().isEmpty());
    QCOMPARE(!child<QLabel>(page->panels().first(), u"icon_"_s)->pixmap().isNull(), shown);
}

// A list may name pictures anywhere, but only https ones are fetched (they are kept for later).
void TestSoftware::picturesOverHttpsOnly()
{
    // Every address gets a valid 8x8 PNG, so a missing request means the page did not ask, not
    // that the reply failed.
    m_net->setReply(u"*"_s, pngOfSize(8, 8));
    m_net->setReply(kPromotionsUrl,
                    "<p><item name='a' icon='http://img.example.cn/a.png' "
                    "images='https://img.example.cn/b.png'/></p>");
    SoftwareWidget page;
    page.requestPromotions();
    QTRY_COMPARE(page.panels().size(), 1);
    QTRY_COMPARE(m_net->requestCount(u"https://img.example.cn/b.png"_s), 1);
    // The http icon address is never fetched, while the https preview is.
    QCOMPARE(m_net->requestCount(u"http://img.example.cn/"_s), 0);
}

// A build without a maker's site asks nothing, shows nothing saved from a site, and says what it
// knows without a 重试 that could never work (here: a system without a software catalogue).
void TestSoftware::noSiteNoRequest()
{
    if (QSysInfo::productType() == u"windows"_s)
        QSKIP("without a site Windows shows its built-in list of official pages");
    // A saved list exists first, so the empty panel list proves that saved promotions are not
    // shown without a site.
    QVERIFY(PromotionCache::save(savedPath(), SavedPromotions{itemsXml(2), {}}));
    Endpoints::setMakerSiteForTest(QString());
    QTemporaryDir noCatalogue;
    Endpoints::setSoftwareCatalogueFolderForTest(noCatalogue.path());
    SoftwareWidget page;
    page.resize(900, 470);
    page.requestPromotions();
    page.requestPromotions();
    // The test site is restored before events run, so later tests see it. The following checks
    // show that the two calls made without a site queued no request.
    qpaUseTestMakerSite();
    QCoreApplication::processEvents();
    QCOMPARE(m_net->requests(), QList<QUrl>());
    QVERIFY(page.panels().isEmpty());
    QVERIFY(!page.placeholder()->isHidden());
    QTRY_COMPARE(page.placeholder()->findChild<QLabel *>(u"placeholderText_"_s)->text(),
                 u"未找到系统的软件目录，暂时无法推荐软件"_s);
    QVERIFY(page.panels().isEmpty());
    // Without a site there is nothing to retry, so the retry button stays hidden.
    QVERIFY(page.placeholder()->findChild<QPushButton *>(u"retry_"_s)->isHidden());
}

void TestSoftware::picturesDecodedAtShownSize()
{
    // A 4096 x 4096 icon (64 MB of pixels) is decoded at the label's 55 x 55, and a preview of
    // that size at no more than the panel.
    QImage image(QSize(4096, 4096), QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    m_net->setReply(u"https://www.quorvik.example/huge.png"_s, png);
    // The same huge picture serves as both icon and preview.
    SoftwareWidget *page = loadedPage("<p><item name='a' icon='https://www.quorvik.example/huge.png' "
                                      "images='https://www.quorvik.example/huge.png'/></p>");
    QTRY_COMPARE(page->panels().size(), 1);
    auto *panel = page->panels().first();
    auto *icon = child<QLabel>(panel, u"icon_"_s);
    auto *preview = child<QLabel>(panel, u"image_"_s);
    QTRY_VERIFY(!icon->pixmap().isNull() && !preview->pixmap().isNull());
    const qreal ratio = panel->devicePixelRatioF();
    // The pixmap is kept in device pixels: 55x55 times the device pixel ratio.
    QCOMPARE(icon->pixmap().size(), QSize(55, 55) * ratio);
    QVERIFY(preview->pixmap().width() <= 470 * ratio && preview->pixmap().height() <= 470 * ratio);
}

void TestSoftware::firstVisitThroughMainWindow()
{
    // Message boxes are answered automatically so none can block the test.
    MyMessageBox::setAutoAnswer(true);
    m_net->setReply(kPromotionsUrl, fixture(u"promotions.xml"_s));
    MainDialog dialog;
    dialog.ensureWindowBuilt();
    auto *stack = dialog.findChild<QStackedWidget *>(u"stackedWidget"_s);
    // The page does not exist, and nothing has been requested, until its button is first clicked.
    QVERIFY(!dialog.findChild<SoftwareWidget *>());
    QCOMPARE(m_net->requestCount(kPromotionsUrl), 0);

    auto *promotion = dialog.findChild<QPushButton *>(u"btnPromotion"_s);
    auto *website = dialog.findChild<QPushButton *>(u"btnWebsite"_s);
    promotion->click();
    auto *page = qobject_cast<SoftwareWidget *>(stack->currentWidget());
    QVERIFY(page);
    QCOMPARE(stack->indexOf(page), 4);
    QTRY_COMPARE(page->panels().size(), 2);
    // Clicking again, leaving for the website page and coming back must not ask for the list a
    // second time after a success.
    promotion->click();
    website->click();
    promotion->click();
    QTRY_VERIFY(allAnswered());
    QCOMPARE(m_net->requestCount(kPromotionsUrl), 1);
    QCOMPARE(page->panels().size(), 2);
}

void TestSoftware::placeholderAndRetry()
{
    m_net->setError(kPromotionsUrl, QNetworkReply::HostNotFoundError);
    SoftwareWidget page;
    page.resize(900, 470);
    // Nothing is shown before the first request.
    QVERIFY(page.placeholder()->isHidden()); // nothing asked yet
    page.requestPromotions();
    auto *text = page.placeholder()->findChild<QLabel *>(u"placeholderText_"_s);
    auto *retry = page.placeholder()->findChild<QPushButton *>(u"retry_"_s);
    QVERIFY(!page.placeholder()->isHidden());
    // The retry button appears only once the request has failed.
    QVERIFY(retry->isHidden()); // while the request runs
    QTRY_COMPARE(text->text(), u"暂时无法获取推荐内容"_s);
    QVERIFY(!retry->isHidden());
    // The placeholder covers the whole page.
    QCOMPARE(page.placeholder()->geometry(), page.rect());

    m_net->setReply(kPromotionsUrl, itemsXml(2));
    retry->click();
    // Retry asks again at once, so the count is checked without waiting.
    QCOMPARE(m_net->requestCount(kPromotionsUrl), 2);
    QTRY_COMPARE(page.panels().size(), 2);
    QVERIFY(page.placeholder()->isHidden());
}

void TestSoftware::savedListShownOffline()
{
    m_net->setReply(kPromotionsUrl, itemsXml(2));
    m_net->setReply(u"https://img.example.cn/*"_s, pngOfSize(40, 30));
    {
        SoftwareWidget page;
        page.requestPromotions();
        // Five requests: the list, plus an icon and a preview for each of the two panels. The test
        // waits until the saved file holds all four pictures.
        QTRY_COMPARE(m_net->requests().size(), 5);
        QTRY_VERIFY(PromotionCache::load(savedPath()).pictures.size() == 4);
    }
    // The next run without network shows the saved panels with their pictures at once.
    m_net = installFakeNetwork();
    SoftwareWidget page;
    page.requestPromotions();
    // The saved panels appear as soon as requestPromotions is called, without waiting, with
    // pictures taken from the saved file. The list is still requested from the new network, which
    // has no reply for it.
    QCOMPARE(page.panels().size(), 2);
    QVERIFY(page.placeholder()->isHidden());
    QCOMPARE(child<QLabel>(page.panels().at(1), u"name_"_s)->text(), u"软件1"_s);
    QVERIFY(!child<QLabel>(page.panels().at(0), u"icon_"_s)->pixmap().isNull());
    QCOMPARE(m_net->requests(), QList<QUrl>{QUrl(kPromotionsUrl)});
    QTRY_VERIFY(allAnswered());
    // The failed request keeps them.
    QCOMPARE(page.panels().size(), 2);
    QVERIFY(page.placeholder()->isHidden());
    QVERIFY(!PromotionCache::load(savedPath()).list.isEmpty());
}

void TestSoftware::badRepliesAreNotSaved()
{
    for (const QByteArray &body :
         {QByteArray(), QByteArray("<promotions></promotions>"), QByteArray("<promotions><item name='a'>"),
          QByteArray("<html>404</html>"), QByteArray(3 * 1024 * 1024, '<')}) {
        m_net->setReply(kPromotionsUrl, body);
        SoftwareWidget page;
        page.requestPromotions();
        QTRY_VERIFY(!page.placeholder()->findChild<QPushButton *>(u"retry_"_s)->isHidden());
        QVERIFY(page.panels().isEmpty());
        QVERIFY(!QFile::exists(savedPath()));
    }
    // A picture that is not an image is not kept either.
    m_net->setReply(kPromotionsUrl, itemsXml(1));
    m_net->setReply(u"https://img.example.cn/*"_s, "<html>not a picture</html>");
    SoftwareWidget page;
    page.requestPromotions();
    // Both picture requests are answered with HTML. The list is saved, but neither picture is.
    QTRY_COMPARE(m_net->requestCount(u"https://img.example.cn/"_s), 2);
    QTRY_VERIFY(allAnswered());
    const SavedPromotions saved = PromotionCache::load(savedPath());
    QCOMPARE(saved.list, itemsXml(1));
    QVERIFY(saved.pictures.isEmpty());
}

void TestSoftware::savedPicturesStayWithinBudget()
{
    SavedPromotions big{itemsXml(3), {}};
    // Four 2 MB pictures plus the list; loading gives back only two pictures, with the total size
    // kept within MaxBytes.
    for (int i = 0; i < 4; ++i)
        big.pictures.insert(u"https://img.example.cn/%1.png"_s.arg(i), QByteArray(2 * 1024 * 1024, char('a' + i)));
    QVERIFY(PromotionCache::save(savedPath(), big));
    const SavedPromotions back = PromotionCache::load(savedPath());
    QCOMPARE(back.list, big.list);
    QCOMPARE(back.pictures.size(), 2);
    qint64 total = back.list.size();
    for (const QByteArray &bytes : back.pictures)
        total += bytes.size();
    QVERIFY(total <= PromotionCache::MaxBytes);

    // A damaged file is ignored.
    QFile file(savedPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Overwriting three bytes in the middle of the file makes load return an empty list instead of
    // partial data.
    file.seek(file.size() / 2);
    file.write("<<<");
    file.close();
    QVERIFY(PromotionCache::load(savedPath()).list.isEmpty());
}

void TestSoftware::visitAfterFailureTriesAgain()
{
    MyMessageBox::setAutoAnswer(true);
    // Unlike firstVisitThroughMainWindow, the first visit here fails.
    m_net->setError(kPromotionsUrl, QNetworkReply::ConnectionRefusedError);
    MainDialog dialog;
    dialog.ensureWindowBuilt();
    auto *stack = dialog.findChild<QStackedWidget *>(u"stackedWidget"_s);
    auto *promotion = dialog.findChild<QPushButton *>(u"btnPromotion"_s);
    auto *website = dialog.findChild<QPushButton *>(u"btnWebsite"_s);
    promotion->click();
    auto *page = qobject_cast<SoftwareWidget *>(stack->currentWidget());
    QVERIFY(page);
    QTRY_VERIFY(!page->placeholder()->findChild<QPushButton *>(u"retry_"_s)->isHidden());
    m_net->setReply(kPromotionsUrl, itemsXml(2));
    website->click();
    promotion->click();
    // After a failure, leaving the page and coming back sends a new request at once, so the count
    // is checked without waiting.
    QCOMPARE(m_net->requestCount(kPromotionsUrl), 2);
    QTRY_COMPARE(page->panels().size(), 2);
}

// Pictures for a person to look at: set QPA_SCREENSHOT_DIR and run under a real X server.
void TestSoftware::screenshot()
{
    // The test is skipped unless this variable names a folder to save into.
    const QString dir = qEnvironmentVariable("QPA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QPA_SCREENSHOT_DIR not set");
    MyMessageBox::setAutoAnswer(true);
    m_net->setReply(kPromotionsUrl, fixture(u"promotions.xml"_s));
    for (const QString &name : {u"qingyou"_s, u"xingfan"_s}) {
        m_net->setReply(u"https://www.quorvik.example/promotions/icons/%1.png"_s.arg(name),
                        fixture(u"icons/%1.png"_s.arg(name)));
        m_net->setReply(u"https://www.quorvik.example/promotions/images/%1.png"_s.arg(name),
                        fixture(u"images/%1.png"_s.arg(name)));
    }
    MainDialog dialog;
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QPushButton *>(u"btnPromotion"_s)->click();
    auto *page = qobject_cast<SoftwareWidget *>(
        dialog.findChild<QStackedWidget *>(u"stackedWidget"_s)->currentWidget());
    QVERIFY(page);
    QTRY_COMPARE(page->panels().size(), 2);
    for (SingleSoftwareWidget *panel : page->panels())
        QTRY_VERIFY(!child<QLabel>(panel, u"image_"_s)->pixmap().isNull());
    // The half-second wait gives the window time to finish painting. grabWindow(0) then takes the
    // whole screen.
    QTest::qWait(500);
    QVERIFY(dialog.screen()->grabWindow(0).save(dir + u"/software_page.png"_s));
}

// Because TestSoftware declares Q_OBJECT in this .cpp file, the generated moc file has to be
// included after it.
QPA_TEST_MAIN(TestSoftware)
#include "tst_software.moc"
