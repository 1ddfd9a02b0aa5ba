// Tests of the website lists, the page's blocks and menu, the editor and the favourite export.
#include "ClassifiedWebsiteWidget.h"
#include "DataFile.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "FavoritesFolder.h"
#include "InternetShortcut.h"
#include "MarkingTranslator.h"
#include "MyMessageBox.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UrlRecorder.h"
#include "WebsiteEditorDialog.h"
#include "WebsiteStore.h"
#include "WebsiteUrl.h"
#include "WebsiteWidget.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Reads the sample remote list kept in the source tree. An unreadable file yields an empty array,
// so a test that parses it fails on its own checks and not inside the file code.
QByteArray fixture()
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/websites/websites.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps entry elements in the root/website layout that savePersonal writes, so a test can write a
// personal file from a few `ws` elements. The caller supplies each entry's own line break.
QByteArray luw(const QByteArray &entries)
{
    return "<root>\n    <website>\n" + entries + "    </website>\n</root>\n";
}

// Collects the entries' names in their order, so whole lists can be compared as a QStringList and
// the failure output shows which names differ.
QStringList texts(const QVector<WebsiteEntry> &entries)
{
    QStringList result;
    for (const WebsiteEntry &entry : entries)
        result << entry.text;
    return result;
}

// Types text as key presses carrying it (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget *widget, const QString &text)
{
    // Sends one press and one release per UTF-16 unit, with key code 0, so the widget receives
    // only the text. A character outside the basic plane, such as an emoji, would arrive as two
    // separate halves, which is why the emoji checks send it in a single event.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Where website index is drawn, in its block's coordinates.
QPoint siteAt(ClassifiedWebsiteWidget *block, int index)
{
    // The centre of the cell is mapped from grid coordinates into the block's own coordinates. The
    // tests pass the result to the block's customContextMenuRequested, which carries positions
    // relative to the widget that emits it.
    return block->grid()->mapTo(block, block->grid()->cellRect(index).center());
}

// Clicks website index as the mouse does.
void clickSite(ClassifiedWebsiteWidget *block, int index)
{
    // Press and release go to the grid itself at the cell's centre in grid coordinates, so the
    // grid's own hit test picks the entry, as it would for a real mouse click.
    QTest::mouseClick(block->grid(), Qt::LeftButton, {}, block->grid()->cellRect(index).center());
}

// Whether the name in cell index is drawn in colour (the core of a glyph has the pen's colour).
bool drawnIn(WebsiteGrid *grid, int index, const QColor &colour)
{
    // Grabbing lays the grid out first, and with it the cell.
    const QImage whole = grid->grab().toImage();
    // The comparison below is an exact pixel match. Antialiased glyph edges blend into the
    // background, so only the solid core of a stroke carries the pen colour unchanged.
    const QImage image = whole.copy(grid->cellRect(index));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    // No matching pixel means false. This is also the result when the cell has no text or lies
    // outside the grid and the copied image is empty.
    return false;
}

// Runs fill on the editor dialog once it is up, then lets it finish (confirm or close).
void answerEditor(const std::function<void(WebsiteEditorDialog *)> &fill)
{
    // The zero-delay timer fires only once an event loop runs. The call that opens the dialog
    // starts that loop, so answerEditor must be called just before that call. Calling it earlier
    // lets the lambda run with no dialog up.
    QTimer::singleShot(0, [fill] {
        // The editor is looked for as the active modal widget first. If it is not reported as
        // modal, any visible top-level WebsiteEditorDialog is used instead.
        auto *dialog = qobject_cast<WebsiteEditorDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if ((dialog = qobject_cast<WebsiteEditorDialog *>(w)) && w->isVisible())
                    break;
        }
        // QVERIFY inside a lambda only returns from the lambda. The failure is recorded for the
        // running test, but fill is then skipped.
        QVERIFY(dialog);
        // fill has to end the dialog by confirming or closing it. Until it does, the call that
        // opened the dialog does not return.
        fill(dialog);
    });
}

} // namespace

// Records what QDesktopServices would have opened.
class TestWebsites : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test. The fake network installed here stays in place for the whole run,
    // so tests that count requests clear them first.
    void initTestCase();

    // Each slot ending in _data adds rows for the slot of the same name. QtTest then runs that
    // slot once per row, with the row's values read back by QFETCH.
    void loadPersonal_data();
    void loadPersonal();
    void personalColor_data();
    void personalColor();
    void colorRoundTrip_data();
    void colorRoundTrip();
    void chineseNamesSurviveSaveAndReload();
    void remoteList_data();
    void remoteList();
    void remoteColorZeroStaysZero();
    void hostileRemoteLists_data();
    void hostileRemoteLists();
    void fixtureIsRealistic();
    void builtinList();
    void savedListShownUntilRemoteArrives();
    void badRemoteKeepsShownAndSavedList_data();
    void badRemoteKeepsShownAndSavedList();
    void brokenSavedListFallsBackToBuiltin_data();
    void brokenSavedListFallsBackToBuiltin();

    void gridShape_data();
    void gridShape();
    void ninthWebsiteStartsSecondRow();
    void gridLightsUnderPointerAndOpensByKeys();
    void deleteRenumbersButtons();
    void namesShowTheirControls();
    void modifyOutOfRangeIgnored();
    void blockColorsCountEveryBlock();
    void pageOrdersBlocks();
    void remoteTextsShownAsPlainText();
    void columnsLineUpAcrossBlocks();
    void longNamesShortenedWithToolTip_data();
    void longNamesShortenedWithToolTip();

    void contextMenuMatrix_data();
    void contextMenuMatrix();
    void copyUrlPutsThatAddress();
    void addWebsiteThroughEditorSaves();
    void modifyDefaultEntryMakesItBlack();
    void deleteSurvivesRestartAndClicksOpenRightSite();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteAsksByTheShownName();
    void defaultListNotWrittenUntilChanged();
    void brokenFileKeptAside();
    void unwritableFileKeepsChangeInMemory();

    void editorConfirm_data();
    void editorConfirm();
    void editorNameTakesTenCharacters();

    void urlToOpen_data();
    void urlToOpen();
    void doubleClickOpensOnce();
    void clickOpensOnlySafeAddresses();

    void shortcutBytes_data();
    void shortcutBytes();
    void shortcutFileName_data();
    void shortcutFileName();
    void addFavoriteWritesIntoFavorites();
    void handOnFollowsTheClickAllowList_data();
    void handOnFollowsTheClickAllowList();
    void personalNamesNeverReported_data();
    void personalNamesNeverReported();
    void savedListOnlyWithASite();
    void builtinTitlesFollowTheLanguage_data();
    void builtinTitlesFollowTheLanguage();

private:
    // Set once in initTestCase and null before it. Tests call clearRequests before acting, then
    // count or read the requests made since.
    FakeNetworkAccessManager *m_network = nullptr;
    // Built with five scheme names. Tests clear `opened` before a click and compare it afterwards,
    // so it holds the URLs that clicks hand on for opening, in order.
    UrlRecorder m_recorder{"http", "https", "ftp", "file", "mailto"};
};

void TestWebsites::initTestCase()
{
    // The returned manager is kept so later tests can inspect the report requests that clicks
    // send.
    m_network = installFakeNetwork();
}

// ---- luw.dat reading ----

void TestWebsites::loadPersonal_data()
{
    // `exists` chooses between writing `bytes` as luw.dat and leaving only the path. `fromFile` is
    // the flag loadPersonal must report, and `texts` are the expected entry names.
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("texts");

    // The one placeholder entry that every fallback row expects in place of unreadable content.
    const QStringList defaults{u"右键添加"_s};
    // Missing, empty, blank, truncated and non-XML files all report fromFile false and give the
    // placeholder list, rather than an empty personal list.
    QTest::newRow("no file") << false << QByteArray() << false << defaults;
    QTest::newRow("empty file") << true << QByteArray() << false << defaults;
    QTest::newRow("blank file") << true << QByteArray("  \n") << false << defaults;
    QTest::newRow("malformed") << true << QByteArray("<root><website><ws text=\"a\"") << false << defaults;
    QTest::newRow("not xml at all") << true << QByteArray("\xff\xfe garbage") << false << defaults;
    // Every child of the website element is read as an entry whatever its tag name. This row gets
    // back a, b and c from `ws`, `site` and `x`.
    QTest::newRow("any tag under website")
        << true << luw("<ws text=\"a\" url=\"u\"/><site text=\"b\" url=\"u\"/><x text=\"c\" url=\"u\"/>") << true
        << QStringList{u"a"_s, u"b"_s, u"c"_s};
    // An entry is kept only with both a name and a non-empty address. The two rows below each drop
    // one bad entry and keep "b".
    QTest::newRow("empty url dropped") << true << luw("<ws text=\"a\" url=\"\"/><ws text=\"b\" url=\"u\"/>") << true
                                       << QStringList{u"b"_s};
    QTest::newRow("missing text dropped")
        << true << luw("<ws url=\"u\"/><ws text=\"b\" url=\"u\"/>") << true << QStringList{u"b"_s};
    // A well-formed file with no website element still counts as read from the file. Its list
    // stays empty and is not replaced by the placeholder.
    QTest::newRow("no website element") << true << QByteArray("<root><other/></root>") << true << QStringList();
    QTest::newRow("root name not examined")
        << true << QByteArray("<anything><website><ws text=\"a\" url=\"u\"/></website></anything>") << true
        << QStringList{u"a"_s};
    QTest::newRow("only first website") << true
                                        << QByteArray("<root><website><ws text=\"a\" url=\"u\"/></website>"
                                                      "<website><ws text=\"b\" url=\"u\"/></website></root>")
                                        << true << QStringList{u"a"_s};
}

void TestWebsites::loadPersonal()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fromFile);
    QFETCH(QStringList, texts);

    TempDataDir dir;
    // A row without a file gets only a path, so the file is never created before loadPersonal
    // runs.
    const QString path = exists ? dir.write(u"luw.dat"_s, bytes) : dir.filePath(u"luw.dat"_s);
    // The flag starts out as the opposite of the expected value. The comparison below therefore
    // passes only if loadPersonal writes it in every case.
    bool readFromFile = !fromFile;
    const WebsiteCategory category = WebsiteStore::loadPersonal(path, &readFromFile);
    QCOMPARE(readFromFile, fromFile);
    // Title and colour of the personal category are fixed, whatever the file holds.
    QCOMPARE(category.text, u"个人"_s);
    QCOMPARE(category.color, 0xFF000000u);
    QCOMPARE(::texts(category.entries), texts);
    // The placeholder links to the maker's site with a trailing slash, and it is the only entry
    // here painted opaque red (0xFFFF0000).
    if (!fromFile) {
        QCOMPARE(category.entries.first().url, Endpoints::makerSite());
        QVERIFY(category.entries.first().url.endsWith(u'/'));
        QCOMPARE(category.entries.first().color, 0xFFFF0000u);
    }
    // Reading never writes: the default comes into being only with a save.
    QCOMPARE(QFile::exists(path), exists);
}

void TestWebsites::personalColor_data()
{
    // `attribute` is pasted as raw bytes into the `ws` element, and an empty one leaves the colour
    // out. `painted` is the colour the grid must use for the name.
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QColor>("painted");

    // The value is read as hexadecimal whatever its case, so "ff0000" paints pure red.
    QTest::newRow("red") << QByteArray(" color=\"ff0000\"") << QColor(255, 0, 0);
    QTest::newRow("upper case") << QByteArray(" color=\"00FF00\"") << QColor(0, 255, 0);
    QTest::newRow("zero") << QByteArray(" color=\"0\"") << QColor(0, 0, 0);
    QTest::newRow("missing") << QByteArray() << QColor(0, 0, 0);
    // A value that is not hex falls back to black.
    QTest::newRow("not hex") << QByteArray(" color=\"blue\"") << QColor(0, 0, 0);
    // "ff0000ff" does not fit in a signed 32-bit number, so it is refused and the entry is painted
    // black.
    QTest::newRow("overflows signed 32") << QByteArray(" color=\"ff0000ff\"") << QColor(0, 0, 0);
    // The largest value accepted, 0x7fffffff, paints white because only its low 24 bits (0xffffff)
    // set the colour.
    QTest::newRow("largest readable") << QByteArray(" color=\"7fffffff\"") << QColor(255, 255, 255);
}

void TestWebsites::personalColor()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QColor, painted);

    TempDataDir dir;
    // One entry named "a" whose colour attribute comes from the row.
    const QString path = dir.write(u"luw.dat"_s, luw("<ws text=\"a\" url=\"u\"" + attribute + "/>"));
    const WebsiteCategory category = WebsiteStore::loadPersonal(path);
    QCOMPARE(category.entries.size(), 1);
    // The stored value may differ from the file text. Only the colour it paints is compared.
    QCOMPARE(paintColor(category.entries.first().color), painted);
    QVERIFY(category.entries.first().color != 0); // 0 reads as opaque black in the personal list

    // And the grid draws it.
    ClassifiedWebsiteWidget block;
    // The same category is built into a block, and the pixels of cell 0 prove the painted colour
    // reaches the screen.
    block.setCategory(category);
    QVERIFY(block.build());
    QVERIFY(drawnIn(block.grid(), 0, painted));
}

void TestWebsites::colorRoundTrip_data()
{
    // Colours with and without an alpha byte, written by savePersonal and read back by
    // loadPersonal.
    QTest::addColumn<quint32>("color");
    QTest::newRow("opaque red") << 0xFFFF0000u;
    QTest::newRow("opaque black") << 0xFF000000u;
    QTest::newRow("mixed") << 0xFF12A4C6u;
    QTest::newRow("white") << 0xFFFFFFFFu;
    // No alpha byte at all; only its red, green and blue parts have to survive the round trip.
    QTest::newRow("no alpha") << 0x00ABCDEFu;
}

void TestWebsites::colorRoundTrip()
{
    QFETCH(quint32, color);
    TempDataDir dir;
    const QString path = dir.filePath(u"luw.dat"_s);
    // The file does not exist yet, so savePersonal must create it.
    QVERIFY(WebsiteStore::savePersonal(path, {{u"a"_s, u"http://a/"_s, color}}));
    const WebsiteCategory read = WebsiteStore::loadPersonal(path);
    QCOMPARE(read.entries.size(), 1);
    // Alpha is not compared. Only the painted colour and the low 24 bits must match, so 0x00ABCDEF
    // may come back with a different top byte.
    QCOMPARE(paintColor(read.entries.first().color), paintColor(color));
    QCOMPARE(read.entries.first().color & 0xFFFFFFu, color & 0xFFFFFFu);
}

void TestWebsites::chineseNamesSurviveSaveAndReload()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"luw.dat"_s);
    // Names and addresses hold CJK text, spaces, '&', quotes and angle brackets. Saving must
    // escape them in the XML and reading must restore them exactly.
    const QVector<WebsiteEntry> entries{
        {u"新浪新闻"_s, u"https://news.sina.com.cn/"_s, 0xFF000000},
        {u"百度一下，你就知道"_s, u"https://www.baidu.com/s?wd=天气 & \"预报\""_s, 0xFFFF0000},
        {u"<&>'\""_s, u"http://x/?a=1&b=2"_s, 0xFF123456},
    };
    QVERIFY(WebsiteStore::savePersonal(path, entries));
    const QByteArray bytes = dir.read(u"luw.dat"_s);
    // Names are stored as UTF-8 bytes, not as character references.
    QVERIFY(bytes.contains(u"新浪新闻"_s.toUtf8()));
    // The file has no XML declaration and starts with the same layout that luw() builds, with
    // entries indented eight spaces.
    QVERIFY(!bytes.startsWith("<?xml"));
    QVERIFY(bytes.startsWith("<root>\n    <website>\n        <ws "));
    const QVector<WebsiteEntry> read = WebsiteStore::loadPersonal(path).entries;
    QCOMPARE(texts(read), texts(entries));
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(read.at(i).url, entries.at(i).url);
        QCOMPARE(paintColor(read.at(i).color), paintColor(entries.at(i).color));
    }
}

// ---- websites.xml ----

void TestWebsites::remoteList_data()
{
    // `ok` is what loadRemoteWebsites returns, and `titles` and `counts` describe the remote
    // blocks expected under the personal one.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("counts");

    // An empty, truncated or HTML body is refused (false), and no remote block is built.
    QTest::newRow("empty body") << QByteArray() << false << QStringList() << QList<int>();
    QTest::newRow("malformed") << QByteArray("<sites><website><c text=\"a\">") << false << QStringList()
                               << QList<int>();
    QTest::newRow("html error page") << QByteArray("<html><body>404</body>") << false << QStringList() << QList<int>();
    // A well-formed list without a website element is accepted but adds no category.
    QTest::newRow("no website element") << QByteArray("<sites/>") << true << QStringList() << QList<int>();
    // A category without a title is dropped together with its entries. Only the titled one stays,
    // with its single entry.
    QTest::newRow("untitled category dropped")
        << QByteArray("<s><website><c><w text=\"a\" url=\"u\"/></c><c text=\"新闻\"><w text=\"b\" url=\"u\"/></c>"
                      "</website></s>")
        << true << QStringList{u"新闻"_s} << QList<int>{1};
    // A titled category stays even when none of its entries has both a name and an address; it is
    // shown empty.
    QTest::newRow("only invalid entries gives empty category")
        << QByteArray("<s><website><c text=\"空\"><w text=\"a\"/><w url=\"u\"/></c></website></s>") << true
        << QStringList{u"空"_s} << QList<int>{0};
    QTest::newRow("only first website element")
        << QByteArray("<s><website><c text=\"一\"/></website><website><c text=\"二\"/></website></s>") << true
        << QStringList{u"一"_s} << QList<int>{0};
    // Category elements are taken in document order whatever their tag name, so 乙 comes before 甲.
    QTest::newRow("document order") << QByteArray("<s><website><b text=\"乙\"/><a text=\"甲\"/></website></s>") << true
                                    << QStringList{u"乙"_s, u"甲"_s} << QList<int>{0, 0};
}

void TestWebsites::remoteList()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, counts);

    WebsiteWidget page;
    // The path has no file behind it, so the personal block holds just the placeholder.
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    QCOMPARE(page.loadRemoteWebsites(body), ok);
    const QList<ClassifiedWebsiteWidget *> blocks = page.blocks();
    // One block per remote category, plus the personal block, which always comes first.
    QCOMPARE(blocks.size(), titles.size() + 1);
    QCOMPARE(blocks.first(), page.personalBlock());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(blocks.at(i + 1)->category().text, titles.at(i));
        QCOMPARE(blocks.at(i + 1)->category().entries.size(), counts.at(i));
        QCOMPARE(blocks.at(i + 1)->findChild<QLabel *>(u"title"_s)->text(), titles.at(i));
        // A category without entries still keeps a grid 30 pixels high, the same height that
        // gridShape expects for zero rows.
        if (counts.at(i) == 0)
            QCOMPARE(blocks.at(i + 1)->grid()->maximumHeight(), 30);
    }
}

void TestWebsites::remoteColorZeroStaysZero()
{
    QVector<WebsiteCategory> categories;
    // "nonsense" is not hex, so the category's colour stays 0. The entries have "0" and "ff".
    QVERIFY(
        WebsiteStore::parseRemote("<s><website><c text=\"t\" color=\"nonsense\"><w text=\"a\" url=\"u\" color=\"0\"/>"
                                  "<w text=\"b\" url=\"u\" color=\"ff\"/></c></website></s>",
                                  &categories));
    QCOMPARE(categories.size(), 1);
    QCOMPARE(categories.first().color, 0u);
    // In a remote list 0 stays 0, whereas the personal list turns it into opaque black (see
    // personalColor).
    QCOMPARE(categories.first().entries.at(0).color, 0u);
    // A stored 0 and a stored 0xff paint black and pure blue (0, 0, 255), because only the low 24
    // bits give the colour.
    QCOMPARE(paintColor(categories.first().entries.at(0).color), QColor(Qt::black));
    QCOMPARE(paintColor(categories.first().entries.at(1).color), QColor(0, 0, 255));
}

void TestWebsites::hostileRemoteLists_data()
{
    // `categories` is the number of remote blocks shown and `largest` is the most entries in any
    // one of them.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("largest");

    // 500 titled categories, each empty.
    QByteArray manyCategories = "<s><website>";
    for (int i = 0; i < 500; ++i)
        manyCategories += "<c text=\"" + QByteArray::number(i) + "\"/>";
    manyCategories += "</website></s>";
    // One category with 5000 identical entries.
    QByteArray manyEntries = "<s><website><c text=\"多\">";
    for (int i = 0; i < 5000; ++i)
        manyEntries += "<w text=\"x\" url=\"http://x/\"/>";
    manyEntries += "</c></website></s>";
    // A valid list padded with 3 MiB of spaces, over the 2 MiB limit, so the whole list is
    // refused.
    const QByteArray oversized = "<s><website><c text=\"大\"/>" + QByteArray(3 * 1024 * 1024, ' ') + "</website></s>";
    // Each entity repeats the previous one ten times. &f; would expand to 40 × 10^5 = 4,000,000
    // characters, and the test requires the list to be refused.
    const QByteArray entityBomb
        = "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
          "<s><website><c text=\"&f;\"/></website></s>";

    // Shown at most: 24 categories of 48 entries, so the page never shows more than 1152 sites.
    QTest::newRow("500 categories") << manyCategories << true << 24 << 0;
    // 5000 entries are cut to the 48 shown, in a single block.
    QTest::newRow("5000 entries") << manyEntries << true << 1 << 48;
    // 100000 nested `w` elements are refused outright and no block is shown.
    QTest::newRow("100000 levels deep") << "<s><website><c text=\"深\">" + QByteArray("<w>").repeated(100000)
            + QByteArray("</w>").repeated(100000) + "</c></website></s>"
                                        << false << 0 << 0;
    QTest::newRow("over 2 MiB") << oversized << false << 0 << 0;
    QTest::newRow("binary") << QByteArray(4096, '\0') << false << 0 << 0;
    // Half of the 5000-entry list ends mid-element, so it is refused rather than partly shown.
    QTest::newRow("truncated") << manyEntries.left(manyEntries.size() / 2) << false << 0 << 0;
    QTest::newRow("entity expansion") << entityBomb << false << 0 << 0;
}

void TestWebsites::hostileRemoteLists()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, categories);
    QFETCH(int, largest);

    WebsiteWidget page;
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    QCOMPARE(page.loadRemoteWebsites(body), ok);
    const QList<ClassifiedWebsiteWidget *> blocks = page.blocks();
    // A refused list leaves only the personal block, so `categories` is 0 for those rows.
    QCOMPARE(blocks.size(), categories + 1);
    // Starts at 0, so a page without remote blocks compares equal to a largest of 0.
    int most = 0;
    for (int i = 1; i < blocks.size(); ++i)
        most = std::max(most, int(blocks.at(i)->category().entries.size()));
    QCOMPARE(most, largest);
}

void TestWebsites::fixtureIsRealistic()
{
    QVector<WebsiteCategory> categories;
    // The sample list must parse and have at least six categories, one of them with more than
    // eight entries, so tests built on it reach a second grid row.
    QVERIFY(WebsiteStore::parseRemote(fixture(), &categories));
    QVERIFY(categories.size() >= 6);
    QVERIFY(std::any_of(categories.cbegin(), categories.cend(),
                        [](const WebsiteCategory &c) { return c.entries.size() > 8; }));
    // Every sample address must be one that a click on a remote entry opens; false marks the
    // entries as coming from the remote list.
    for (const WebsiteCategory &category : std::as_const(categories))
        for (const WebsiteEntry &entry : category.entries)
            QVERIFY2(websiteUrlToOpen(entry.url, false).isValid(), qPrintable(entry.url));
}

// ---- blocks ----

void TestWebsites::gridShape_data()
{
    // `rows` is count / 8 rounded up: 8 fill one row, 9 need two and 17 need three.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("full row") << 8 << 1;
    QTest::newRow("ninth") << 9 << 2;
    QTest::newRow("two full rows") << 16 << 2;
    QTest::newRow("seventeenth") << 17 << 3;
}

void TestWebsites::gridShape()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    WebsiteCategory category;
    category.text = u"测试"_s;
    for (int i = 0; i < count; ++i)
        category.entries.append({u"站点%1"_s.arg(i), u"http://s%1/"_s.arg(i), 0xFF000000});
    ClassifiedWebsiteWidget block;
    block.setCategory(category);
    QVERIFY(block.build());
    WebsiteGrid *grid = block.grid();
    QCOMPARE(grid->rowCount(), rows);
    // Zero rows keep a 30-pixel grid, and otherwise the grid is RowHeight per row. Minimum and
    // maximum are equal, so the layout cannot stretch or squeeze it.
    const int height = rows == 0 ? 30 : WebsiteGrid::RowHeight * rows;
    QCOMPARE(grid->minimumHeight(), height);
    QCOMPARE(grid->maximumHeight(), height);
    QSignalSpy clicked(&block, &ClassifiedWebsiteWidget::websiteClicked);
    for (int i = 0; i < count; ++i) {
        // Cells fill rows of eight, so entry 9 sits in row 9 / 8 = 1, RowHeight pixels below the
        // top.
        QCOMPARE(grid->cellRect(i).y(), i / 8 * WebsiteGrid::RowHeight);
        QCOMPARE(grid->shownText(i), u"站点%1"_s.arg(i));
        // Each click must add exactly one signal, carrying the entry of that cell.
        clickSite(&block, i);
        QCOMPARE(clicked.size(), i + 1);
        QCOMPARE(clicked.last().first().value<WebsiteEntry>().url, u"http://s%1/"_s.arg(i));
    }
    // A cell past the last entry is nobody's.
    QCOMPARE(grid->indexAt(grid->cellRect(count).center()), -1);
}

void TestWebsites::ninthWebsiteStartsSecondRow()
{
    ClassifiedWebsiteWidget block;
    WebsiteCategory category;
    category.text = u"个人"_s;
    block.setCategory(category);
    // The block is built empty, so each addEntry below has to grow an existing grid.
    block.build();
    for (int i = 0; i < 8; ++i)
        block.addEntry({QString::number(i), u"http://x/"_s, 0xFF000000});
    QCOMPARE(block.grid()->rowCount(), 1);
    const int oneRow = block.grid()->maximumHeight();
    block.addEntry({u"第九"_s, u"http://nine/"_s, 0xFF000000});
    QCOMPARE(block.grid()->rowCount(), 2);
    // A point one pixel into the second row, at the far left, lands on the first cell of that row,
    // which is index 8.
    QCOMPARE(block.grid()->indexAt(QPoint(1, oneRow + 1)), 8);
    // Adding the ninth entry doubles the fixed height.
    QCOMPARE(block.grid()->maximumHeight(), 2 * oneRow);
    QCOMPARE(block.grid()->minimumHeight(), 2 * oneRow);

    QSignalSpy clicked(&block, &ClassifiedWebsiteWidget::websiteClicked);
    clickSite(&block, 8);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().value<WebsiteEntry>().url, u"http://nine/"_s);
}

void TestWebsites::gridLightsUnderPointerAndOpensByKeys()
{
    WebsiteCategory category;
    category.text = u"测试"_s;
    for (int i = 0; i < 3; ++i)
        category.entries.append({u"站点%1"_s.arg(i), u"http://s%1/"_s.arg(i), 0xFF000000});
    ClassifiedWebsiteWidget block;
    block.setCategory(category);
    block.build();
    // A window of known width with its grid laid out, shown so that hover and key events reach it.
    block.resize(900, 40);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    WebsiteGrid *grid = block.grid();
    // The colour a highlighted name is drawn in.
    const QColor orange(250, 158, 0);
    QSignalSpy clicked(&block, &ClassifiedWebsiteWidget::websiteClicked);

    // Hovering over cell 1 highlights that cell alone.
    QTest::mouseMove(grid, grid->cellRect(1).center());
    QTRY_COMPARE(grid->highlighted(), 1);
    QVERIFY(drawnIn(grid, 1, orange));
    QVERIFY(!drawnIn(grid, 0, orange));
    // A press dragged off its cell goes dark and opens nothing.
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(1).center());
    QTest::mouseMove(grid, grid->cellRect(2).center());
    QTRY_COMPARE(grid->highlighted(), -1);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(2).center());
    QCOMPARE(clicked.size(), 0);

    // The keyboard walks the cells and opens one, never past the last.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().value<WebsiteEntry>().url, u"http://s2/"_s);

#if QT_CONFIG(accessibility)
    // Screen readers find a button per site, named and pressed as the site's own button was.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(list->childCount(), 3);
    QAccessibleInterface *cell = list->child(1);
    QCOMPARE(cell->role(), QAccessible::Button);
    QCOMPARE(cell->text(QAccessible::Name), u"站点1"_s);
    QCOMPARE(list->indexOfChild(cell), 1);
    QCOMPARE(list->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    // The accessible press action counts as a click, so the spy holds two signals and the second
    // carries cell 1's entry.
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.last().first().value<WebsiteEntry>().url, u"http://s1/"_s);
    // A shorter list leaves the cells past its end invalid, never dangling.
    block.deleteEntry(2);
    QCOMPARE(list->childCount(), 2);
    QVERIFY(!list->child(2));
#endif
}

void TestWebsites::deleteRenumbersButtons()
{
    WebsiteCategory category;
    category.text = u"个人"_s;
    for (int i = 0; i < 10; ++i)
        category.entries.append({QString(QChar(u'a' + i)), u"http://%1/"_s.arg(QChar(u'a' + i)), 0xFF000000});
    ClassifiedWebsiteWidget block;
    block.setCategory(category);
    block.build();
    // Removing index 2 deletes "c". -1 is ignored, and so is 9, because only indices 0 to 8
    // remain.
    block.deleteEntry(2);
    block.deleteEntry(-1); // ignored
    block.deleteEntry(9); // past the end now: ignored
    QCOMPARE(block.category().entries.size(), 9);
    QCOMPARE(block.grid()->rowCount(), 2);
    QSignalSpy clicked(&block, &ClassifiedWebsiteWidget::websiteClicked);
    for (int i = 0; i < 9; ++i) {
        clickSite(&block, i);
        QCOMPARE(clicked.size(), i + 1);
        // Entries before the removed one keep their letters, and later ones move down one. Cell 2
        // now shows "d" and cell 8 shows "j".
        const QString expected = QString(QChar(u'a' + (i < 2 ? i : i + 1)));
        QCOMPARE(block.grid()->shownText(i), expected);
        QCOMPARE(clicked.last().first().value<WebsiteEntry>().text, expected);
    }
    // Eight entries are left, so the grid drops to one row and shrinks to RowHeight.
    block.deleteEntry(8);
    QCOMPARE(block.grid()->rowCount(), 1);
    QCOMPARE(block.grid()->maximumHeight(), WebsiteGrid::RowHeight);
}

void TestWebsites::namesShowTheirControls()
{
    // "\u202Eten.elbat" would read "table.net"; the grid shows the override, the entry keeps it.
    WebsiteCategory category;
    category.text = u"个人"_s;
    category.entries.append({u"\u202Eten.elbat"_s, u"http://a/"_s, 0xFF000000});
    category.entries.append({u"新\u200B闻"_s, u"http://b/"_s, 0xFF000000});
    ClassifiedWebsiteWidget block;
    block.setCategory(category);
    block.build();
    // Elided to the cell's width (the font's), so only their beginnings are certain.
    const QString override = block.grid()->shownText(0);
    const QString zeroWidth = block.grid()->shownText(1);
    // The control characters are shown in a visible "<U+" form and never drawn raw.
    QVERIFY2(override.startsWith(u"<U+"_s) && !override.contains(QChar(0x202E)), qPrintable(override));
    QVERIFY2(zeroWidth.startsWith(u"新<"_s) && !zeroWidth.contains(QChar(0x200B)), qPrintable(zeroWidth));
    QCOMPARE(block.category().entries.first().text, u"\u202Eten.elbat"_s);
}

void TestWebsites::modifyOutOfRangeIgnored()
{
    ClassifiedWebsiteWidget block;
    WebsiteCategory category;
    category.text = u"个人"_s;
    category.entries = {{u"a"_s, u"http://a/"_s, 0xFF000000}};
    block.setCategory(category);
    block.build();
    // With one entry, indices 1 and -1 are both out of range, and the list must stay exactly as it
    // was.
    block.modifyEntry(1, {u"b"_s, u"http://b/"_s, 0xFF000000});
    block.modifyEntry(-1, {u"b"_s, u"http://b/"_s, 0xFF000000});
    QCOMPARE(block.category().entries, category.entries);
    // A valid change replaces name, address and colour in place. The grid keeps one cell and a
    // click now carries the new address.
    block.modifyEntry(0, {u"改"_s, u"http://c/"_s, 0xFFFF0000});
    QCOMPARE(block.grid()->shownText(0), u"改"_s);
    QCOMPARE(block.grid()->count(), 1);
    QSignalSpy clicked(&block, &ClassifiedWebsiteWidget::websiteClicked);
    clickSite(&block, 0);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().value<WebsiteEntry>().url, u"http://c/"_s);
}

void TestWebsites::blockColorsCountEveryBlock()
{
    const QColor white(255, 255, 255);
    const QColor grey(232, 237, 240);
    // The counter is shared by all blocks ever built, including those of earlier tests, so colours
    // are checked against its value at the start.
    const int start = ClassifiedWebsiteWidget::blockColorCounter();
    WebsiteWidget page;
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    page.loadRemoteWebsites(fixture());
    // A second remote list replaces the first. The untitled category adds no block.
    page.loadRemoteWebsites("<s><website><c/><c text=\"后来\"/></website></s>"); // the untitled one builds nothing
    const QList<ClassifiedWebsiteWidget *> blocks = page.blocks();
    // The counter ends at start plus the blocks now shown, so blocks that were replaced do not
    // stay counted.
    QCOMPARE(ClassifiedWebsiteWidget::blockColorCounter(), start + blocks.size());
    for (int i = 0; i < blocks.size(); ++i) {
        // Blocks alternate white and grey by their place in the count. If start is even, the
        // personal block is white and the first remote block grey.
        const QColor expected = (start + i) % 2 == 0 ? white : grey;
        QCOMPARE(blocks.at(i)->palette().color(QPalette::Window), expected);
        QVERIFY(blocks.at(i)->autoFillBackground());
    }
    // A page built later goes on counting.
    WebsiteWidget second;
    second.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    QCOMPARE(second.personalBlock()->palette().color(QPalette::Window),
             (start + blocks.size()) % 2 == 0 ? white : grey);
}

void TestWebsites::pageOrdersBlocks()
{
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    QVERIFY(page.loadRemoteWebsites(fixture()));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QList<ClassifiedWebsiteWidget *> blocks = page.blocks();
    QCOMPARE(blocks.first()->category().text, u"个人"_s);
    QCOMPARE(blocks.at(1)->category().text, u"新闻"_s);
    // Each block starts no higher than the bottom of the one above, so blocks are stacked without
    // overlap.
    for (int i = 1; i < blocks.size(); ++i)
        QVERIFY(blocks.at(i)->y() >= blocks.at(i - 1)->geometry().bottom());
    // Every website of the personal block is fully inside its grid.
    WebsiteGrid *grid = blocks.first()->grid();
    QVERIFY(grid->isVisible());
    // The last cell of the personal grid fits inside the grid's rectangle, so no entry is clipped.
    QVERIFY(grid->rect().contains(grid->cellRect(grid->count() - 1)));
}

void TestWebsites::columnsLineUpAcrossBlocks()
{
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    page.personalBlock()->addEntry(WebsiteEntry{u"甲"_s, u"http://a/"_s, 0xFF000000});
    QVERIFY(page.loadRemoteWebsites("<s><website><c text=\"新闻资讯\"><w text=\"乙\" url=\"http://b/\"/></c>"
                                    "<c text=\"游戏\"><w text=\"丙\" url=\"http://c/\"/></c></website></s>"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QList<ClassifiedWebsiteWidget *> blocks = page.blocks();
    QCOMPARE(blocks.size(), 3);
    // The left edge of a cell, mapped into page coordinates so that blocks at different heights
    // can be compared.
    const auto cellLeft = [&page](ClassifiedWebsiteWidget *block, int index) {
        return block->grid()->mapTo(&page, block->grid()->cellRect(index).topLeft()).x();
    };
    // Column 0 and column 7 of every block must line up with the personal block's, even though the
    // blocks hold 1 entry each and titles of different lengths.
    const int left = cellLeft(blocks.first(), 0);
    for (ClassifiedWebsiteWidget *block : blocks) {
        QCOMPARE(cellLeft(block, 0), left);
        QCOMPARE(cellLeft(block, 7), cellLeft(blocks.first(), 7));
        // The title keeps clear of the window's edge, whatever its length.
        auto *title = block->findChild<QLabel *>(u"title"_s);
        const int textWidth = title->fontMetrics().horizontalAdvance(title->text());
        // For a centred title, half of the spare width is the gap on each side, and it must be at
        // least 8 pixels.
        QVERIFY2((title->width() - textWidth) / 2 >= 8, qPrintable(title->text()));
    }
}

void TestWebsites::longNamesShortenedWithToolTip_data()
{
    // `shortened` says whether the shown text must end in "…".
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("short chinese") << u"新浪新闻"_s << false;
    // The editor takes ten characters; wider ones end in "…" on the one line.
    QTest::newRow("nine chinese") << u"中国国家地理杂志官"_s << true;
    QTest::newRow("ten chinese with emoji") << u"测试😀网站名字很长很"_s << true;
    QTest::newRow("longer than the editor allows") << u"测试😀网站名字很长很长很长很长很长很长"_s << true;
    QTest::newRow("long latin with ampersand") << u"Tom & Jerry Cartoon Archive and Friends"_s << true;
    // Markup in a name is kept as literal characters and is short enough not to be cut.
    QTest::newRow("markup in the name") << u"<i>新"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestWebsites::longNamesShortenedWithToolTip()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    // The address holds '<' and '>', so the tool tip must carry them through as text.
    page.personalBlock()->addEntry(WebsiteEntry{name, u"http://a/?x=<1>"_s, 0xFF000000});
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The new entry comes after the placeholder, so it is the last cell.
    const int last = int(page.personalBlock()->category().entries.size()) - 1;
    WebsiteGrid *grid = page.personalBlock()->grid();
    const QString shown = grid->shownText(last);
    QVERIFY(!shown.contains(u'\n'));
    // The text ends in the ellipsis exactly when it had to be cut, and an uncut name is shown
    // unchanged.
    QCOMPARE(shown.endsWith(u'…'), shortened);
    if (!shortened)
        QCOMPARE(shown, name);
    // The shown text, measured in the grid's font, never exceeds the cell's width.
    QVERIFY2(grid->fontMetrics().horizontalAdvance(shown) <= grid->cellRect(last).width(), qPrintable(shown));
    // Whole name and address in the tool tip, as plain text, where the pointer rests.
    const QPoint cell = grid->cellRect(last).center();
    // A tool-tip event at the cell's centre, as the platform sends it when the pointer rests
    // there.
    QHelpEvent help(QEvent::ToolTip, cell, grid->mapToGlobal(cell));
    QApplication::sendEvent(grid, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QTextDocument tip;
    // The tip is read back as HTML. Its plain text must be the name and address on two lines, with
    // '<', '>' and '&' intact.
    tip.setHtml(QToolTip::text());
    QCOMPARE(tip.toPlainText(), name + u'\n' + u"http://a/?x=<1>"_s);
    QToolTip::hideText();
    // The entry itself keeps the whole name.
    QCOMPARE(page.personalBlock()->category().entries.last().text, name);
}

void TestWebsites::remoteTextsShownAsPlainText()
{
    WebsiteWidget page;
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    // The attribute decodes to literal markup for an image and bold text, and the entry's name to
    // "AT&T".
    QVERIFY(page.loadRemoteWebsites("<s><website><c text=\"&lt;img src='file:///etc/x.png'&gt;&lt;b&gt;粗&lt;/b&gt;\">"
                                    "<w text=\"AT&amp;T\" url=\"http://att/\"/></c></website></s>"));
    ClassifiedWebsiteWidget *block = page.blocks().at(1);
    auto *title = block->findChild<QLabel *>(u"title"_s);
    // The title label is plain text, so the decoded tags are shown as characters and nothing is
    // loaded or formatted.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->text(), u"<img src='file:///etc/x.png'><b>粗</b>"_s);
    // "&" shows as itself (drawn as plain text, never as a shortcut mark).
    QCOMPARE(block->grid()->shownText(0), u"AT&T"_s);
    QCOMPARE(block->category().entries.first().text, u"AT&T"_s);
}

// ---- context menu ----

void TestWebsites::contextMenuMatrix_data()
{
    QTest::addColumn<bool>("personal");
    QTest::addColumn<bool>("onWebsite");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QList<bool>>("enabled"); // 添加 删除 修改 复制链接地址 加入IE收藏夹

    // On a personal entry all five actions are enabled. On an empty personal cell only adding is
    // enabled.
    QTest::newRow("personal website") << true << true << true << QList<bool>{true, true, true, true, true};
    QTest::newRow("personal empty part") << true << false << true << QList<bool>{true, false, false, false, false};
    // On a remote entry only copying the address and adding a favourite are enabled. A right click
    // on an empty remote cell opens no menu.
    QTest::newRow("remote website") << false << true << true << QList<bool>{false, false, false, true, true};
    QTest::newRow("remote empty part") << false << false << false << QList<bool>();
}

void TestWebsites::contextMenuMatrix()
{
    QFETCH(bool, personal);
    QFETCH(bool, onWebsite);
    QFETCH(bool, shown);
    QFETCH(QList<bool>, enabled);

    TempDataDir dir;
    const QString path = dir.write(u"luw.dat"_s,
                                   luw("<ws text=\"甲\" url=\"http://a/\"/><ws text=\"乙\" url=\"http://b/\"/>"));
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.loadRemoteWebsites(fixture());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    ClassifiedWebsiteWidget *block = personal ? page.personalBlock() : page.blocks().at(1);
    // The real route: a context-menu event on the widget under the mouse, passed up to the block.
    WebsiteGrid *grid = block->grid();
    // The number of entries is not a multiple of 8, so the grid's last cell is certain to be
    // empty.
    QVERIFY(block->category().entries.size() % 8 != 0); // the last cell is empty
    // Cell 1 is the second entry. Otherwise it is the last cell, rowCount × 8 − 1, which is cell 7
    // for the two personal entries. The +5,+5 keeps the point inside the cell.
    const QPoint local = grid->cellRect(onWebsite ? 1 : grid->rowCount() * 8 - 1).topLeft() + QPoint(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, grid->mapToGlobal(local));
    QApplication::sendEvent(grid, &event);

    QMenu *menu = page.contextMenu();
    QCOMPARE(menu && menu->isVisible(), shown);
    if (!shown)
        return;
    const QStringList names{u"添加"_s, u"删除"_s, u"修改"_s, u"复制链接地址"_s, u"加入IE收藏夹"_s};
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), names.size());
    // Only where browsers read the Favorites folder is a shortcut there offered.
    const bool favorites = KnownFolders::browsersReadFavorites();
    QCOMPARE(actions.last()->isVisible(), favorites);
    // When the favourite action is hidden, the last name is skipped and only the first four are
    // checked.
    for (int i = 0; i < names.size() - (favorites ? 0 : 1); ++i) {
        QCOMPARE(actions.at(i)->text(), names.at(i));
        QVERIFY2(actions.at(i)->isEnabled() == enabled.at(i), qPrintable(names.at(i)));
    }
    if (onWebsite)
        QCOMPARE(page.currentEntry(), block->category().entries.at(1));
    // Hidden so the menu does not stay open into the next row.
    menu->hide();
}

void TestWebsites::copyUrlPutsThatAddress()
{
    TempDataDir dir;
    const QString path = dir.write(u"luw.dat"_s,
                                   luw("<ws text=\"a\" url=\"http://a/\"/><ws text=\"b\" url=\"http://b/?q=1\"/>"));
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ClassifiedWebsiteWidget *block = page.personalBlock();
    const QPoint pos = siteAt(block, 1);
    // Emitting the block's signal opens the page's menu at that point without a real mouse event.
    emit block->customContextMenuRequested(pos);
    QVERIFY(page.contextMenu()->isVisible());
    // The action is found by its object name and triggered as if chosen from the menu.
    page.contextMenu()->findChild<QAction *>(u"actionCopyUrl"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"http://b/?q=1"_s);
    page.contextMenu()->hide();
}

void TestWebsites::addWebsiteThroughEditorSaves()
{
    TempDataDir dir;
    QVector<WebsiteEntry> eight;
    for (int i = 0; i < 8; ++i)
        eight.append({u"网站%1"_s.arg(i), u"http://s%1/"_s.arg(i), 0xFF000000});
    const QString path = dir.filePath(u"luw.dat"_s);
    // Exactly eight entries fill one row, so the added one must start a second.
    QVERIFY(WebsiteStore::savePersonal(path, eight));
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.show();
    // The fixed height of one row, for comparison after the add.
    const int oneRow = page.personalBlock()->grid()->maximumHeight();

    // Cancelled: nothing changes.
    answerEditor([](WebsiteEditorDialog *d) { d->findChild<QToolButton *>(u"close_"_s)->click(); });
    page.onAddWebsite();
    QCOMPARE(page.personalBlock()->category().entries.size(), 8);

    answerEditor([](WebsiteEditorDialog *d) {
        typeText(d->findChild<QLineEdit *>(u"name_"_s), u"知乎"_s);
        typeText(d->findChild<QLineEdit *>(u"url_"_s), u"https://www.zhihu.com/"_s);
        d->findChild<QPushButton *>(u"confirm_"_s)->click();
    });
    // Confirming adds the typed entry at the end and saves at once. The file read back holds it,
    // painted black.
    page.onAddWebsite();
    QCOMPARE(page.personalBlock()->category().entries.size(), 9);
    QCOMPARE(page.personalBlock()->grid()->rowCount(), 2);
    QCOMPARE(page.personalBlock()->grid()->maximumHeight(), 2 * oneRow);
    QCOMPARE(page.personalBlock()->grid()->shownText(8), u"知乎"_s);
    const WebsiteCategory saved = WebsiteStore::loadPersonal(path);
    QCOMPARE(saved.entries.size(), 9);
    QCOMPARE(saved.entries.last(), (WebsiteEntry{u"知乎"_s, u"https://www.zhihu.com/"_s, 0xFF000000}));
}

void TestWebsites::modifyDefaultEntryMakesItBlack()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"luw.dat"_s);
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.show();
    ClassifiedWebsiteWidget *block = page.personalBlock();
    // The placeholder starts out red.
    QCOMPARE(block->category().entries.first().color, 0xFFFF0000u);
    // Opening the menu on cell 0 records which entry the actions act on. It is hidden at once, and
    // its actions stay usable.
    emit block->customContextMenuRequested(siteAt(block, 0));
    page.contextMenu()->hide();

    answerEditor([](WebsiteEditorDialog *d) {
        // The editor opens filled with the placeholder's name and address, and confirm is enabled.
        QCOMPARE(d->name(), u"右键添加"_s);
        QCOMPARE(d->url(), Endpoints::makerSite());
        QVERIFY(d->findChild<QPushButton *>(u"confirm_"_s)->isEnabled());
        d->setName(u"我的主页"_s);
        d->findChild<QPushButton *>(u"confirm_"_s)->click();
    });
    // Changing the placeholder also changes its colour to black, both in memory and on screen, and
    // the change is saved.
    page.contextMenu()->findChild<QAction *>(u"actionModify"_s)->trigger();
    QCOMPARE(block->category().entries.first().text, u"我的主页"_s);
    QCOMPARE(block->category().entries.first().color, 0xFF000000u);
    QVERIFY(drawnIn(block->grid(), 0, Qt::black));
    QVERIFY(!drawnIn(block->grid(), 0, Qt::red));
    QCOMPARE(WebsiteStore::loadPersonal(path).entries.first().text, u"我的主页"_s);
}

void TestWebsites::deleteSurvivesRestartAndClicksOpenRightSite()
{
    TempDataDir dir;
    const QString path = dir.write(
        u"luw.dat"_s,
        luw("<ws text=\"a\" url=\"http://a.example/\"/><ws text=\"b\" url=\"http://b.example/\"/>"
            "<ws text=\"c\" url=\"http://c.example/\"/>"));
    {
        WebsiteWidget page;
        page.resize(900, 470);
        page.loadLocalWebsites(path);
        page.show();
        ClassifiedWebsiteWidget *block = page.personalBlock();
        emit block->customContextMenuRequested(siteAt(block, 0));
        page.contextMenu()->hide();
        // The auto answer picks the delete button, so the confirmation returns at once. It is
        // turned off straight after so later tests see the real box.
        MyMessageBox::setAutoAnswer(true, u"删除"_s);
        page.contextMenu()->findChild<QAction *>(u"actionDelete"_s)->trigger();
        MyMessageBox::setAutoAnswer(false);
        QCOMPARE(texts(block->category().entries), (QStringList{u"b"_s, u"c"_s}));

        // After "a" is gone, cell 1 holds "c", and a click must open c's address, not the one at
        // its old place.
        m_recorder.opened.clear();
        clickSite(block, 1);
        QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(u"http://c.example/"_s)});
    }
    // The first page is gone. A new page reading the same file shows the deletion was saved.
    WebsiteWidget restarted;
    restarted.loadLocalWebsites(path);
    QCOMPARE(texts(restarted.personalBlock()->category().entries), (QStringList{u"b"_s, u"c"_s}));
}

void TestWebsites::deleteAsksFirst_data()
{
    // `answer` is the button the confirmation box is answered with, and `left` the names that must
    // remain.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("取消") << u"取消"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("删除") << u"删除"_s << QStringList{u"b"_s};
}

void TestWebsites::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    TempDataDir dir;
    const QString path = dir.write(
        u"luw.dat"_s, luw("<ws text=\"a\" url=\"http://a.example/\"/><ws text=\"b\" url=\"http://b.example/\"/>"));
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.show();
    ClassifiedWebsiteWidget *block = page.personalBlock();
    emit block->customContextMenuRequested(siteAt(block, 0));
    page.contextMenu()->hide();
    MyMessageBox::setAutoAnswer(true, answer);
    // Cleared so that only this deletion's box is recorded.
    MyMessageBox::shownMessages().clear();
    // Resets the auto answer when the test leaves, even through a failed check.
    const auto answered = qScopeGuard([] { MyMessageBox::setAutoAnswer(false); });
    page.contextMenu()->findChild<QAction *>(u"actionDelete"_s)->trigger();
    // Exactly one box is shown, recorded as its title and text joined by '|', naming the entry
    // "a".
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除网址|确定删除网址“a”吗？"_s});
    QCOMPARE(texts(block->category().entries), left);
    // The file holds the same list as memory, so a cancel writes nothing that changes it and a
    // delete is saved.
    QCOMPARE(texts(WebsiteStore::loadPersonal(path).entries), left);
}

// The untouched placeholder is asked about in the interface language, as the block shows it.
void TestWebsites::deleteAsksByTheShownName()
{
    TempDataDir dir;
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
    page.show();
    // While this translator is in use, translated text comes out wrapped in «», which shows what
    // went through translation.
    MarkingTranslator translator("WebsiteCategory");
    MarkingTranslator::switchTo(&translator, true);
    // The translator is switched off again when the test leaves, even after a failed check.
    const auto uninstall = qScopeGuard([&translator] { MarkingTranslator::switchTo(&translator, false); });
    ClassifiedWebsiteWidget *block = page.personalBlock();
    QCOMPARE(texts(block->category().entries), QStringList{u"右键添加"_s});
    emit block->customContextMenuRequested(siteAt(block, 0));
    page.contextMenu()->hide();
    MyMessageBox::setAutoAnswer(true, u"取消"_s);
    MyMessageBox::shownMessages().clear();
    const auto answered = qScopeGuard([] { MyMessageBox::setAutoAnswer(false); });
    page.contextMenu()->findChild<QAction *>(u"actionDelete"_s)->trigger();
    // The name in the question is the translated, marked form of the placeholder, as the grid
    // would show it.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"删除网址|确定删除网址“«右键添加»”吗？"_s});
}

void TestWebsites::defaultListNotWrittenUntilChanged()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"sub/luw.dat"_s);
    // A folder of its own, so any stray file would show in its listing.
    QDir().mkpath(dir.filePath(u"sub"_s));
    WebsiteWidget page;
    page.loadLocalWebsites(path);
    page.loadRemoteWebsites(fixture());
    QVERIFY(!QFile::exists(path));
    // Loading both lists leaves the folder empty, with no luw.dat and no other file beside it.
    QCOMPARE(QDir(dir.filePath(u"sub"_s)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestWebsites::brokenFileKeptAside()
{
    TempDataDir dir;
    const QByteArray broken("<root><website><ws text=\"lost\" url=\"http://x/\"");
    const QString path = dir.write(u"luw.dat"_s, broken);
    WebsiteWidget page;
    page.loadLocalWebsites(path);
    QCOMPARE(texts(page.personalBlock()->category().entries), QStringList{u"右键添加"_s});
    QCOMPARE(dir.read(u"luw.dat"_s), broken); // loading leaves it alone

    answerEditor([](WebsiteEditorDialog *d) {
        d->setName(u"新"_s);
        d->setUrl(u"http://new/"_s);
        // onConfirm is called directly, after the setters have filled both fields.
        d->onConfirm();
    });
    page.onAddWebsite();
    // Before the save, the broken bytes are moved aside unchanged to luw.dat.broken.
    QCOMPARE(dir.read(u"luw.dat.broken"_s), broken);
    // The new file holds the placeholder and the added entry. The lost entry in the broken file is
    // not merged in.
    QCOMPARE(texts(WebsiteStore::loadPersonal(path).entries), (QStringList{u"右键添加"_s, u"新"_s}));
}

void TestWebsites::unwritableFileKeepsChangeInMemory()
{
    TempDataDir dir;
    const QByteArray broken("not xml");
    const QString path = dir.write(u"luw.dat"_s, broken);
    // The aside copy cannot be made (folders are in the way of all five names), so the save must
    // not go ahead.
    for (const char *suffix : {"", ".1", ".2", ".3", ".4"})
        dir.write(u"luw.dat.broken%1/keep"_s.arg(QLatin1StringView(suffix)), "x");
    WebsiteWidget page;
    page.loadLocalWebsites(path);
    answerEditor([](WebsiteEditorDialog *d) {
        d->setName(u"新"_s);
        d->setUrl(u"http://new/"_s);
        d->onConfirm();
    });
    page.onAddWebsite();
    // The add still shows in memory, with the placeholder plus the new entry.
    QCOMPARE(page.personalBlock()->category().entries.size(), 2);
    // The broken file is left as it was, because its copy could not be kept first.
    QCOMPARE(dir.read(u"luw.dat"_s), broken);
    // Saving explicitly fails too, for as long as the copy cannot be made.
    QVERIFY(!page.saveLocalWebsites(path));

    // A folder that does not exist: no file appears, the entries stay.
    QVERIFY(!page.saveLocalWebsites(dir.filePath(u"missing/luw.dat"_s)));
    QCOMPARE(page.personalBlock()->category().entries.size(), 2);
}

// ---- editor ----

void TestWebsites::editorConfirm_data()
{
    // `enabled` is whether the confirm button can be pressed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("enabled");
    // Confirm is enabled only when both fields hold something other than blanks. An address
    // without a scheme is enough.
    QTest::newRow("both empty") << QString() << QString() << false;
    QTest::newRow("only name") << u"新浪"_s << QString() << false;
    QTest::newRow("only url") << QString() << u"http://x/"_s << false;
    QTest::newRow("both") << u"新浪"_s << u"sina.com.cn"_s << true;
    QTest::newRow("name of blanks") << u"   "_s << u"sina.com.cn"_s << false;
    QTest::newRow("url of blanks") << u"新浪"_s << u" "_s << false;
}

void TestWebsites::editorConfirm()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(bool, enabled);

    WebsiteEditorDialog dialog;
    auto *confirm = dialog.findChild<QPushButton *>(u"confirm_"_s);
    // A fresh editor starts with confirm disabled and labelled as shown.
    QVERIFY(!confirm->isEnabled());
    QCOMPARE(confirm->text(), u"确定"_s);
    // A disabled button must not look like the enabled one.
    QVERIFY(confirm->palette().color(QPalette::Disabled, QPalette::ButtonText)
            != confirm->palette().color(QPalette::Active, QPalette::ButtonText));
    // Through the setters...
    dialog.setName(name);
    // Set through the setters only, the button state follows the same rule as typing.
    dialog.setUrl(url);
    QCOMPARE(confirm->isEnabled(), enabled);

    // ...and through typing.
    WebsiteEditorDialog typed;
    typed.show();
    typeText(typed.findChild<QLineEdit *>(u"name_"_s), name);
    typeText(typed.findChild<QLineEdit *>(u"url_"_s), url);
    auto *typedConfirm = typed.findChild<QPushButton *>(u"confirm_"_s);
    QCOMPARE(typedConfirm->isEnabled(), enabled);
    // When the button is enabled, editing the address keeps it enabled, and emptying the address
    // disables it again. The state follows every edit, not just the first.
    if (enabled) {
        QTest::keyClick(typed.findChild<QLineEdit *>(u"url_"_s), Qt::Key_Backspace);
        QTest::keyClicks(typed.findChild<QLineEdit *>(u"url_"_s), u"/"_s);
        typed.findChild<QLineEdit *>(u"url_"_s)->selectAll();
        QTest::keyClick(typed.findChild<QLineEdit *>(u"url_"_s), Qt::Key_Delete);
        QVERIFY(!typedConfirm->isEnabled());
    }
}

void TestWebsites::editorNameTakesTenCharacters()
{
    WebsiteEditorDialog dialog;
    dialog.show();
    auto *name = dialog.findChild<QLineEdit *>(u"name_"_s);
    // Twelve characters are typed and only the first ten are kept.
    typeText(name, u"一二三四五六七八九十十一"_s);
    QCOMPARE(name->text(), u"一二三四五六七八九十"_s);
    // An emoji that does not fit as a whole is refused, never kept as half a character.
    name->clear();
    // Nine characters leave room for one UTF-16 unit. The emoji needs two, so it is refused whole
    // instead of leaving its first half (0xD83D) at the end.
    typeText(name, u"一二三四五六七八九"_s);
    QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, u"😀"_s);
    QApplication::sendEvent(name, &emoji);
    QVERIFY2(!name->text().endsWith(QChar(0xD83D)), qPrintable(name->text()));
    name->clear();
    // insert() must obey the same limit as typing.
    name->insert(u"一二三四五六七八九😀"_s);
    QVERIFY2(!name->text().endsWith(QChar(0xD83D)), qPrintable(name->text()));
    // A fixed 640×150 frameless window whose address placeholder uses the maker's site.
    QCOMPARE(dialog.size(), QSize(640, 150));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(name->placeholderText(), u"如：Quorvik软件"_s);
    QCOMPARE(dialog.findChild<QLineEdit *>(u"url_"_s)->placeholderText(), u"如："_s + Endpoints::makerSite());
    QCOMPARE(dialog.findChild<QToolButton *>(u"close_"_s)->toolTip(), u"关闭"_s);
}

// ---- opening ----

void TestWebsites::urlToOpen_data()
{
    // `typedByUser` is true for personal entries. An empty `opened` means the address must give an
    // invalid QUrl and not be opened.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("typedByUser");
    QTest::addColumn<QString>("opened"); // empty: not opened

    QTest::newRow("remote http") << u"http://news.sina.com.cn/"_s << false << u"http://news.sina.com.cn/"_s;
    QTest::newRow("remote https") << u"https://www.jd.com/"_s << false << u"https://www.jd.com/"_s;
    QTest::newRow("remote ftp") << u"ftp://ftp.example.com/pub"_s << false << u"ftp://ftp.example.com/pub"_s;
    QTest::newRow("remote upper-case scheme") << u"HTTP://www.qq.com/"_s << false << u"http://www.qq.com/"_s;
    QTest::newRow("remote no scheme") << u"www.sina.com.cn"_s << false << u"http://www.sina.com.cn"_s;
    // Remote file URLs, local paths, shares, script and mail addresses and other schemes are all
    // refused.
    QTest::newRow("remote file url") << u"file:///etc/passwd"_s << false << QString();
    QTest::newRow("remote local path") << u"/usr/bin/xterm"_s << false << QString();
    QTest::newRow("remote windows path") << u"C:\\Windows\\system32\\calc.exe"_s << false << QString();
    QTest::newRow("remote unc path") << u"\\\\server\\share\\x.exe"_s << false << QString();
    QTest::newRow("remote javascript") << u"javascript:alert(1)"_s << false << QString();
    QTest::newRow("remote mailto") << u"mailto:a@b.cn"_s << false << QString();
    QTest::newRow("remote other scheme") << u"ms-settings:privacy"_s << false << QString();
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("personal without scheme") << u"www.example.com"_s << true << u"http://www.example.com"_s;
    QTest::newRow("personal host and port")
        << u"www.example.com:8080/a"_s << true << u"http://www.example.com:8080/a"_s;
    QTest::newRow("personal padded") << u"  www.qq.com  "_s << true << u"http://www.qq.com"_s;
    // A bare local path is refused even in the personal list. A file or mailto URL written with
    // its scheme opens as written.
    QTest::newRow("personal local path") << u"/etc/passwd"_s << true << QString();
    QTest::newRow("personal with scheme") << u"https://mail.qq.com/"_s << true << u"https://mail.qq.com/"_s;
    QTest::newRow("personal mailto as typed") << u"mailto:a@b.cn"_s << true << u"mailto:a@b.cn"_s;
    QTest::newRow("personal file as typed") << u"file:///tmp/list.txt"_s << true << u"file:///tmp/list.txt"_s;
}

void TestWebsites::urlToOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, typedByUser);
    QFETCH(QString, opened);
    const QUrl url = websiteUrlToOpen(address, typedByUser);
    // An invalid QUrl is how websiteUrlToOpen says "do not open".
    if (opened.isEmpty())
        QVERIFY2(!url.isValid(), qPrintable(url.toString()));
    else
        QCOMPARE(url, QUrl(opened));
}

void TestWebsites::doubleClickOpensOnce()
{
    TempDataDir dir;
    const QString path = dir.write(
        u"luw.dat"_s, luw("<ws text=\"a\" url=\"http://a.example/\"/><ws text=\"b\" url=\"http://b.example/\"/>"));
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(path);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ClassifiedWebsiteWidget *block = page.personalBlock();
    m_recorder.opened.clear();
    // A double click reaches the grid as two clicks in quick succession.
    clickSite(block, 0);
    clickSite(block, 0);
    // The second click comes within the double-click interval, so it opens nothing more.
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(u"http://a.example/"_s)});
    // Another website right away, and the same one a moment later, open as usual.
    clickSite(block, 1);
    QElapsedTimer since;
    since.start();
    // Waits until the double-click interval has passed, so the same entry counts as a new click.
    QTRY_VERIFY(since.elapsed() > QApplication::doubleClickInterval());
    clickSite(block, 1);
    QCOMPARE(m_recorder.opened,
             (QList<QUrl>{QUrl(u"http://a.example/"_s), QUrl(u"http://b.example/"_s), QUrl(u"http://b.example/"_s)}));
}

void TestWebsites::clickOpensOnlySafeAddresses()
{
    TempDataDir dir;
    const QString path = dir.write(u"luw.dat"_s, luw("<ws text=\"例子\" url=\"www.example.com\"/>"));
    WebsiteWidget page;
    page.loadLocalWebsites(path);
    page.loadRemoteWebsites("<s><website><c text=\"坏\"><w text=\"本地\" url=\"file:///etc/passwd\"/>"
                            "<w text=\"好\" url=\"https://www.baidu.com/\"/></c></website></s>");
    ClassifiedWebsiteWidget *remote = page.blocks().at(1);

    m_recorder.opened.clear();
    m_network->clearRequests();
    // The remote file URL is refused and opens nothing.
    clickSite(remote, 0);
    QCOMPARE(m_recorder.opened, QList<QUrl>());
    clickSite(remote, 1);
    clickSite(page.personalBlock(), 0);
    QCOMPARE(m_recorder.opened, (QList<QUrl>{QUrl(u"https://www.baidu.com/"_s), QUrl(u"http://www.example.com"_s)}));

    // Every click is reported, with the site's name; an empty address is not even reported.
    QTRY_COMPARE(m_network->requestCount(Endpoints::makerSite() + u"stat.aspx?action=wb_"_s), 3);
    // An empty address sends no report, and the count stays at 3.
    page.onOpenUrl(WebsiteEntry{u"空"_s, QString(), 0});
    QCOMPARE(m_network->requestCount(Endpoints::makerSite() + u"stat.aspx?action=wb_"_s), 3);
}

// ---- favourites ----

void TestWebsites::shortcutBytes_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("bytes");
    // The header line ends in CRLF and the URL line has no line break after it.
    QTest::newRow("plain") << u"http://www.sina.com.cn/"_s
                           << QByteArray("[InternetShortcut]\r\nURL=http://www.sina.com.cn/");
    // CR and LF are removed from the address, so it cannot add a line of its own. The rest of the
    // text is joined onto the URL line.
    QTest::newRow("line break injection") << u"http://a/\r\nIconFile=C:\\evil.ico\n"_s
                                          << QByteArray("[InternetShortcut]\r\nURL=http://a/IconFile=C:\\evil.ico");
    QTest::newRow("lone cr") << u"http://a/\rb"_s << QByteArray("[InternetShortcut]\r\nURL=http://a/b");
}

void TestWebsites::shortcutBytes()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, bytes);
    QCOMPARE(InternetShortcut::contents(url), bytes);
}

void TestWebsites::shortcutFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("chinese") << u"新浪新闻"_s << u"新浪新闻"_s;
    // Separators and climbing dots are replaced, so "../x" becomes "_x" and no path part is left.
    QTest::newRow("backslash climb") << u"..\\..\\x"_s << u"_.._x"_s;
    QTest::newRow("slash climb") << u"../x"_s << u"_x"_s;
    QTest::newRow("dot dot") << u".."_s << u"_"_s;
    QTest::newRow("absolute") << u"/etc/passwd"_s << u"_etc_passwd"_s;
    QTest::newRow("drive") << u"C:x"_s << u"C_x"_s;
    QTest::newRow("forbidden characters") << u"a*b?c\"d<e>f|g"_s << u"a_b_c_d_e_f_g"_s;
    QTest::newRow("control character") << u"a\nb\tc"_s << u"a_b_c"_s;
    // Trailing dots and spaces are dropped, and reserved device names, with or without an
    // extension, get a leading '_'.
    QTest::newRow("trailing dots and spaces") << u"name. . "_s << u"name"_s;
    QTest::newRow("device name") << u"CON"_s << u"_CON"_s;
    QTest::newRow("device name with dot") << u"com1.txt"_s << u"_com1.txt"_s;
    // Names are cut to 80 characters.
    QTest::newRow("long name cut") << QString(100, u'字') << QString(80, u'字');
    // 79 characters plus an emoji would need 81 UTF-16 units, so the emoji is dropped whole,
    // together with what follows it.
    QTest::newRow("emoji at the cut") << QString(79, u'字') + u"😀尾"_s << QString(79, u'字');
}

void TestWebsites::shortcutFileName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(InternetShortcut::fileNameFor(text), name);

    TempDataDir dir;
    const QString folder = dir.filePath(u"Favorites"_s);
    QDir().mkpath(folder);
    // The file name comes from the entry's name, with ".url" added.
    const QString written = InternetShortcut::write(folder, {text, u"http://x/"_s, 0});
    QCOMPARE(written, folder + u'/' + name + u".url"_s);
    // Exactly one file is written, inside the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{name + u".url"_s});
    // Nothing is created beside the folder, whatever path parts the name held.
    QCOMPARE(QDir(dir.filePath(QString())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"Favorites"_s});
}

void TestWebsites::addFavoriteWritesIntoFavorites()
{
    WebsiteWidget page;
    page.resize(900, 470);
    page.loadLocalWebsites(TempDataDir().filePath(u"luw.dat"_s));
    page.loadRemoteWebsites(fixture());
    page.show();
    ClassifiedWebsiteWidget *news = page.blocks().at(1);
    // The third entry of the first remote block of the sample list.
    emit news->customContextMenuRequested(siteAt(news, 2));
    page.contextMenu()->hide();
    // Hidden (and so disabled) where no browser reads the folder; the slot still writes there.
    QAction *addFavorite = page.contextMenu()->findChild<QAction *>(u"actionAddFavorite"_s);
    if (addFavorite->isVisible())
        addFavorite->trigger();
    else
        page.onAddFavorite();

    const QString folder = KnownFolders::favorites();
    // In this test setup the favourites folder lies under the home directory.
    QVERIFY(folder.startsWith(QDir::homePath()));
    QFile file(folder + u"/腾讯新闻.url"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[InternetShortcut]\r\nURL=https://news.qq.com/"));
    file.close();

    // Again, over the old file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("stale and longer than the new contents ....................................");
    file.close();
    page.onAddFavorite();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[InternetShortcut]\r\nURL=https://news.qq.com/"));
}

void TestWebsites::handOnFollowsTheClickAllowList_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("personal");
    // An empty `handedOn` means the click opens nothing, copying leaves the clipboard alone and no
    // shortcut is written.
    QTest::addColumn<QString>("handedOn"); // what a click opens, 复制链接地址 copies and 加入IE收藏夹 keeps
    QTest::newRow("remote https") << u"https://news.qq.com/"_s << false << u"https://news.qq.com/"_s;
    QTest::newRow("remote without scheme") << u"www.sina.com.cn"_s << false << u"http://www.sina.com.cn"_s;
    QTest::newRow("remote ftp") << u"ftp://ftp.example.cn/pub/"_s << false << u"ftp://ftp.example.cn/pub/"_s;
    QTest::newRow("remote file") << u"file:///etc/passwd"_s << false << QString();
    QTest::newRow("remote javascript") << u"javascript:alert(1)"_s << false << QString();
    QTest::newRow("remote local path") << u"/usr/bin/xterm"_s << false << QString();
    QTest::newRow("remote share") << u"\\\\server\\share\\setup.exe"_s << false << QString();
    QTest::newRow("remote mailto") << u"mailto:a@example.cn"_s << false << QString();
    // The user's own list opens what the user typed (a file that exists: a missing one is reported).
    QTest::newRow("personal file") << u"@notes"_s << true << u"@notes"_s;
}

void TestWebsites::handOnFollowsTheClickAllowList()
{
    QFETCH(QString, url);
    QFETCH(bool, personal);
    QFETCH(QString, handedOn);
    TempDataDir dir;
    // The marker is replaced by the file URL of a file created now, used as both the address and
    // the expected result.
    if (url == u"@notes"_s) {
        QFile notes(dir.filePath(u"notes.txt"_s));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        url = handedOn = QUrl::fromLocalFile(notes.fileName()).toString();
    }
    const WebsiteEntry entry{u"条目"_s, url, 0xFF000000};
    WebsiteWidget page;
    page.resize(900, 470);
    // The same entry is saved as a personal list. The page reads it only for personal rows, and
    // otherwise a file that does not exist.
    QVERIFY(WebsiteStore::savePersonal(dir.filePath(u"luw.dat"_s), {entry}));
    page.loadLocalWebsites(personal ? dir.filePath(u"luw.dat"_s) : dir.filePath(u"none.dat"_s));
    // The address is HTML-escaped, so quotes and '&' survive inside the attribute.
    page.loadRemoteWebsites("<s><website><c text=\"远程\"><w text=\"条目\" url=\"" + url.toHtmlEscaped().toUtf8()
                            + "\"/></c></website></s>");
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ClassifiedWebsiteWidget *block = personal ? page.personalBlock() : page.blocks().at(1);

    m_recorder.opened.clear();
    clickSite(block, 0);
    // A click opens the expected URL, or nothing.
    QCOMPARE(m_recorder.opened, handedOn.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(handedOn)});

    emit block->customContextMenuRequested(siteAt(block, 0));
    QMenu *menu = page.contextMenu();
    QVERIFY(menu->isVisible());
    auto *copy = menu->findChild<QAction *>(u"actionCopyUrl"_s);
    auto *favorite = menu->findChild<QAction *>(u"actionAddFavorite"_s);
    // Copying is enabled exactly when the address would be handed on.
    QCOMPARE(copy->isEnabled(), !handedOn.isEmpty());
    // Hidden (and so disabled) where no browser reads the Favorites folder.
    QCOMPARE(favorite->isEnabled(), favorite->isVisible() && !handedOn.isEmpty());
    menu->hide();
    // Even when called without the menu's check.
    QGuiApplication::clipboard()->setText(u"untouched"_s);
    // Called directly. The clipboard keeps "untouched" when the address is refused.
    page.onCopyUrl();
    QCOMPARE(QGuiApplication::clipboard()->text(), handedOn.isEmpty() ? u"untouched"_s : handedOn);
    const QString shortcut = KnownFolders::favorites() + u"/条目.url"_s;
    // Any earlier shortcut is removed so that exists() reflects this call alone.
    QFile::remove(shortcut);
    page.onAddFavorite();
    QFile file(shortcut);
    QCOMPARE(file.exists(), !handedOn.isEmpty());
    if (file.open(QIODevice::ReadOnly))
        QCOMPARE(file.readAll(), InternetShortcut::contents(QUrl(handedOn).toString(QUrl::FullyEncoded)));
}

void TestWebsites::personalNamesNeverReported_data()
{
    // `word` is the `action` value the report must carry.
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word");
    // Personal entries are always reported as "wb_personal", even when the name matches a remote
    // entry's. Remote entries are reported with their own name.
    QTest::newRow("personal") << true << u"我的网银"_s << u"wb_personal"_s;
    QTest::newRow("personal named like a remote one") << true << u"新浪"_s << u"wb_personal"_s;
    QTest::newRow("remote") << false << u"新浪"_s << u"wb_新浪"_s;
}

// What the user named a site of their own stays on the machine; remote names are the list's own.
void TestWebsites::personalNamesNeverReported()
{
    QFETCH(bool, personal);
    QFETCH(QString, name);
    QFETCH(QString, word);
    TempDataDir dir;
    QVERIFY(WebsiteStore::savePersonal(dir.filePath(u"luw.dat"_s), {{name, u"http://a.example/"_s, 0xFF000000}}));
    WebsiteWidget page;
    page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
    page.loadRemoteWebsites("<s><website><c text=\"新闻\"><w text=\"" + name.toUtf8()
                            + "\" url=\"http://b.example/\"/></c></website></s>");
    m_network->clearRequests();
    clickSite(personal ? page.personalBlock() : page.blocks().at(1), 0);
    // Exactly one report per click.
    QTRY_COMPARE(m_network->requests().size(), 1);
    const QUrl report = m_network->requests().first();
    // The report goes to stat.aspx on the maker's site.
    QCOMPARE(report.toString(QUrl::RemoveQuery), Endpoints::makerSite() + u"stat.aspx"_s);
    QCOMPARE(QUrlQuery(report).queryItemValue(u"action"_s, QUrl::FullyDecoded), word);
    // The personal name never appears anywhere in the decoded report.
    QVERIFY(!report.toString(QUrl::FullyDecoded).contains(u"我的网银"_s));
}

namespace {
// Titles of all blocks after the first (personal) one, in page order.
QStringList titlesBelowPersonal(const WebsiteWidget &page)
{
    QStringList titles;
    for (ClassifiedWebsiteWidget *block : page.blocks().mid(1))
        titles.append(block->category().text);
    return titles;
}
} // namespace

// A list saved by a build with a maker's site is not shown by one without: nobody here answers
// for it (an older build's plain-http default may have saved it).
void TestWebsites::savedListOnlyWithASite()
{
    TempDataDir dir;
    const QString saved = dir.write(u"websites.xml"_s,
                                    "<s><website><c text=\"存下的分类\">"
                                    "<w text=\"x\" url=\"https://x.example/\"/></c></website></s>");
    for (const bool site : {true, false}) {
        // Runs once with the test maker site and once with none set. A new page reads the same
        // saved file each time.
        Endpoints::setMakerSiteForTest(site ? testMakerSite() : QString());
        WebsiteWidget page;
        page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
        page.loadSavedWebsites(saved);
        QStringList builtin;
        for (const WebsiteCategory &category : WebsiteStore::builtinCategories())
            builtin.append(category.text);
        // With a site the saved list is shown. Without one the built-in categories are shown
        // instead.
        QCOMPARE(titlesBelowPersonal(page), site ? QStringList{u"存下的分类"_s} : builtin);
    }
    // Puts the test maker site back for the tests that follow.
    qpaUseTestMakerSite();
}

// About ten categories of well-known sites, 8 to 16 each, every address a web address.
void TestWebsites::builtinList()
{
    const QVector<WebsiteCategory> categories = WebsiteStore::builtinCategories();
    // Between 8 and 12 categories.
    QVERIFY(categories.size() >= 8 && categories.size() <= 12);
    QSet<QString> addresses;
    for (const WebsiteCategory &category : categories) {
        // Each category has 8 to 16 entries.
        QVERIFY2(category.entries.size() >= 8 && category.entries.size() <= 16, qPrintable(category.text));
        for (const WebsiteEntry &entry : category.entries) {
            // Parsed strictly. Each address must be https with a host and appear only once across
            // all categories.
            const QUrl url(entry.url, QUrl::StrictMode);
            QVERIFY2(url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty(), qPrintable(entry.url));
            QVERIFY2(!addresses.contains(entry.url), qPrintable(entry.url));
            addresses.insert(entry.url);
        }
    }
}

void TestWebsites::savedListShownUntilRemoteArrives()
{
    TempDataDir dir;
    // No file exists at this path yet.
    const QString saved = dir.filePath(u"websites.xml"_s);
    QStringList builtin;
    for (const WebsiteCategory &category : WebsiteStore::builtinCategories())
        builtin.append(category.text);
    QVector<WebsiteCategory> remoteCategories;
    QVERIFY(WebsiteStore::parseRemote(fixture(), &remoteCategories));
    QStringList remote;
    for (const WebsiteCategory &category : std::as_const(remoteCategories))
        remote.append(category.text);
    // The remote list must be non-empty and differ from the built-in one, or the replacement below
    // could not be seen.
    QVERIFY(!remote.isEmpty() && remote != builtin);
    {
        WebsiteWidget page;
        page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
        page.loadSavedWebsites(saved);
        QCOMPARE(titlesBelowPersonal(page), builtin);
        const int colours = ClassifiedWebsiteWidget::blockColorCounter();
        QVERIFY(page.loadRemoteWebsites(fixture()));
        // The built-in blocks are replaced, and the blocks alternate as if they had never been.
        QCOMPARE(titlesBelowPersonal(page), remote);
        // Replacing the blocks lowers the counter by the difference in block count. With 10
        // built-in and 7 remote categories it would end 3 lower than before the load.
        QCOMPARE(ClassifiedWebsiteWidget::blockColorCounter(), colours - int(builtin.size() - remote.size()));
    }
    // The accepted remote body is saved byte for byte.
    QCOMPARE(dir.read(u"websites.xml"_s), fixture());

    // The next start, before the network answers.
    WebsiteWidget page;
    page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
    page.loadSavedWebsites(saved);
    // On the next start the saved remote list is shown before any network reply.
    QCOMPARE(titlesBelowPersonal(page), remote);
}

void TestWebsites::badRemoteKeepsShownAndSavedList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << fixture().left(fixture().size() / 2);
    QTest::newRow("html") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    // A list with no categories is treated as bad here too, as is one over 2 MiB.
    QTest::newRow("no categories") << QByteArray("<sites><website/></sites>");
    QTest::newRow("oversized") << QByteArray("<sites><website>") + QByteArray(3 * 1024 * 1024, ' ')
            + QByteArray("</website></sites>");
}

void TestWebsites::badRemoteKeepsShownAndSavedList()
{
    QFETCH(QByteArray, body);
    TempDataDir dir;
    const QByteArray good = "<s><website><c text=\"保存的\"><w text=\"甲\" url=\"https://a.example.cn/\"/></c>"
                            "</website></s>";
    const QString saved = dir.write(u"websites.xml"_s, good);
    WebsiteWidget page;
    page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
    page.loadSavedWebsites(saved);
    // A bad body changes neither the blocks shown nor the saved file.
    page.loadRemoteWebsites(body);
    QCOMPARE(titlesBelowPersonal(page), QStringList{u"保存的"_s});
    QCOMPARE(dir.read(u"websites.xml"_s), good);
}

void TestWebsites::brokenSavedListFallsBackToBuiltin_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("broken") << QByteArray("<s><website><c text=\"半");
    QTest::newRow("no categories") << QByteArray("<s><website/></s>");
    // Ten bytes that are not XML, with embedded zero bytes counted in by the explicit length.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
}

void TestWebsites::brokenSavedListFallsBackToBuiltin()
{
    QFETCH(QByteArray, content);
    TempDataDir dir;
    WebsiteWidget page;
    page.loadLocalWebsites(dir.filePath(u"luw.dat"_s));
    page.loadSavedWebsites(dir.write(u"websites.xml"_s, content));
    // An unusable saved file leaves one block per built-in category under the personal one.
    QCOMPARE(page.blocks().size(), 1 + WebsiteStore::builtinCategories().size());
    // A good list replaces the broken file.
    QVERIFY(page.loadRemoteWebsites(fixture()));
    // The first good remote list overwrites the broken file with its exact bytes.
    QCOMPARE(dir.read(u"websites.xml"_s), fixture());
}

// ---- interface language ----

void TestWebsites::builtinTitlesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // Built-in titles and the personal title go through translation and come out marked. A remote
    // list's own title does not.
    QTest::newRow("built-in category") << u"新闻资讯"_s << u"«新闻资讯»"_s;
    QTest::newRow("personal block") << u"个人"_s << u"«个人»"_s;
    QTest::newRow("a remote list's own category") << u"游戏"_s << u"游戏"_s;
    // A trailing blank means the text does not match the built-in title exactly, so it is shown
    // untranslated.
    QTest::newRow("built-in title with a blank") << u"新闻资讯 "_s << u"新闻资讯 "_s;
}

void TestWebsites::builtinTitlesFollowTheLanguage()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    WebsiteCategory category;
    category.text = title;
    // The placeholder is the program's; the same words typed by the user (black) are the user's.
    category.entries = {{u"右键添加"_s, u"http://a/"_s, 0xFFFF0000}, {u"右键添加"_s, u"http://b/"_s, 0xFF000000}};
    ClassifiedWebsiteWidget block;
    block.setCategory(category);
    block.build();

    MarkingTranslator translator("WebsiteCategory");
    // Installing the translator posts a LanguageChange event, and sending posted events delivers
    // it so the block retranslates before the checks.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(block.findChild<QLabel *>(u"title"_s)->text(), shown);
    // Only the red placeholder is translated. The black entry with the same words is the user's
    // own and is shown as written.
    QCOMPARE(block.grid()->name(0), u"«右键添加»"_s);
    QCOMPARE(block.grid()->name(1), u"右键添加"_s);
    // What is stored stays as it was.
    QCOMPARE(block.category().text, title);
    QCOMPARE(block.category().entries.first().text, u"右键添加"_s);
}

// Builds the test program's main around TestWebsites. The class is declared in this source file,
// so its meta-object code comes from the generated tst_websites.moc included after it.
QPA_TEST_MAIN(TestWebsites)
#include "tst_websites.moc"
