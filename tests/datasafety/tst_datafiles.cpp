// What lies where a data file should be: files of the program this one replaces (GBK), broken
// files set aside more than once, pipes, devices, folders and links, and a second instance
// writing the same file.
#include "DataFile.h"
#include "DataFolders.h"
#include "DesktopEntry.h"
#include "GlobalSettings.h"
#include "HolidayUpdate.h"
#include "ProgramEntry.h"
#include "ProgramTableWidget.h"
#include "PromotionCache.h"
#include "PublicHolidayUpdate.h"
#include "ScheduleMgr.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UsageCounts.h"
#include "WeatherCache.h"
#include "WebsiteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUtf8StringView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// What each page's loader found, as one comparable text.
using LoadFunction = std::function<QString(const QString &path)>;

// The shared settings are reset first, so a file that fails to load shows the default hot key
// rather than a value left by an earlier row.
QString loadedSettings(const QString &path)
{
    GlobalSettings::instance()->resetForTest();
    GlobalSettings::instance()->load(path);
    return QString::number(GlobalSettings::instance()->hotKey());
}

// The entries' texts joined with '|'; an empty list gives an empty string.
QString loadedWebsites(const QString &path)
{
    QStringList texts;
    for (const WebsiteEntry &entry : WebsiteStore::loadPersonal(path).entries)
        texts << entry.text;
    return texts.join(u'|');
}

// Only the user's programs are listed; the grid's system programs are left out.
QString loadedPrograms(const QString &path)
{
    ProgramTableWidget table;
    table.loadPrograms(path);
    QStringList names;
    for (const ProgramEntry &entry : table.userPrograms())
        names << entry.name;
    return names.join(u'|');
}

QString loadedSchedules(const QString &path)
{
    ScheduleMgr mgr;
    mgr.loadSchedules(path);
    QStringList texts;
    for (const Schedule &schedule : mgr.schedules())
        texts << schedule.description;
    return texts.join(u'|');
}

// Every file the program reads from the data folder (and what a program entry may lead to), each
// through the reader the program uses.
using ReadFunction = std::function<void(const QString &path)>;

QString dataFile(const QString &name)
{
    return DataFolders::dataFilePath(name);
}

// Runs read; false when it did not return (a reader blocked on a pipe is let go by a writer
// opening it, so the test ends either way).
bool returns(const ReadFunction &read, const QString &path)
{
    // The reader runs on a detached thread, since a thread blocked in a read cannot be joined. The
    // promise is shared so that it outlives this function if the thread finishes late.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([read, path, done] {
        read(path);
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
#ifdef Q_OS_UNIX
    // A FIFO reader blocks in open until a writer appears, and this open lets it go on. O_NONBLOCK
    // makes the open fail, rather than wait, when there is no reader.
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
#endif
    // This gives the released thread time to end before the test removes the path. The result is
    // ignored because the reader has already failed to return in time.
    finished.wait_for(std::chrono::seconds(20));
    return false;
}

} // namespace

// Registered so that the std::function types can be QTest data columns.
Q_DECLARE_METATYPE(LoadFunction)
Q_DECLARE_METATYPE(ReadFunction)

class TestDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        GlobalSettings::instance()->resetForTest();
        // Collects every message reported to the user during a test into m_told, which is cleared
        // at each start.
        DataFile::setReporter([this](const QString &message) { m_told.append(message); });
        m_told.clear();
    }
    // Clears the reporter so that later reports no longer reach this test object.
    void cleanup() { DataFile::setReporter({}); }

    void legacyGbkFilesLoad_data();
    void legacyGbkFilesLoad();
    void brokenCopiesAreKept();
    void notRegularFilesAreNotRead_data();
    void notRegularFilesAreNotRead();
    void everyReaderRefusesPipesAndDevices_data();
    void everyReaderRefusesPipesAndDevices();
    void encodingFromEvidence_data();
    void encodingFromEvidence();
    void brokenCopyNeverWrittenThroughLink();
    void linkOutsideIsReplacedNotWrittenThrough();
    void linkInsideIsFollowed();
    void linkChainOutsideIsReplaced_data();
    void linkChainOutsideIsReplaced();
    void secondInstanceChangesAreMerged_data();
    void secondInstanceChangesAreMerged();
    void secondInstanceSchedulesSurvive();
    void twoProcessesOnOneFolder_data();
    void twoProcessesOnOneFolder();

private:
    // Messages reported to the user during the current test, in order.
    QStringList m_told;
};

void TestDataFiles::legacyGbkFilesLoad_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("content");
    QTest::addColumn<LoadFunction>("load");
    QTest::addColumn<QString>("loaded");
    const QString app = QCoreApplication::applicationFilePath();
    // Each row gives a file name, its text (encoded as GBK by the test), the loader the program
    // uses, and the text that loader should return. The Chinese text keeps the GBK bytes from
    // being valid UTF-8.
    QTest::newRow("settings.dat")
        << u"settings.dat"_s
        << u"<torvel_settings>\n<!-- 设置 -->\n<common><showHideHotKey>70</showHideHotKey></common></torvel_settings>\n"_s
        << LoadFunction(loadedSettings) << u"70"_s;
    QTest::newRow("luw.dat")
        << u"luw.dat"_s
        << u"<root><website><ws text=\"新闻网站\" url=\"https://news.example/\" color=\"0\"/></website></root>\n"_s
        << LoadFunction(loadedWebsites) << u"新闻网站"_s;
    // The program's path is the test executable, so the entry leads to a file that exists.
    QTest::newRow("lup.dat") << u"lup.dat"_s
                             << u"<root><program><p name=\"记事本\" path=\"%1\"/></program></root>\n"_s.arg(app)
                             << LoadFunction(loadedPrograms) << u"记事本"_s;
    QTest::newRow("schedules.dat")
        << u"schedules.dat"_s
        << u"<torvel><schedule type=\"2\" datetime=\"2030-01-01 08:00:00\" description=\"开会：预算\"/></torvel>\n"_s
        << LoadFunction(loadedSchedules) << u"开会：预算"_s;
}

void TestDataFiles::legacyGbkFilesLoad()
{
    QFETCH(QString, fileName);
    QFETCH(QString, content);
    QFETCH(LoadFunction, load);
    QFETCH(QString, loaded);
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        QSKIP("no GBK encoder in this Qt build");
    const QByteArray bytes = gbk.encode(content);
    // This guards the sample: if its bytes were valid UTF-8, the GBK path would not be exercised.
    QVERIFY(!QUtf8StringView(bytes).isValidUtf8());
    TempDataDir dir;
    const QString path = dir.write(fileName, bytes);
    QCOMPARE(load(path), loaded);

    // Saved again as UTF-8, read the same; nothing set aside as broken.
    if (fileName == u"settings.dat"_s)
        QVERIFY(GlobalSettings::instance()->save(path));
    else if (fileName == u"luw.dat"_s)
        QVERIFY(WebsiteStore::savePersonal(path, WebsiteStore::loadPersonal(path).entries));
    else if (fileName == u"lup.dat"_s) {
        ProgramTableWidget table;
        table.loadPrograms(path);
        QVERIFY(table.savePrograms(path));
    } else {
        ScheduleMgr mgr;
        mgr.loadSchedules(path);
        QVERIFY(mgr.saveSchedules(path));
    }
    const QByteArray saved = dir.read(fileName);
    QVERIFY(QUtf8StringView(saved).isValidUtf8());
    // The rewritten bytes differ from the GBK original, showing the file was written again rather
    // than left as it was.
    QVERIFY(saved != bytes);
    QCOMPARE(load(path), loaded);
    QVERIFY(!QFile::exists(path + u".broken"_s));
    QCOMPARE(m_told, QStringList());
}

void TestDataFiles::brokenCopiesAreKept()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"luw.dat"_s);
    const QStringList suffixes{u".broken"_s, u".broken.1"_s, u".broken.2"_s};
    for (int i = 0; i < 3; ++i) {
        // The file is cut off inside an attribute, so it can never parse; the number i makes each
        // round's bytes different.
        const QByteArray broken = "<root><website><ws text=\"" + QByteArray::number(i);
        dir.write(u"luw.dat"_s, broken);
        bool fromFile = true;
        // fromFile becomes false when the file could not be used and defaults were given instead.
        WebsiteStore::loadPersonal(path, &fromFile);
        QVERIFY(!fromFile);
        QVERIFY(WebsiteStore::savePersonal(path, WebsiteStore::defaultPersonalCategory().entries));
        // Each save sets the broken file aside under the next free name (.broken, .broken.1,
        // .broken.2) and reports one message naming that copy in native separators.
        QCOMPARE(dir.read(u"luw.dat"_s + suffixes.at(i)), broken);
        QCOMPARE(m_told.size(), i + 1);
        QCOMPARE(
            m_told.last(),
            u"数据文件 luw.dat 无法读取，原内容已另存为 %1"_s.arg(QDir::toNativeSeparators(path + suffixes.at(i))));
    }
    // Every earlier copy is still there.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dir.read(u"luw.dat"_s + suffixes.at(i)), "<root><website><ws text=\"" + QByteArray::number(i));
}

void TestDataFiles::notRegularFilesAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
#ifdef Q_OS_UNIX
    QTest::newRow("named pipe (would block)") << u"fifo"_s;
    QTest::newRow("link to /dev/zero (never ends)") << u"zero"_s;
#endif
}

void TestDataFiles::notRegularFilesAreNotRead()
{
    QFETCH(QString, kind);
    TempDataDir dir;
    const QString path = dir.filePath(u"settings.dat"_s);
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
    else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
#endif
    // Returns at once with the defaults (a blocking or endless read would time the test out).
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, 71);
    GlobalSettings::instance()->load(path);
    QCOMPARE(GlobalSettings::instance()->hotKey(), 71);
    XmlNode root;
    // The low-level loader reports every one of these kinds as Broken.
    QCOMPARE(DataFile::load(path, DataFile::limits(16), &root), DataFile::Broken);
    // Saving replaces a pipe or a link to a device; a folder stays and the save fails, told.
    const bool saved = GlobalSettings::instance()->save(path);
    // A pipe or a link to /dev/zero is replaced by a regular file holding the saved settings. A
    // folder cannot be replaced, so the save fails and one message is reported.
    QCOMPARE(saved, kind != u"folder"_s);
    if (saved) {
        QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        QCOMPARE(loadedSettings(path), u"71"_s);
    } else {
        QCOMPARE(m_told.size(), 1);
    }
}

void TestDataFiles::everyReaderRefusesPipesAndDevices_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<ReadFunction>("read");
    // Each reader is paired with the file it reads. The holiday caches take no path and read from
    // their fixed place in the data folder, which is why every path below is taken from that
    // folder.
    const QList<QPair<QString, ReadFunction>> readers{
        {u"settings.dat"_s, [](const QString &path) { GlobalSettings::instance()->load(path); }},
        {u"luw.dat"_s, [](const QString &path) { WebsiteStore::loadPersonal(path); }},
        {u"lup.dat"_s, [](const QString &path) { ProgramTableWidget().loadPrograms(path); }},
        {u"lup.dat (search box)"_s, [](const QString &path) { readStoredPrograms(path); }},
        {u"schedules.dat"_s, [](const QString &path) { ScheduleMgr().loadSchedules(path); }},
        {u"usage.dat"_s, [](const QString &path) { UsageCounts counts(path); }},
        {u"websites.xml"_s, [](const QString &path) { WebsiteStore::loadSavedRemote(path); }},
        {u"weather.dat"_s, [](const QString &path) { WeatherCache::load(path); }},
        {u"promotions.xml"_s, [](const QString &path) { PromotionCache::load(path); }},
        {u"cn_holidays.tsv"_s, [](const QString &) { HolidayUpdate::loadCache(); }},
        {u"cn_holidays_public.tsv"_s, [](const QString &) { PublicHolidayUpdate::loadCache(); }},
        {u"a program's .desktop entry"_s, [](const QString &path) { DesktopEntries::read(path); }},
    };
    // Three rows per reader on Unix (pipe, link to /dev/zero, folder), and only the folder row
    // elsewhere.
    for (const auto &[name, read] : readers) {
#ifdef Q_OS_UNIX
        QTest::addRow("%s, named pipe", qPrintable(name)) << name << u"fifo"_s << read;
        QTest::addRow("%s, link to /dev/zero", qPrintable(name)) << name << u"zero"_s << read;
#endif
        QTest::addRow("%s, folder", qPrintable(name)) << name << u"folder"_s << read;
    }
}

void TestDataFiles::everyReaderRefusesPipesAndDevices()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    QFETCH(ReadFunction, read);
    // Where the program looks for it: the holiday caches have no other place.
    QString path = dataFile(fileName.section(u' ', 0, 0));
    if (fileName.startsWith(u"a program"))
        path = dataFile(u"tool.desktop"_s);
    // Anything left by an earlier row, whether a file or a folder, is removed so this row starts
    // from nothing.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(path + u"/inside"_s));
#ifdef Q_OS_UNIX
    else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
#endif
    QVERIFY2(returns(read, path), "the reader waited on it");
    // Read as nothing, and left where it is.
    const QFileInfo after(path);
    // The /dev/zero link must still be a link; the pipe and the folder must still exist, the
    // folder with its contents.
    QVERIFY(kind == u"zero"_s ? after.isSymLink() : after.exists());
    QVERIFY(kind != u"folder"_s || QFileInfo::exists(path + u"/inside"_s));
    QFile::remove(path);
    QDir(path).removeRecursively();
}

void TestDataFiles::encodingFromEvidence_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("keptAside"); // bytes were replaced: the original kept, the user told
    // Builds a website list with one entry per text, all with the same address and color.
    const auto file = [](const QList<QByteArray> &texts) {
        QByteArray out = "<root><website>";
        for (const QByteArray &text : texts)
            out += "<ws text=\"" + text + "\" url=\"https://a.example/\" color=\"0\"/>";
        return out + "</website></root>\n";
    };
    const QByteArray news = u"新浪新闻"_s.toUtf8();
    const QByteArray shop = u"淘宝天猫"_s.toUtf8();
    // The encoder is GB18030, which encodes these names as GBK does.
    QStringEncoder gbk("GB18030");
    const QByteArray baiduGbk = gbk.encode(u"百度"_s);
    QTest::newRow("UTF-8") << file({news, shop}) << u"新浪新闻|淘宝天猫"_s << false;
    // The Latin-1 byte is shown as U+FFFD and the original file is kept aside, even though other
    // names also read as valid GB18030.
    QTest::newRow("UTF-8 with one Latin-1 byte (its names valid GB18030 pairs)")
        << file({news, shop, "Caf\xe9Paris"}) << u"新浪新闻|淘宝天猫|Caf\uFFFDParis"_s << true;
    QTest::newRow("UTF-8 with a byte 0xFF") << file({news,
                                                     "a\xff"
                                                     "b"})
                                            << u"新浪新闻|a\uFFFDb"_s << true;
    // The expected text ends with '|': only the names before the GBK one are compared, and the GBK
    // name is trimmed off below.
    QTest::newRow("UTF-8 with a GBK name among them")
        << file({news, shop, baiduGbk}) << u"新浪新闻|淘宝天猫|"_s << true;
    QTest::newRow("GBK, written by the program this one replaces")
        << QByteArray(gbk.encode(u"<root><website><ws text=\"新浪新闻\" url=\"https://a.example/\"/>"
                                 "<ws text=\"百度\" url=\"https://a.example/\"/></website></root>\n"_s))
        << u"新浪新闻|百度"_s << false;
    QStringEncoder le(QStringConverter::Utf16LE);
    QStringEncoder be(QStringConverter::Utf16BE);
    const QString wide = QString::fromUtf8(file({news, shop}));
    // UTF-16 without a byte order mark is still read correctly in both byte orders, and nothing is
    // set aside.
    QTest::newRow("UTF-16LE without byte order mark") << QByteArray(le.encode(wide)) << u"新浪新闻|淘宝天猫"_s << false;
    QTest::newRow("UTF-16BE without byte order mark") << QByteArray(be.encode(wide)) << u"新浪新闻|淘宝天猫"_s << false;
    QTest::newRow("ASCII with one stray byte") << file({"Caf\xe9"}) << u"Caf\uFFFD"_s << true;
    // Both readings valid: the one that is common Chinese text, the original kept and the user told.
    QTest::newRow("short GBK that is valid UTF-8 too (谁说, not ˭˵)")
        << QByteArray(gbk.encode(u"<root><website><ws text=\"谁说\" url=\"https://a.example/\"/></website></root>\n"_s))
        << u"谁说"_s << true;
    // A declaration decides; a name in a comment after it does not.
    const QByteArray shortGbk = gbk.encode(
        u"<root><website><ws text=\"谁说\" url=\"https://a.example/\"/></website></root>\n"_s);
    // The declaration is followed: the GBK bytes of 谁说 read as UTF-8 give ˭˵, and nothing is set
    // aside because the reading was declared rather than guessed.
    QTest::newRow("declared UTF-8 (read so though GBK reads too)")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + shortGbk) << u"˭˵"_s << false;
    QTest::newRow("declared utf-8 with spaces and single quotes")
        << QByteArray("<?xml version='1.0' encoding = 'utf-8' ?>" + shortGbk) << u"˭˵"_s << false;
    QTest::newRow("declared GBK") << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>" + shortGbk) << u"谁说"_s
                                  << false;
    // The declaration names no encoding, so the one in the comment is ignored. The bytes are read
    // by evidence as GBK, and the original is set aside.
    QTest::newRow("encoding named after the declaration")
        << QByteArray("<?xml version=\"1.0\"?><!-- encoding=\"UTF-8\" -->" + shortGbk) << u"谁说"_s << true;
    // What stays UTF-8 though its bytes read as GB18030 too.
    QTest::newRow("UTF-8 Spanish (ñ is a GB2312 hanzi pair)") << file({u"España"_s.toUtf8()}) << u"España"_s << false;
    QTest::newRow("UTF-8 Russian") << file({u"Новости"_s.toUtf8()}) << u"Новости"_s << false;
    QTest::newRow("UTF-8 Greek") << file({u"Ειδήσεις"_s.toUtf8()}) << u"Ειδήσεις"_s << false;
    QTest::newRow("UTF-8 short Chinese") << file({u"中文"_s.toUtf8()}) << u"中文"_s << false;
    QTest::newRow("UTF-8 accents and a dash") << file({u"Café – Crème"_s.toUtf8()}) << u"Café – Crème"_s << false;
}

void TestDataFiles::encodingFromEvidence()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, loaded);
    QFETCH(bool, keptAside);
    TempDataDir dir;
    const QString path = dir.write(u"luw.dat"_s, bytes);
    QString texts = loadedWebsites(path);
    // The GBK name shows as replacement characters, as many as its bad sequences.
    if (loaded.endsWith(u'|'))
        texts = texts.section(u'|', 0, -2) + u'|';
    QCOMPARE(texts, loaded);
    // The copy holds the exact original bytes only when something was replaced; otherwise it must
    // read empty.
    QCOMPARE(dir.read(u"luw.dat.broken"_s), keptAside ? bytes : QByteArray());
    QCOMPARE(m_told.size(), keptAside ? 1 : 0);
    if (keptAside)
        QVERIFY2(m_told.first().contains(QDir::toNativeSeparators(path + u".broken"_s)), qPrintable(m_told.first()));
    // Read again (the search box does): nothing more set aside or told.
    loadedWebsites(path);
    // Reading the same file again must not make a second copy or a second message.
    QVERIFY(!QFile::exists(path + u".broken.1"_s));
    QCOMPARE(m_told.size(), keptAside ? 1 : 0);
    // Saved back as UTF-8, the names as read.
    QVERIFY(WebsiteStore::savePersonal(path, WebsiteStore::loadPersonal(path).entries));
    QVERIFY(QUtf8StringView(dir.read(u"luw.dat"_s)).isValidUtf8());
    QCOMPARE(dir.read(u"luw.dat.broken"_s), keptAside ? bytes : QByteArray());
}

void TestDataFiles::brokenCopyNeverWrittenThroughLink()
{
    // Every copy slot taken; the oldest is a link to the website list.
    TempDataDir dir;
    const QByteArray websites = "<root><website><ws text=\"mine\" url=\"https://a.example/\"/></website></root>\n";
    const QString luw = dir.write(u"luw.dat"_s, websites);
    const QString path = dir.write(u"settings.dat"_s, "<torvel_settings><common>");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 5; ++i) {
        // The slots are .broken, then .broken.1 to .broken.4.
        const QString slot = path + u".broken"_s + (i ? u"."_s + QString::number(i) : QString());
        if (i == 2) {
            QVERIFY(QFile::link(luw, slot));
            continue;
        }
        // The regular copies get times from 60 to 56 seconds ago, in slot order.
        dir.write(QFileInfo(slot).fileName(), "older copy");
        QFile copy(slot);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(now.addSecs(-60 + i), QFileDevice::FileModificationTime));
    }
    QFile list(luw);
    QVERIFY(list.open(QIODevice::ReadWrite));
    // The link's target is given a time 30 days back, so the link slot looks the oldest.
    QVERIFY(list.setFileTime(now.addDays(-30), QFileDevice::FileModificationTime));
    list.close();
    GlobalSettings::instance()->load(path);
    // Loading the cut-off settings marks them broken, so this save must set them aside in a slot.
    QVERIFY(GlobalSettings::instance()->save(path));
    QCOMPARE(dir.read(u"luw.dat"_s), websites);
    // The slot that was a link now holds the settings copy as a real file, and the website list it
    // pointed to is unchanged.
    QVERIFY(!QFileInfo(path + u".broken.2"_s).isSymLink());
    QCOMPARE(dir.read(u"settings.dat.broken.2"_s), QByteArray("<torvel_settings><common>"));
}

void TestDataFiles::linkOutsideIsReplacedNotWrittenThrough()
{
    TempDataDir dir;
    const QByteArray notes = "the user's notes, not settings\n";
    const QString notesPath = dir.write(u"notes.txt"_s, notes);
    QDir().mkpath(dir.filePath(u"data"_s));
    // The data file is a link out of the data folder to the user's notes.
    const QString path = dir.filePath(u"data/settings.dat"_s);
    QVERIFY(QFile::link(notesPath, path));
    GlobalSettings::instance()->load(path);
    // The save replaces the link with a regular file. The notes keep their bytes, and since they
    // did not parse as settings, a copy is also set aside.
    QVERIFY(GlobalSettings::instance()->save(path));
    QCOMPARE(dir.read(u"notes.txt"_s), notes);
    QVERIFY(!QFileInfo(path).isSymLink());
    // Reading the new file back gives the hot key now held in memory.
    QCOMPARE(loadedSettings(path), QString::number(GlobalSettings::instance()->hotKey()));
    // What could not be read is kept aside all the same.
    QCOMPARE(dir.read(u"data/settings.dat.broken"_s), notes);
}

void TestDataFiles::linkInsideIsFollowed()
{
    TempDataDir dir;
    const QString real = dir.write(u"data/luw-real.dat"_s, "<root><website/></root>\n");
    const QString path = dir.filePath(u"data/luw.dat"_s);
    // A link whose target stays inside the data folder is kept, and the save writes to its target.
    QVERIFY(QFile::link(real, path));
    QVERIFY(WebsiteStore::savePersonal(path, {{u"站"_s, u"https://a.example/"_s, 0xFF000000}}));
    QVERIFY(QFileInfo(path).isSymLink());
    QVERIFY(dir.read(u"data/luw-real.dat"_s).contains("https://a.example/"));
}

void TestDataFiles::linkChainOutsideIsReplaced_data()
{
    // The data file is a link to another link in the data folder, which leads on.
    QTest::addColumn<QString>("end");
    // Relative link targets resolve from data/: "../thesis.txt" leaves the folder, "s3.dat" adds a
    // third hop that then leaves, and "../gone.txt" leads to nothing.
    QTest::newRow("two hops, out to the user's file") << u"../thesis.txt"_s;
    QTest::newRow("three hops, out to the user's file") << u"s3.dat"_s;
    QTest::newRow("two hops, nowhere") << u"../gone.txt"_s;
}

void TestDataFiles::linkChainOutsideIsReplaced()
{
    QFETCH(QString, end);
    TempDataDir dir;
    const QByteArray thesis = "chapter one, years of work\n";
    dir.write(u"thesis.txt"_s, thesis);
    QDir().mkpath(dir.filePath(u"data"_s));
    const QString path = dir.filePath(u"data/settings.dat"_s);
    QVERIFY(QFile::link(u"s2.dat"_s, path));
    QVERIFY(QFile::link(end, dir.filePath(u"data/s2.dat"_s)));
    if (end == u"s3.dat"_s)
        QVERIFY(QFile::link(u"../thesis.txt"_s, dir.filePath(u"data/s3.dat"_s)));
    GlobalSettings::instance()->load(path);
    QVERIFY(GlobalSettings::instance()->save(path));
    QCOMPARE(dir.read(u"thesis.txt"_s), thesis);
    // The save does not create the missing end of a dangling chain.
    QVERIFY(!QFileInfo::exists(dir.filePath(u"gone.txt"_s)));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(loadedSettings(path), QString::number(GlobalSettings::instance()->hotKey()));
    // Said once, naming the link.
    QVERIFY2(std::any_of(m_told.cbegin(), m_told.cend(),
                         [&](const QString &told) {
                             // Among the messages, at least one names the data file itself and no
                             // .broken copy.
                             return told.contains(QDir::toNativeSeparators(path)) && !told.contains(u".broken"_s);
                         }),
             qPrintable(m_told.join(u'\n')));
}

void TestDataFiles::secondInstanceChangesAreMerged_data()
{
    // base: what this instance read; theirs: what the other wrote since; ours: what this one saves.
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("ours");
    QTest::addColumn<QStringList>("expected");
    const QStringList ab{u"a"_s, u"b"_s};
    // If nobody else wrote, this instance's list is saved as it is, in its own order.
    QTest::newRow("nobody else wrote") << ab << ab << QStringList{u"b"_s, u"a"_s, u"d"_s}
                                       << QStringList{u"b"_s, u"a"_s, u"d"_s};
    // Together, these rows show the merge: entries the other added follow ours, an entry either
    // side removed stays removed, and an entry both sides added appears once.
    QTest::newRow("both added") << ab << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"d"_s}
                                << QStringList{u"a"_s, u"b"_s, u"d"_s, u"c"_s};
    QTest::newRow("they removed, we added")
        << ab << QStringList{u"b"_s} << QStringList{u"a"_s, u"b"_s, u"d"_s} << QStringList{u"b"_s, u"d"_s};
    QTest::newRow("we removed, they added")
        << ab << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s} << QStringList{u"a"_s, u"c"_s};
    QTest::newRow("the same added on both sides, kept once")
        << ab << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s}
        << QStringList{u"a"_s, u"b"_s, u"c"_s};
    // With no file at the start, everything the other wrote counts as added by them and goes after
    // ours.
    QTest::newRow("file missing at start, created by the other")
        << QStringList() << QStringList{u"c"_s} << QStringList{u"d"_s} << QStringList{u"d"_s, u"c"_s};
}

void TestDataFiles::secondInstanceChangesAreMerged()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, ours);
    QFETCH(QStringList, expected);
    const auto entries = [](const QStringList &names) {
        QVector<WebsiteEntry> list;
        for (const QString &name : names)
            list.append({name, u"https://"_s + name + u".example/"_s, 0xFF000000});
        return list;
    };
    const auto names = [](const WebsiteCategory &category) {
        QStringList list;
        for (const WebsiteEntry &entry : category.entries)
            list << entry.text;
        return list;
    };
    TempDataDir dir;
    const QString path = dir.filePath(u"luw.dat"_s);
    // An empty base leaves no file at all when this instance reads.
    if (!base.isEmpty())
        dir.write(u"luw.dat"_s, WebsiteStore::personalFileContents(entries(base)));
    // This read is what the later save compares the file against.
    WebsiteStore::loadPersonal(path);
    // The other instance's write, placed between this instance's read and its save.
    dir.write(u"luw.dat"_s, WebsiteStore::personalFileContents(entries(theirs)));
    QVERIFY(WebsiteStore::savePersonal(path, entries(ours)));
    QCOMPARE(names(WebsiteStore::loadPersonal(path)), expected);
    if (theirs == base)
        QCOMPARE(dir.read(u"luw.dat"_s), WebsiteStore::personalFileContents(entries(ours)));
}

void TestDataFiles::secondInstanceSchedulesSurvive()
{
    // A home on a network share used from two machines: the other instance's saves are played
    // here by writing the file as it would, between this instance's reading and saving.
    TempDataDir dir;
    const auto line = [](const QString &text) {
        return u"    <schedule type=\"2\" datetime=\"2030-01-01 08:00:00\" description=\"%1\"/>\n"_s.arg(text).toUtf8();
    };
    const auto file = [](const QByteArray &lines) { return "<torvel>\n" + lines + "</torvel>\n"; };
    const QString path = dir.write(u"schedules.dat"_s, file(line(u"旧的"_s)));
    ScheduleMgr mgr;
    mgr.loadSchedules(path);
    // The other machine adds a line after this instance has read the file.
    dir.write(u"schedules.dat"_s, file(line(u"旧的"_s) + line(u"另一台加的"_s)));
    Schedule added;
    added.type = EveryDay;
    added.datetime = QDateTime(QDate(2030, 1, 1), QTime(8, 0));
    added.description = u"这台加的"_s;
    mgr.addSchedule(added);
    QVERIFY(mgr.saveSchedules(path));
    // Read as bytes: loading here would make this process the one that read it last. Each
    // schedule carries its identity, which an older version's lines lack.
    const auto read = [&dir] {
        return QString::fromUtf8(dir.read(u"schedules.dat"_s))
            .remove(QRegularExpression(u" uid=\"[^\"]*\""_s))
            .toUtf8();
    };
    // Order after merging: the old line, this instance's addition, then the other machine's.
    QCOMPARE(read(), file(line(u"旧的"_s) + line(u"这台加的"_s) + line(u"另一台加的"_s)));

    // The other adds one more; this one removes the old one: both hold, nothing comes back.
    dir.write(u"schedules.dat"_s, dir.read(u"schedules.dat"_s).replace("</torvel>", line(u"又一个"_s) + "</torvel>"));
    // The first schedule in this instance's list is the old one, as the expected file below shows.
    mgr.removeSchedule(mgr.schedules().at(0).id);
    QVERIFY(mgr.saveSchedules(path));
    // The other's new line is kept, and the removed old line does not come back from the file.
    QCOMPARE(read(), file(line(u"这台加的"_s) + line(u"另一台加的"_s) + line(u"又一个"_s)));
}

void TestDataFiles::twoProcessesOnOneFolder_data()
{
    // Steps "A ..." and "B ..." go to two instances of the data files' users (DataFileInstance)
    // on one folder; $PROGRAM is a file that exists. Then each of once is found once in file,
    // and none of absent is found.
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArrayList>("once");
    QTest::addColumn<QByteArrayList>("absent");
    // $PROGRAM is replaced with the test executable's path, both here and in the steps.
    const QByteArray twoPrograms = "<root>\n    <program>\n        <p name=\"一\" path=\"$PROGRAM\"/>\n"
                                   "        <p name=\"二\" path=\"$PROGRAM\"/>\n    </program>\n</root>\n";
    // The search box read the list before the program page did; the page's reading is what the
    // user edited, so a program deleted there stays deleted.
    QTest::newRow("program deleted in one instance")
        << twoPrograms << QStringList{u"A search"_s,        u"B programs-load"_s, u"B programs-add 三 $PROGRAM"_s,
                                      u"B programs-save"_s, u"A programs-load"_s, u"A programs-remove 三"_s,
                                      u"A programs-save"_s}
        << u"lup.dat"_s << QByteArrayList{"name=\"一\"", "name=\"二\""} << QByteArrayList{"name=\"三\""};
    // Both instances start from the default list, which holds 右键添加. A's removal and B's later
    // addition must both be in the file.
    QTest::newRow("default site deleted in one instance")
        << QByteArray() << QStringList{u"A sites-load"_s, u"B sites-load"_s,
                                       u"A search"_s,     u"A sites-remove 右键添加"_s,
                                       u"A sites-save"_s, u"B sites-add 新站 https://new.example/"_s,
                                       u"B sites-save"_s}
        << u"luw.dat"_s << QByteArrayList{"text=\"新站\""} << QByteArrayList{"右键添加"};
    // For a setting both instances changed, B's later save holds, and the floating-window setting
    // is written only once.
    QTest::newRow("both change the hot key")
        << QByteArray()
        << QStringList{u"A settings-load"_s,
                       u"B settings-load"_s,
                       u"A settings-hotkey 16777269"_s,
                       u"A settings-save"_s,
                       u"B settings-hotkey 16777270"_s,
                       u"B settings-save"_s}
        << u"settings.dat"_s << QByteArrayList{"<showHideHotKey>16777270</showHideHotKey>", "<showFloatingWindow>"}
        << QByteArrayList{"16777269"};
    // The steps include no "B settings-save". The file is read only after both instances have
    // ended, and it must hold both instances' changes.
    QTest::newRow("each changes another setting")
        << QByteArray()
        << QStringList{u"A settings-load"_s, u"B settings-load"_s, u"A settings-hotkey 16777269"_s,
                       u"A settings-save"_s, u"B settings-floating 0"_s}
        << u"settings.dat"_s
        << QByteArrayList{"<showHideHotKey>16777269</showHideHotKey>", "<showFloatingWindow>0</showFloatingWindow>"}
        << QByteArrayList{"<showFloatingWindow>1"};
}

void TestDataFiles::twoProcessesOnOneFolder()
{
    QFETCH(QByteArray, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, file);
    QFETCH(QByteArrayList, once);
    QFETCH(QByteArrayList, absent);
    TempDataDir home;
    const QString program = QCoreApplication::applicationFilePath();
    if (!start.isEmpty())
        home.write(u"QuorvikPcAssist/"_s + file, start.replace("$PROGRAM", program.toUtf8()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points both instances at the temporary home, where their data folder is
    // QuorvikPcAssist, as the paths read and written here show.
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(QString()));
    environment.insert(u"PATH"_s, home.filePath(u"bin"_s));
    QProcess instances[2];
    for (QProcess &instance : instances) {
        instance.setProcessEnvironment(environment);
        // The helpers' errors go to the test's own output; their stdout carries only the answer
        // lines.
        instance.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        instance.start(QStringLiteral(QPA_DATA_FILE_INSTANCE), {});
        QVERIFY2(instance.waitForStarted(), qPrintable(instance.errorString()));
    }
    for (QString step : std::as_const(steps)) {
        // A step starting with 'A' goes to the first instance and any other to the second; mid(2)
        // drops the "A " or "B " prefix.
        QProcess &instance = instances[step.startsWith(u'A') ? 0 : 1];
        step = step.mid(2).replace(u"$PROGRAM"_s, program);
        instance.write(step.toUtf8() + '\n');
        // Each command must answer a single "ok" within 60 s before the next step is sent.
        QVERIFY2(instance.waitForReadyRead(60000), qPrintable(step));
        QCOMPARE(instance.readLine().trimmed(), QByteArray("ok"));
    }
    for (QProcess &instance : instances) {
        // Closing stdin ends the helper's read loop, so the helper exits.
        instance.closeWriteChannel();
        QVERIFY(instance.waitForFinished(60000));
    }
    const QByteArray result = home.read(u"QuorvikPcAssist/"_s + file);
    for (const QByteArray &text : std::as_const(once))
        QVERIFY2(result.count(text) == 1, result.constData());
    for (const QByteArray &text : std::as_const(absent))
        QVERIFY2(!result.contains(text), result.constData());
}

QPA_TEST_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
