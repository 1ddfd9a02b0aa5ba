// Recommendations without a maker's site: the system's software catalogue read through
// libappstream (a catalogue of the test's own), its texts made plain and bounded, the install
// address; the page itself is e2e_catalogue_recommendations'.
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "LocalRecommendations.h"
#include "SingleSoftwareWidget.h"
#include "SoftwareCatalogue.h"
#include "SoftwareCatalogueMessage.h"
#include "SoftwareCatalogueText.h"
#include "TestMain.h"
#include "UrlRecorder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Three programs of the page's list with Chinese names and icons (also the end-to-end test's).
const QString kCatalogue = QStringLiteral(QPA_SOURCE_DIR "/tests/e2e/catalogue");

// Keeps the programs' order, so one comparison checks both which programs came back and in what
// sequence.
QStringList names(const QList<CatalogueProgram> &programs)
{
    QStringList result;
    for (const CatalogueProgram &program : programs)
        result << program.name;
    return result;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing folders, so the parent path is made first; tests write into
    // nested folders such as xml/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed open is recorded as a test failure; QVERIFY then returns from this helper only.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void plainDescription_data();
    void plainDescription();
    void installAddress_data();
    void installAddress();
    void lookupKeepsListOrder();
    void hostileCatalogueStaysBounded();
    void noCatalogue();
    void readMessage_data();
    void readMessage();
    void hostileHelper_data();
    void hostileHelper();
    void hangingHelperIsEnded();
    void officialPagesAreHttps();

private:
    // Empty temporary folder that initTestCase sets as XDG_DATA_DIRS, so menu entries from the
    // system's data folders never mark a program as installed.
    QTemporaryDir m_dataDirs;
    // Collects the addresses the widgets ask to open; officialPagesAreHttps reads it back, and
    // init clears it before every test.
    UrlRecorder m_urls{"https", "http"};
};

void TestCatalogue::initTestCase()
{
    if (QSysInfo::productType() == u"windows"_s)
        QSKIP("Windows has no AppStream catalogue");
    // Only the test's menu entries count as installed programs.
    qputenv("XDG_DATA_DIRS", m_dataDirs.path().toLocal8Bit());
    installFakeNetwork();
}

void TestCatalogue::init()
{
    // Removes the user's menu entries left by an earlier test, so a program counts as installed
    // only where the current test wrote its entry.
    QDir(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)).removeRecursively();
    m_urls.opened.clear();
    // Every test that builds a catalogue without its own folder reads the three-program catalogue
    // shared with the end-to-end test.
    Endpoints::setSoftwareCatalogueFolderForTest(kCatalogue);
}

void TestCatalogue::plainDescription_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("plain");
    // Each paragraph becomes one line, whitespace between paragraphs is dropped and a run of
    // spaces inside one shrinks to a single space.
    QTest::newRow("paragraphs") << u"<p>第一段。</p>\n  <p>第二  段。</p>"_s << u"第一段。\n第二 段。"_s;
    QTest::newRow("list") << u"<p>功能：</p><ul><li>文字</li><li><em>表格</em></li></ul>"_s
                          << u"功能：\n• 文字\n• 表格"_s;
    QTest::newRow("bare text") << u"just text"_s << u"just text"_s;
    // Unclosed and unknown tags are removed but their text stays, so the script body "x" survives
    // as plain text.
    QTest::newRow("broken markup keeps its text") << u"<p>open <b>bold</p> <script>x"_s << u"open bold x"_s;
    QTest::newRow("entities") << u"<p>a &lt;b&gt; &amp; c</p>"_s << u"a <b> & c"_s;
    // With a bound of 600, the 700 characters are cut to 599 and an ellipsis is added, giving
    // exactly 600.
    QTest::newRow("cut") << (u"<p>"_s + QString(700, u'字') + u"</p>"_s) << (QString(599, u'字') + u'…');
    QTest::newRow("empty") << QString() << QString();
}

void TestCatalogue::plainDescription()
{
    QFETCH(QString, markup);
    QFETCH(QString, plain);
    // 600 is the length bound that the "cut" row is built around.
    QCOMPARE(CatalogueText::plainDescription(markup, 600), plain);
}

void TestCatalogue::installAddress_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("address");
    QTest::newRow("reverse domain") << u"org.gimp.GIMP"_s << u"appstream://org.gimp.GIMP"_s;
    QTest::newRow("desktop file") << u"libreoffice-writer.desktop"_s << u"appstream://libreoffice-writer.desktop"_s;
    QTest::newRow("space") << u"org.a b"_s << QString();
    QTest::newRow("query") << u"org.a?x=1"_s << QString();
    QTest::newRow("path") << u"org.a/../b"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestCatalogue::installAddress()
{
    QFETCH(QString, id);
    QFETCH(QString, address);
    QCOMPARE(SoftwareCatalogue::installAddress(id), address);
}

// The list's order, not the catalogue's; ids the catalogue lacks are left out, an id listed
// twice counts once, the first known of a line's ids wins; Chinese texts; installed by menu entry.
void TestCatalogue::lookupKeepsListOrder()
{
    // Only Firefox gets a menu entry, so it is reported installed and LibreOffice is not.
    writeFile(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + u"/firefox.desktop"_s,
              "[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox\n");
    SoftwareCatalogue catalogue(kCatalogue);
    // Traced: Missing is unknown and skipped; Firefox is kept; on the third line no.such.Office is
    // unknown so LibreOffice is used; the second Firefox is dropped as a repeat; on the last line
    // Fcitx5 is known and comes first, so it wins.
    const SoftwareCatalogue::Result result = catalogue.lookup(
        {{u"org.example.Missing"_s},
         {u"org.mozilla.firefox"_s},
         {u"no.such.Office"_s, u"org.libreoffice.LibreOffice"_s},
         {u"org.mozilla.firefox"_s},
         {u"org.fcitx.Fcitx5"_s, u"org.libreoffice.LibreOffice"_s}});
    QVERIFY(result.catalogueFound);
    QCOMPARE(names(result.programs),
             (QStringList{u"Firefox 网络浏览器"_s, u"LibreOffice 办公套件"_s, u"小企鹅输入法"_s}));
    const CatalogueProgram &office = result.programs.at(1);
    QCOMPARE(office.summary, u"文字处理、电子表格和演示文稿"_s);
    QVERIFY(office.description.contains(u"• Writer 文字处理"_s));
    QCOMPARE(office.version, u"7.4.7"_s);
    QVERIFY(QFile::exists(office.iconFile));
    QVERIFY(result.programs.at(0).installed);
    QVERIFY(!office.installed);
}

// Thousands of programs, pages of markup, a missing icon: the answer stays a few short texts.
void TestCatalogue::hostileCatalogueStaysBounded()
{
    // One folder for every run: run as root, libappstream keeps a cache of each folder it read in
    // the system's cache folder, named after the folder.
    QDir folder(QDir::tempPath() + u"/qpa-test-hostile-catalogue"_s);
    // Clears anything a failed earlier run left behind, since the folder name is fixed.
    folder.removeRecursively();
    QByteArray xml = "<components version=\"0.14\" origin=\"hostile\">";
    for (int i = 0; i < 3000; ++i)
        xml += "<component type=\"desktop-application\"><id>org.filler.App" + QByteArray::number(i)
            + "</id><name>Filler</name><summary>s</summary></component>";
    xml += "<component type=\"desktop-application\"><id>org.gimp.GIMP</id><name>" + QByteArray(5000, 'N')
        + "</name><summary>" + QByteArray(100000, 'S') + "</summary><description><p>" + QByteArray(200000, 'D')
        + "</p><ul><li>" + QByteArray(100000, 'L') + "</li></ul></description>"
        + "<icon type=\"cached\" width=\"64\" height=\"64\">missing.png</icon></component></components>";
    writeFile(folder.path() + u"/xml/hostile.xml"_s, xml);
    // Removes the folder even when a check below fails and returns early.
    const auto cleanup = qScopeGuard([&folder] { folder.removeRecursively(); });
    SoftwareCatalogue catalogue(folder.path());
    // App2999 is the last filler entry, so the lookup has to read through the whole catalogue.
    const SoftwareCatalogue::Result result = catalogue.lookup({{u"org.gimp.GIMP"_s}, {u"org.filler.App2999"_s}});
    QCOMPARE(result.programs.size(), 2);
    const CatalogueProgram &gimp = result.programs.first();
    // Names, summaries and descriptions are held to 60, 160 and 140 characters, far below the
    // 5,000 to 200,000 bytes written.
    QVERIFY(gimp.name.size() <= 60);
    QVERIFY(gimp.summary.size() <= 160);
    QVERIFY(gimp.description.size() <= 140);
    // The cached icon names a file that does not exist, so the offer carries no icon instead of
    // failing.
    QVERIFY(LocalRecommendations::offerFor(gimp).icon.isNull());
}

void TestCatalogue::noCatalogue()
{
    QTemporaryDir empty;
    // A folder without catalogue files gives catalogueFound false, which the page treats
    // differently from a catalogue that lacks the asked programs.
    SoftwareCatalogue catalogue(empty.path());
    const SoftwareCatalogue::Result result = catalogue.lookup({{u"org.gimp.GIMP"_s}});
    QVERIFY(!result.catalogueFound);
    QVERIFY(result.programs.isEmpty());
}

namespace {

// Builds one program in the helper's JSON form; id, name and icon are pasted in without escaping,
// so callers pass only text free of quotes and backslashes.
QByteArray programJson(const QByteArray &id, const QByteArray &name = "名字", const QByteArray &icon = "")
{
    return "{\"id\":\"" + id + "\",\"name\":\"" + name
        + "\",\"summary\":\"s\",\"description\":\"d\","
          "\"version\":\"1\",\"iconFile\":\""
        + icon + "\",\"iconName\":\"\",\"installed\":false}";
}

// The version is pasted raw, so callers can pass "2" or a quoted "\"1\"" to test a wrong value or
// a wrong type.
QByteArray message(const QByteArray &programs, const QByteArray &version = "1")
{
    return "{\"format\":\"qpa-catalogue\",\"version\":" + version + ",\"catalogueFound\":true,\"programs\":[" + programs
        + "]}";
}

QByteArray manyPrograms(int count)
{
    QByteArrayList entries;
    for (int i = 0; i < count; ++i)
        entries << programJson("org.a.P" + QByteArray::number(i));
    return message(entries.join(','));
}

} // namespace

// The helper's answer is untrusted: anything but the format it writes is no answer at all, and a
// good one is held to the page's bounds.
void TestCatalogue::readMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The first program's name and icon are checked only when at least one program is expected.
    QTest::addColumn<int>("programs"); // -1: no answer
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("firstIcon");
    CatalogueProgram written;
    written.id = u"org.a.B"_s;
    written.name = u"名"_s;
    // The message written by the app's own writer must read back unchanged.
    QTest::newRow("written") << CatalogueMessage::write({true, {written}}) << 1 << u"名"_s << QString();
    QTest::newRow("icon file") << message(programJson("org.a.B", "n", "/usr/share/a.png")) << 1 << u"n"_s
                               << u"/usr/share/a.png"_s;
    // A relative icon path is dropped while the program is kept, so iconFile comes back empty.
    QTest::newRow("relative icon") << message(programJson("org.a.B", "n", "../a.png")) << 1 << u"n"_s << QString();
    QTest::newRow("icon with a line break")
        << message(programJson("org.a.B", "n", "/a\n.png")) << 1 << u"n"_s << QString();
    // 500 characters are cut to the 60-character name bound: 59 letters and an ellipsis.
    QTest::newRow("long name cut") << message(programJson("org.a.B", QByteArray(500, 'N'))) << 1
                                   << (QString(59, u'N') + u'…') << QString();
    // With at most 3 programs asked for, the 50 sent are trimmed to 3 rather than the whole
    // message being refused.
    QTest::newRow("more than asked") << manyPrograms(50) << 3 << u"名字"_s << QString();
    QTest::newRow("no programs") << message("") << 0 << QString() << QString();
    // A single entry without an id makes the whole message count as no answer.
    QTest::newRow("entry without id") << message("{\"name\":\"x\"}") << -1 << QString() << QString();
    QTest::newRow("other version") << message(programJson("org.a.B"), "2") << -1 << QString() << QString();
    QTest::newRow("version as text") << message(programJson("org.a.B"), "\"1\"") << -1 << QString() << QString();
    QTest::newRow("other format") << QByteArray(
        "{\"format\":\"x\",\"version\":1,\"catalogueFound\":true,\"programs\":[]}")
                                  << -1 << QString() << QString();
    // Dropping the last 9 bytes breaks the JSON, and the result is no answer.
    QTest::newRow("truncated") << message(programJson("org.a.B")).chopped(9) << -1 << QString() << QString();
    QTest::newRow("array") << QByteArray("[1,2]") << -1 << QString() << QString();
    QTest::newRow("empty") << QByteArray() << -1 << QString() << QString();
    // The JSON itself is valid; only the padding pushes the size past kMaxBytes.
    QTest::newRow("over the limit") << (message(programJson("org.a.B")) + QByteArray(CatalogueMessage::kMaxBytes, ' '))
                                    << -1 << QString() << QString();
}

void TestCatalogue::readMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, programs);
    QFETCH(QString, firstName);
    QFETCH(QString, firstIcon);
    // 3 is the most programs the reader keeps from one message.
    const auto result = CatalogueMessage::read(bytes, 3);
    QCOMPARE(result.has_value(), programs >= 0);
    if (!result)
        return;
    QCOMPARE(result->programs.size(), programs);
    if (programs > 0) {
        QCOMPARE(result->programs.first().name, firstName);
        QCOMPARE(result->programs.first().iconFile, firstIcon);
    }
}

// A broken or foreign helper: whatever it does, the page gets "no catalogue" (its message), never
// a hang or a crash; only a clean exit with a good answer counts.
void TestCatalogue::hostileHelper_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("programs"); // -1: no catalogue
    // printf with '%s' prints the JSON exactly as written, so nothing in it is read as a format
    // directive.
    const QByteArray good = "printf '%s' '" + message(programJson("org.a.B")) + "'\n";
    QTest::newRow("good") << good << 1;
    QTest::newRow("huge") << QByteArray("head -c 3000000 /dev/zero\n") << -1;
    // Output that never ends must still give "no catalogue" without waiting for the helper to
    // exit.
    QTest::newRow("endless") << QByteArray("yes\n") << -1;
    QTest::newRow("truncated") << QByteArray("printf '{\"format\":\"qpa-catalogue\",\"vers'\n") << -1;
    QTest::newRow("other version") << ("printf '%s' '" + message(programJson("org.a.B"), "9") + "'\n") << -1;
    // A good answer is thrown away when the helper's exit code is not zero.
    QTest::newRow("fails after a good answer") << (good + "exit 3\n") << -1;
    // The helper kills itself with a signal after answering, so it never exits normally.
    QTest::newRow("killed") << (good + "kill -9 $$\n") << -1;
    // The icon path points at a named pipe in the helper's folder; the program is still listed,
    // but the picture must not be read.
    QTest::newRow("icon is a pipe") << ("mkfifo \"$(dirname \"$0\")/fifo\"; printf '%s' '"
                                        + message(programJson("org.a.B", "n", "__DIR__/fifo")) + "'\n")
                                    << 1;
}

void TestCatalogue::hostileHelper()
{
    QFETCH(QByteArray, script);
    QFETCH(int, programs);
    QTemporaryDir dir;
    const QString helper = dir.filePath(u"helper"_s);
    // __DIR__ is replaced with the temporary folder, so the helper can name a file it creates
    // there.
    writeFile(helper, "#!/bin/sh\n" + script.replace("__DIR__", dir.path().toUtf8()));
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SoftwareCatalogue::setHelperForTest(helper);
    // Resets the helper when the test ends, even after a failed check, so later tests run the
    // default helper.
    const auto restore = qScopeGuard([] { SoftwareCatalogue::setHelperForTest({}); });
    SoftwareCatalogue catalogue(kCatalogue);
    const SoftwareCatalogue::Result result = catalogue.lookup({{u"org.a.B"_s}});
    QCOMPARE(result.catalogueFound, programs >= 0);
    // A row expecting "no catalogue" (-1) must also give an empty list, which qMax turns into 0.
    QCOMPARE(result.programs.size(), qMax(programs, 0));
    // A picture named by the helper is read only when it is a plain file.
    for (const CatalogueProgram &program : result.programs)
        QVERIFY(LocalRecommendations::offerFor(program).icon.isNull());
}

// A helper that never answers is ended by a cancel, as the page's time limit does.
void TestCatalogue::hangingHelperIsEnded()
{
    QTemporaryDir dir;
    const QString helper = dir.filePath(u"helper"_s);
    const QString started = dir.filePath(u"started"_s);
    writeFile(helper, "#!/bin/sh\n: > \"$(dirname \"$0\")/started\"\nexec sleep 600\n");
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SoftwareCatalogue::setHelperForTest(helper);
    const auto restore = qScopeGuard([] { SoftwareCatalogue::setHelperForTest({}); });
    SoftwareCatalogue catalogue(kCatalogue);
    // Starts as found, so the last check proves the cancelled lookup wrote its own result.
    SoftwareCatalogue::Result result{true, {}};
    // The lookup blocks while the helper runs, so it runs on another thread and the main thread
    // can cancel it.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = catalogue.lookup({{u"org.a.B"_s}}); }));
    worker->start();
    // The helper runs and will not answer: the lookup waits for it.
    QTRY_VERIFY(QFile::exists(started));
    // The worker is still busy: without a cancel, the helper's 600-second sleep would hold it.
    QVERIFY(worker->isRunning());
    catalogue.cancel();
    // The cancel must end the lookup within 10 seconds.
    QVERIFY(worker->wait(10000));
    QVERIFY(!result.catalogueFound);
}

// The Windows list: makers' pages over https, each opened through the allow-list.
void TestCatalogue::officialPagesAreHttps()
{
    const QList<SoftwareOffer> offers = LocalRecommendations::officialPages();
    // At least three makers' pages are expected in the list.
    QVERIFY(offers.size() >= 3);
    for (const SoftwareOffer &offer : offers) {
        QVERIFY(offer.address.startsWith(u"https://"_s));
        QVERIFY(!offer.name.isEmpty() && !offer.summary.isEmpty());
        // Every official page offers the same download action text.
        QCOMPARE(offer.action, u"官方下载"_s);
    }
    SingleSoftwareWidget panel;
    panel.fillFromOffer(offers.first());
    // The panel's only tool button opens the offer's address, which the recorder catches instead
    // of a browser.
    panel.findChild<QToolButton *>()->click();
    // Exactly one address was opened, and it is the offer's own.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(offers.first().address)});
}

QPA_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
