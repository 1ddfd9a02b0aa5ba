// Settings file, data-file safety, usage reports and which addresses may be opened.
#include "DataFile.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "GlobalSettings.h"
#include "Network.h"
#include "PrivateFolder.h"
#include "TempDataDir.h"
#include "TestMain.h"
#include "UsageReport.h"
#include "VisibleText.h"
#include "WebAddress.h"
#include "XmlWriter.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Returns the whole file, or a null array when it cannot be opened, so a missing file never
// matches expected content; it reads the real settings file, which lies outside any TempDataDir.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Every slot is one test, and data-driven tests take their rows from the matching _data slot; all
// of them share the GlobalSettings singleton, so each starts from a reset.
class TestCore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test so values set through instance() by one test never reach the next one.
    void init() { GlobalSettings::instance()->resetForTest(); }

    void paths();
    void controlsShown_data();
    void controlsShown();
    void load_data();
    void load();
    void saveWritesFirstRunZero();
    void showFloatingWindowSavesAtOnceOnlyOnChange();
    void saveIntoReadOnlyFolderKeepsOldFile();
    void failedCommitKeepsOldContent();
    void brokenFileIsKeptBesideNewOne();
    void missingOrEmptyFileIsNotKept_data();
    void missingOrEmptyFileIsNotKept();
    void weatherCity_data();
    void weatherCity();
    void weatherCityRoundTrip();
    void pointRow_data();
    void pointRow();
    void todaysFileSavesUnchanged();
    void firstVersionRowsWriteBack_data();
    void firstVersionRowsWriteBack();
    void rowsSignalAndSaveThemselvesOnce();
    void reportsOneRequestPerCall();
    void reportEncodesWord_data();
    void reportEncodesWord();
    void webAddressIsOpenable_data();
    void webAddressIsOpenable();
    void noMakerSiteAsksNothing();
    void reportsOffSendsNothing();
    void onMakerSite_data();
    void onMakerSite();
    void httpsOnlyWhereItIsKeptOrShown_data();
    void httpsOnlyWhereItIsKeptOrShown();
    void dataFilesAreTheUsersAlone_data();
    void dataFilesAreTheUsersAlone();
    void dataFolderIsTheUsersAlone();
    void readOnlyDataFolderStaysReadOnly();
};

// Each input name is paired with its displayed form: invisible or direction-changing characters
// become a <U+hex> marker of at least four upper-case digits, and everything else passes through
// unchanged.
void TestCore::controlsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right-to-left override") << u"\u202Eexe.txt"_s << u"<U+202E>exe.txt"_s;
    QTest::newRow("override hidden mid-name") << u"photo\u202Egnp.exe"_s << u"photo<U+202E>gnp.exe"_s;
    QTest::newRow("isolates") << u"a\u2066b\u2069"_s << u"a<U+2066>b<U+2069>"_s;
    QTest::newRow("zero-width space and joiner") << u"记\u200B事\u200D本"_s << u"记<U+200B>事<U+200D>本"_s;
    QTest::newRow("left-to-right mark") << u"\u200Eabc"_s << u"<U+200E>abc"_s;
    QTest::newRow("byte order mark") << u"\uFEFFname"_s << u"<U+FEFF>name"_s;
    QTest::newRow("a control") << u"a\u0007b"_s << u"a<U+0007>b"_s;
    // U+E0041 takes two UTF-16 units but yields one marker carrying the full code point, not one
    // marker per unit.
    QTest::newRow("a tag character (two units)") << u"x\U000E0041"_s << u"x<U+E0041>"_s;
    // Shown as they are.
    QTest::newRow("plain Chinese") << u"记事本"_s << u"记事本"_s;
    // Text that runs right to left through its own letters holds no control characters and is not
    // marked; only explicit controls are.
    QTest::newRow("Arabic, right to left by itself") << u"مرحبا"_s << u"مرحبا"_s;
    QTest::newRow("emoji") << u"😀 笑"_s << u"😀 笑"_s;
    // A null name comes back as an empty result, so callers need no special case.
    QTest::newRow("empty") << QString() << QString();
}

void TestCore::controlsShown()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText::controlsShown(name), shown);
}

// The data folder is removed first, so the later exists() check proves that dataDirectory()
// creates the folder.
void TestCore::paths()
{
#ifdef Q_OS_WIN
    // The roaming folder (%APPDATA%), never the local one (%LOCALAPPDATA%).
    const QString roaming = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    // Without APPDATA the expected path would be just the folder name, so the test fails here
    // rather than comparing against a meaningless path.
    QVERIFY(!roaming.isEmpty());
    QVERIFY(QDir::cleanPath(roaming)
            != QDir::cleanPath(QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"))));
    const QString expected = roaming + u"/QuorvikPcAssist"_s;
#else
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/QuorvikPcAssist"_s;
#endif
    QDir(expected).removeRecursively();
    // cleanPath folds doubled or trailing separators that APPDATA may carry, matching the form
    // that dataDirectory() returns.
    QCOMPARE(DataFolders::dataDirectory(), QDir::cleanPath(expected));
    QVERIFY(QDir(expected).exists());
    // Callers join names with "/", so a trailing slash here would double it.
    QVERIFY(!DataFolders::dataDirectory().endsWith(u'/'));
    QCOMPARE(DataFolders::settingsFilePath(), DataFolders::dataDirectory() + u"/settings.dat"_s);
    // Unlike the data folder, the resources folder ends in "/Resources/", so names are appended to
    // it directly.
    QVERIFY(DataFolders::resourcesDirectory().endsWith(u"/Resources/"_s));
}

void TestCore::load_data()
{
    // Each row gives the file content and the four values expected after loading; a null array
    // means no file is written, while an empty non-null array writes an empty file.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<bool>("onlyHide");
    QTest::addColumn<int>("hotKey");
    QTest::addColumn<bool>("floating");

    // The hot key value expected whenever the file gives none.
    const int f4 = 16777267;
    QTest::newRow("no file") << QByteArray() << true << true << f4 << true;
    QTest::newRow("empty file") << QByteArray("") << true << true << f4 << true;
    // Truncated XML leaves every setting at its default, just as a missing file does.
    QTest::newRow("garbage") << QByteArray("<torvel_settings><common>") << true << true << f4 << true;
    // first_run sits directly under the root here, so without <common> it is not read and firstRun
    // stays true.
    QTest::newRow("no common") << QByteArray("<torvel_settings><first_run>0</first_run></torvel_settings>") << true
                               << true << f4 << true;
    QTest::newRow("full") << QByteArray(
        "<torvel_settings><common><first_run>0</first_run><onlyHideWhenClose>0</onlyHideWhenClose>"
        "<showHideHotKey>65</showHideHotKey><showFloatingWindow>0</showFloatingWindow></common></torvel_settings>")
                          << false << false << 65 << false;
    // The root's name is not checked: <common> is read under any root, and the two absent settings
    // keep their defaults.
    QTest::newRow("other root name") << QByteArray(
        "<whatever><common><first_run>0</first_run><showHideHotKey>66</showHideHotKey></common></whatever>")
                                     << false << true << 66 << true;
    // Only first_run is present, so onlyHideWhenClose, the hot key and the floating window read
    // their defaults of true, f4 and true.
    QTest::newRow("onlyHide absent reads true")
        << QByteArray("<torvel_settings><common><first_run>0</first_run></common></torvel_settings>") << false << true
        << f4 << true;
    // Text that is not a number reads as 0: first_run "yes" gives 0, so firstRun is false; "F5"
    // gives hot key 0; and "x" turns the floating window off.
    QTest::newRow("not a number reads 0")
        << QByteArray("<torvel_settings><common><first_run>yes</first_run><showHideHotKey>F5</showHideHotKey>"
                      "<showFloatingWindow>x</showFloatingWindow></common></torvel_settings>")
        << false << true << 0 << false;
    // No key table limits the hot key, so 123456 is kept; first_run is absent, so firstRun stays
    // true.
    QTest::newRow("hot key not in table kept as is")
        << QByteArray("<torvel_settings><common><showHideHotKey>123456</showHideHotKey></common></torvel_settings>")
        << true << true << 123456 << true;
}

void TestCore::load()
{
    QFETCH(QByteArray, content);
    TempDataDir dir;
    // For the null row the path names a file that does not exist, which exercises the missing-file
    // branch of load.
    const QString path = content.isNull() ? dir.filePath(u"settings.dat"_s) : dir.write(u"settings.dat"_s, content);
    GlobalSettings *s = GlobalSettings::instance();
    QSignalSpy finished(s, &GlobalSettings::loadFinished);
    s->load(path);
    // loadFinished fires exactly once whether the file is missing, broken or good.
    QCOMPARE(finished.count(), 1);
    QTEST(s->firstRun(), "firstRun");
    QTEST(s->onlyHideWhenClose(), "onlyHide");
    QTEST(s->hotKey(), "hotKey");
    QTEST(s->showFloatingWindow(), "floating");
}

// Saving always writes first_run 0, so the next start is not a first run, while this session still
// sees firstRun() true.
void TestCore::saveWritesFirstRunZero()
{
    TempDataDir dir;
    const QString path = dir.write(u"settings.dat"_s,
                                   "<torvel_settings><common><first_run>1</first_run></common></torvel_settings>");
    GlobalSettings *s = GlobalSettings::instance();
    s->load(path);
    QVERIFY(s->firstRun());
    QVERIFY(s->save(path));
    QVERIFY(s->firstRun()); // only the file records the change
    // The layout is fixed: four-space indents per level, one element per line, a final newline,
    // and the three settings absent from the file written at their defaults.
    const QByteArray expected = "<torvel_settings>\n"
                                "    <common>\n"
                                "        <first_run>0</first_run>\n"
                                "        <onlyHideWhenClose>1</onlyHideWhenClose>\n"
                                "        <showHideHotKey>16777267</showHideHotKey>\n"
                                "        <showFloatingWindow>1</showFloatingWindow>\n"
                                "    </common>\n"
                                "</torvel_settings>\n";
    QCOMPARE(dir.read(u"settings.dat"_s), expected);
}

void TestCore::weatherCity_data()
{
    // The city survives loading only as the nine-ASCII-digit id shown; a seven-digit id,
    // full-width digits or a name leave no city. Coordinates stay only when both parse and the
    // latitude is in range.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("city");
    QTest::addColumn<bool>("coordinates");
    // head also sets first_run 0 and hot key 65, so the test can check that the other settings
    // load unchanged beside any city element.
    const QByteArray head = "<torvel_settings><common><first_run>0</first_run><showHideHotKey>65</showHideHotKey>";
    const QByteArray tail = "</common></torvel_settings>";
    // An older file without the element loads with no city and no coordinates.
    QTest::newRow("older file without it") << head + tail << QString() << false;
    QTest::newRow("empty") << head + "<weatherCity/>" + tail << QString() << false;
    QTest::newRow("area id") << head + "<weatherCity>101280101</weatherCity>" + tail << u"101280101"_s << false;
    QTest::newRow("with coordinates") << head
            + "<weatherCity latitude=\"23.11667\" longitude=\"113.25\">101280101</weatherCity>"
            + tail << u"101280101"_s << true;
    // A latitude of 123 is out of range, so the coordinates are dropped while the city id is kept.
    QTest::newRow("coordinates out of range")
        << head + "<weatherCity latitude=\"123\" longitude=\"113.25\">101280101</weatherCity>" + tail << u"101280101"_s
        << false;
    QTest::newRow("coordinates not numbers")
        << head + "<weatherCity latitude=\"nan\" longitude=\"x\">101280101</weatherCity>" + tail << u"101280101"_s
        << false;
    QTest::newRow("a name, not an id") << head + "<weatherCity>广州</weatherCity>" + tail << QString() << false;
    QTest::newRow("too short") << head + "<weatherCity>1012801</weatherCity>" + tail << QString() << false;
    QTest::newRow("wide digits") << head + "<weatherCity>１０１２８０１０１</weatherCity>" + tail << QString() << false;
}

// The city is a new element: any file loads, the other settings as before.
void TestCore::weatherCity()
{
    QFETCH(QByteArray, content);
    TempDataDir dir;
    GlobalSettings *s = GlobalSettings::instance();
    // A city is set before loading, so the rows expecting an empty city prove that load clears it
    // rather than keeping 101010100.
    s->setWeatherCity(u"101010100"_s);
    s->load(dir.write(u"settings.dat"_s, content));
    QTEST(s->weatherCity(), "city");
    QTEST(s->hasWeatherCityCoordinates(), "coordinates");
    QCOMPARE(s->hotKey(), 65);
    QVERIFY(!s->firstRun());
}

void TestCore::weatherCityRoundTrip()
{
    TempDataDir dir;
    const QString path = dir.filePath(u"settings.dat"_s);
    GlobalSettings *s = GlobalSettings::instance();
    s->setWeatherCity(u"101010300"_s);
    // Finite coordinates are accepted and return true; the NaN pair on the next line is refused
    // with false and leaves these in place, as the checks after the reload confirm.
    QVERIFY(s->setWeatherCityCoordinates(39.92149, 116.48641));
    QVERIFY(!s->setWeatherCityCoordinates(std::numeric_limits<double>::quiet_NaN(), 1));
    QVERIFY(s->save(path));
    // The reset between save and load makes the checked values come from the file, not from
    // memory.
    s->resetForTest();
    s->load(path);
    QCOMPARE(s->weatherCity(), u"101010300"_s);
    QVERIFY(s->hasWeatherCityCoordinates());
    // Exact double comparison holds because save writes enough digits to give back the same
    // double, as the 17-digit latitude in todaysFileSavesUnchanged shows.
    QCOMPARE(s->weatherCityLatitude(), 39.92149);
    QCOMPARE(s->weatherCityLongitude(), 116.48641);

    // Another city forgets the coordinates; automatic location leaves no element.
    s->setWeatherCity(u"101280101"_s);
    // Choosing a different city drops the stored coordinates.
    QVERIFY(!s->hasWeatherCityCoordinates());
    s->setWeatherCity(QString());
    QVERIFY(s->save(path));
    // An empty city, which leaves the location automatic, writes no weatherCity element at all.
    QVERIFY(!dir.read(u"settings.dat"_s).contains("weatherCity"));
}

void TestCore::pointRow_data()
{
    // An invalid QVariant in the position column means the default (no position) is expected after
    // loading.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QVariant>("position");
    QTest::newRow("absent") << QByteArray() << QVariant();
    // Negative coordinates are kept as they are.
    QTest::newRow("placed") << QByteArray("<floatingWindowPosition x=\"-1200\" y=\"340\"/>")
                            << QVariant(QPoint(-1200, 340));
    QTest::newRow("no y") << QByteArray("<floatingWindowPosition x=\"12\"/>") << QVariant();
    // Both attributes must be plain integers: "a" fails, and so does "1e3", even though it is
    // numeric.
    QTest::newRow("not numbers") << QByteArray("<floatingWindowPosition x=\"a\" y=\"1e3\"/>") << QVariant();
}

// A row's element loads into the row, or leaves the default; the position survives a save.
void TestCore::pointRow()
{
    QFETCH(QByteArray, element);
    QFETCH(QVariant, position);
    TempDataDir dir;
    GlobalSettings *s = GlobalSettings::instance();
    // A position is set first, so the rows expecting none prove that load resets it to the
    // default.
    s->setValue(GlobalSettings::FloatingWindowPosition, QPoint(5, 5));
    const QString path = dir.write(u"settings.dat"_s,
                                   "<torvel_settings><common><first_run>0</first_run>" + element
                                       + "</common></torvel_settings>");
    s->load(path);
    QCOMPARE(s->value(GlobalSettings::FloatingWindowPosition), position);
    QVERIFY(s->save(path));
    s->resetForTest();
    s->load(path);
    QCOMPARE(s->value(GlobalSettings::FloatingWindowPosition), position);
    // The element is written only when a position is held, so a file without one gains no empty
    // element on saving.
    QCOMPARE(dir.read(u"settings.dat"_s).contains("floatingWindowPosition"), position.isValid());
}

// A file of the version before the rows (the four elements and a city) is written back byte for
// byte; new rows come after the four, which keep their place.
void TestCore::todaysFileSavesUnchanged()
{
    // This is exactly what save produces for these values, 17-digit latitude included, so a load
    // followed by a save leaves the bytes unchanged.
    const QByteArray today
        = "<torvel_settings>\n"
          "    <common>\n"
          "        <first_run>0</first_run>\n"
          "        <onlyHideWhenClose>0</onlyHideWhenClose>\n"
          "        <showHideHotKey>65</showHideHotKey>\n"
          "        <showFloatingWindow>1</showFloatingWindow>\n"
          "        <weatherCity latitude=\"23.116669999999999\" longitude=\"113.25\">101280101</weatherCity>\n"
          "    </common>\n"
          "</torvel_settings>\n";
    TempDataDir dir;
    const QString path = dir.write(u"settings.dat"_s, today);
    GlobalSettings *s = GlobalSettings::instance();
    s->load(path);
    QVERIFY(s->save(path));
    QCOMPARE(dir.read(u"settings.dat"_s), today);

    // setValue returns true when it accepts the value.
    QVERIFY(s->setValue(GlobalSettings::FloatingWindowPosition, QPoint(7, 8)));
    QVERIFY(s->save(path));
    QByteArray expected = today;
    // The new row goes after everything already in <common>, the weatherCity line included, at the
    // same eight-space indent.
    expected.replace("</common>", "    <floatingWindowPosition x=\"7\" y=\"8\"/>\n    </common>");
    QCOMPARE(dir.read(u"settings.dat"_s), expected);
}

void TestCore::firstVersionRowsWriteBack_data()
{
    // The elements are spliced in after first_run; written holds the lines expected between
    // first_run and </common>, with no city line because none is loaded.
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QByteArray>("written");
    const QByteArray defaults = "        <onlyHideWhenClose>1</onlyHideWhenClose>\n"
                                "        <showHideHotKey>16777267</showHideHotKey>\n"
                                "        <showFloatingWindow>1</showFloatingWindow>\n";
    QTest::newRow("absent, written at their defaults") << QByteArray() << defaults;
    QTest::newRow("set") << QByteArray("<onlyHideWhenClose>0</onlyHideWhenClose><showHideHotKey>65</showHideHotKey>"
                                       "<showFloatingWindow>0</showFloatingWindow>")
                         << QByteArray("        <onlyHideWhenClose>0</onlyHideWhenClose>\n"
                                       "        <showHideHotKey>65</showHideHotKey>\n"
                                       "        <showFloatingWindow>0</showFloatingWindow>\n");
    // Text that is not a number is written back as 0, so the original text is not preserved.
    QTest::newRow("not numbers read as 0")
        << QByteArray("<onlyHideWhenClose>yes</onlyHideWhenClose><showHideHotKey>F5</showHideHotKey>"
                      "<showFloatingWindow>x</showFloatingWindow>")
        << QByteArray("        <onlyHideWhenClose>0</onlyHideWhenClose>\n"
                      "        <showHideHotKey>0</showHideHotKey>\n"
                      "        <showFloatingWindow>0</showFloatingWindow>\n");
}

// The first version's three settings are always written, in their place after first_run.
void TestCore::firstVersionRowsWriteBack()
{
    QFETCH(QByteArray, elements);
    QFETCH(QByteArray, written);
    TempDataDir dir;
    const QString path = dir.write(u"settings.dat"_s,
                                   "<torvel_settings><common><first_run>0</first_run>" + elements
                                       + "</common></torvel_settings>");
    GlobalSettings *s = GlobalSettings::instance();
    s->load(path);
    QVERIFY(s->save(path));
    // The whole file is compared, so the order of the elements and their indentation are checked
    // as well.
    QCOMPARE(dir.read(u"settings.dat"_s),
             "<torvel_settings>\n    <common>\n        <first_run>0</first_run>\n" + written
                 + "    </common>\n</torvel_settings>\n");
}

// changed fires once per key whose value actually changes, carrying that key; the save is
// deferred, so several changes are written together in a single file.
void TestCore::rowsSignalAndSaveThemselvesOnce()
{
    GlobalSettings *s = GlobalSettings::instance();
    const QString path = DataFolders::settingsFilePath();
    // The file is removed so that its appearance shows a save has happened.
    QFile::remove(path);
    QSignalSpy changed(s, &GlobalSettings::changed);
    QVERIFY(s->setValue(GlobalSettings::FloatingWindowPosition, QPoint(1, 2)));
    s->setWeatherCity(u"101010100"_s);
    // A string is not a point, so setValue refuses it with false and emits nothing.
    QVERIFY(!s->setValue(GlobalSettings::FloatingWindowPosition, u"1,2"_s)); // not a point
    // Setting the value already held returns true but emits no signal, so the count stays at 2.
    QVERIFY(s->setValue(GlobalSettings::FloatingWindowPosition, QPoint(1, 2))); // unchanged
    QCOMPARE(changed.count(), 2);
    // The signals come in the order the values were set: the position first, then the city.
    QCOMPARE(changed.at(0).at(0).value<GlobalSettings::Key>(), GlobalSettings::FloatingWindowPosition);
    QCOMPARE(changed.at(1).at(0).value<GlobalSettings::Key>(), GlobalSettings::WeatherCity);
    // Written once, after the changes made together.
    QVERIFY(!QFile::exists(path));
    // QTRY_VERIFY runs the event loop until the deferred save has written the file, or gives up
    // after its timeout.
    QTRY_VERIFY(QFile::exists(path));
    const QByteArray written = fileBytes(path);
    QVERIFY(written.contains("<floatingWindowPosition x=\"1\" y=\"2\"/>"));
    QVERIFY(written.contains(">101010100</weatherCity>"));

    // Coordinates looked up for the same city are saved but change no choice.
    QVERIFY(s->setWeatherCityCoordinates(39.9, 116.4));
    QCOMPARE(changed.count(), 2);
    s->flushSave();
    // 39.9 is written as 39.899999999999999, the 17-digit form of the nearest double.
    QVERIFY(fileBytes(path).contains("latitude=\"39.899999999999999\""));
}

// After the reset the floating window is already shown, so setting true changes nothing and writes
// nothing; setting false writes the file at once, with no deferred save to wait for.
void TestCore::showFloatingWindowSavesAtOnceOnlyOnChange()
{
    GlobalSettings *s = GlobalSettings::instance();
    const QString path = DataFolders::settingsFilePath();
    QFile::remove(path);
    s->setValue(GlobalSettings::ShowFloatingWindow, true);
    QVERIFY(!QFile::exists(path));
    s->setValue(GlobalSettings::ShowFloatingWindow, false);
    QVERIFY(QFile::exists(path));
    // Reloading proves that the written file holds the new value.
    s->load(path);
    QVERIFY(!s->showFloatingWindow());
}

void TestCore::saveIntoReadOnlyFolderKeepsOldFile()
{
    // No new file can be made beside the old one, for root too: the old file's name leaves no
    // room for the temporary file's suffix (names end at 255 bytes).
    TempDataDir dir;
    const QByteArray old = "<torvel_settings><common><first_run>0</first_run></common></torvel_settings>";
    // 251 's' characters plus ".dat" make the full 255.
    const QString name = QString(251, u's') + u".dat"_s;
    const QString path = dir.write(name, old);
    GlobalSettings *s = GlobalSettings::instance();
    // The hot key is changed so that the save would write content different from the old file.
    s->setValue(GlobalSettings::HotKey, 65);
    // save reports the failure by returning false.
    QVERIFY(!s->save(path));
    QCOMPARE(dir.read(name), old);
    // Only the old file remains in the folder: no partly written temporary file is left behind.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{name});
    // A failed save leaves the value in memory as it was set.
    QCOMPARE(s->hotKey(), 65);
}

void TestCore::failedCommitKeepsOldContent()
{
    // Runs for root too: a folder in the file's place makes the final rename fail.
    TempDataDir dir;
    // The folder lup.dat, holding keep.txt, occupies the path that writeAtomically targets.
    const QString path = dir.write(u"lup.dat/keep.txt"_s, "old");
    // writeAtomically reports the failed rename by returning false.
    QVERIFY(!DataFile::writeAtomically(dir.filePath(u"lup.dat"_s), "new"));
    QCOMPARE(dir.read(u"lup.dat/keep.txt"_s), QByteArray("old"));
    // entryList(QDir::Files) leaves out the lup.dat folder, so an empty list means no temporary
    // file was left in the parent.
    QCOMPARE(QDir(dir.filePath(u"."_s)).entryList(QDir::Files), QStringList());
    Q_UNUSED(path)
}

// Saving over a file that failed to parse first keeps its bytes in "<name>.broken", then writes a
// new file that loads.
void TestCore::brokenFileIsKeptBesideNewOne()
{
    TempDataDir dir;
    // The file is cut off in the middle of a closing tag, so it cannot be parsed.
    const QByteArray broken = "<torvel_settings><common><first_run>0</first_r";
    const QString path = dir.write(u"settings.dat"_s, broken);
    GlobalSettings *s = GlobalSettings::instance();
    s->load(path);
    QVERIFY(s->save(path));
    // The copy holds the broken bytes exactly.
    QCOMPARE(dir.read(u"settings.dat.broken"_s), broken);
    XmlNode root;
    // The newly written file loads as Loaded.
    QCOMPARE(DataFile::load(path, DataFile::limits(16), &root), DataFile::Loaded);

    // Once kept, later saves leave the copy alone.
    QFile::remove(path + u".broken"_s);
    QVERIFY(s->save(path));
    QVERIFY(!QFile::exists(path + u".broken"_s));
}

void TestCore::missingOrEmptyFileIsNotKept_data()
{
    // A missing file and a whitespace-only file both count as Missing, not broken, so saving over
    // either makes no .broken copy.
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void TestCore::missingOrEmptyFileIsNotKept()
{
    QFETCH(bool, create);
    TempDataDir dir;
    // "  \n" holds only whitespace, so it contains no data to keep.
    const QString path = create ? dir.write(u"luw.dat"_s, "  \n") : dir.filePath(u"luw.dat"_s);
    XmlNode root;
    QCOMPARE(DataFile::load(path, DataFile::limits(16), &root), DataFile::Missing);
    XmlWriter out;
    out.startElement(u"root"_s);
    QVERIFY(DataFile::save(path, out.finish()));
    QVERIFY(!QFile::exists(path + u".broken"_s));
    // A lone started element is finished by XmlWriter as the empty tag "<root/>" with a final
    // newline.
    QCOMPARE(dir.read(u"luw.dat"_s), QByteArray("<root/>\n"));
}

void TestCore::reportsOneRequestPerCall()
{
    // The fake network records each requested URL instead of sending it.
    FakeNetworkAccessManager *net = installFakeNetwork();
    // Five identical reports stay five requests; none are merged away.
    for (int i = 0; i < 5; ++i)
        reportAction(u"wb"_s);
    // A report's address is makerSite() followed by "stat.aspx?action=" and the word.
    const QString expected = Endpoints::makerSite() + u"stat.aspx?action=wb"_s;
    // Two leave at once, the others as those end.
    QTRY_COMPARE(net->requests().size(), 5);
    for (const QUrl &url : net->requests())
        QCOMPARE(url.toString(), expected);
}

void TestCore::reportEncodesWord_data()
{
    // The word becomes the action value, percent-encoded as UTF-8: & as %26 so it starts no new
    // pair, # as %23 so it starts no fragment, and a space as %20.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("query");
    QTest::newRow("chinese") << u"wb_百度"_s << u"action=wb_%E7%99%BE%E5%BA%A6"_s;
    QTest::newRow("ampersand") << u"wb_A&B"_s << u"action=wb_A%26B"_s;
    QTest::newRow("hash and space") << u"wb_C# 教程"_s << u"action=wb_C%23%20%E6%95%99%E7%A8%8B"_s;
}

void TestCore::reportEncodesWord()
{
    QFETCH(QString, word);
    QFETCH(QString, query);
    FakeNetworkAccessManager *net = installFakeNetwork();
    reportAction(word);
    // One report leaves at once, so there is no need to wait.
    QCOMPARE(net->requests().size(), 1);
    const QUrl url = net->requests().first();
    QCOMPARE(url.query(QUrl::FullyEncoded), query);
    // An empty fragment confirms the # stayed inside the query.
    QCOMPARE(url.fragment(), QString());
}

void TestCore::webAddressIsOpenable_data()
{
    // web is the result expected for the default schemes and for Web, webAndFtp the result for
    // WebAndFtp; only http and https with a host pass, and ftp passes only with WebAndFtp.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("webAndFtp");
    QTest::newRow("http") << u"http://www.quorvik.cn/download.html"_s << true << true;
    QTest::newRow("https with port and query") << u"https://example.com:8443/a?b=1#c"_s << true << true;
    // Schemes match regardless of case.
    QTest::newRow("upper-case scheme") << u"HTTPS://Example.com/"_s << true << true;
    // A host outside ASCII is accepted.
    QTest::newRow("chinese host") << u"http://例子.测试/"_s << true << true;
    QTest::newRow("ftp") << u"ftp://ftp.example.com/pub/"_s << false << true;
    QTest::newRow("file url") << u"file:///etc/passwd"_s << false << false;
    QTest::newRow("file url with host") << u"file://server/share/x.exe"_s << false << false;
    QTest::newRow("bare local path") << u"/usr/bin/xterm"_s << false << false;
    QTest::newRow("windows path") << u"C:\\Windows\\notepad.exe"_s << false << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false << false;
    QTest::newRow("mailto") << u"mailto:a@example.com"_s << false << false;
    // http with an empty host is refused.
    QTest::newRow("http without host") << u"http:///path"_s << false << false;
    // Text without a scheme parses as a relative URL, which is refused.
    QTest::newRow("relative") << u"www.example.com/page"_s << false << false;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("smb") << u"smb://server/share"_s << false << false;
}

void TestCore::webAddressIsOpenable()
{
    QFETCH(QString, text);
    QFETCH(bool, web);
    QFETCH(bool, webAndFtp);
    // TolerantMode parses the text as typed input would be parsed.
    const QUrl url(text, QUrl::TolerantMode);
    // Calling without a schemes argument must behave exactly like Schemes::Web.
    QCOMPARE(WebAddress::isOpenable(url), web);
    QCOMPARE(WebAddress::isOpenable(url, WebAddress::Schemes::Web), web);
    QCOMPARE(WebAddress::isOpenable(url, WebAddress::Schemes::WebAndFtp), webAndFtp);
}

// With no maker site set, every address built from it is empty, nothing counts as lying on it, and
// neither reports nor list fetches send anything.
void TestCore::noMakerSiteAsksNothing()
{
    FakeNetworkAccessManager *net = installFakeNetwork();
    Endpoints::setMakerSiteForTest(QString());
    QVERIFY(!Endpoints::hasMakerSite());
    QVERIFY(Endpoints::makerSiteUrl(u"websites.xml"_s).isEmpty());
    QVERIFY(Endpoints::holidayTableUrl().isEmpty());
    // An address under the test maker site is not treated as on the maker site once none is set.
    QVERIFY(!Endpoints::isOnMakerSite(QUrl(testMakerSite() + u"setup.exe"_s)));
    reportAction(u"login"_s);
    reportAction(u"wb_新闻"_s);
    // networkGet refuses the empty list address and returns null.
    QVERIFY(!networkGet(Endpoints::makerSiteUrl(u"promotions.xml"_s), RequestKind::List));
    // The test maker site is restored before the event loop runs, so a request queued while none
    // was set would be sent and show up in the check below.
    qpaUseTestMakerSite();
    QCoreApplication::processEvents();
    QCOMPARE(net->requests(), QList<QUrl>());
}

// The user's "发送匿名使用统计" switch.
void TestCore::reportsOffSendsNothing()
{
    FakeNetworkAccessManager *net = installFakeNetwork();
    GlobalSettings *settings = GlobalSettings::instance();
    // The guard switches reports back on even if a check fails and the test returns early.
    const auto restore = qScopeGuard([settings] { settings->setValue(GlobalSettings::SendUsageReports, true); });
    QVERIFY(settings->setValue(GlobalSettings::SendUsageReports, false));
    reportAction(u"login"_s);
    // processEvents gives any queued report the chance to leave before the check.
    QCoreApplication::processEvents();
    QVERIFY(net->requests().isEmpty());
    QVERIFY(settings->setValue(GlobalSettings::SendUsageReports, true));
    reportAction(u"login"_s);
    // Once reports are on again, the request leaves at once, so the count is checked without
    // waiting.
    QCOMPARE(net->requests().size(), 1);
}

void TestCore::onMakerSite_data()
{
    // The test maker site's host is the one in the first row: only https on exactly that host
    // counts, with its case ignored.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("on");
    QTest::newRow("https on the host") << u"https://www.quorvik.example/setup.exe"_s << true;
    QTest::newRow("host in capitals") << u"https://WWW.Quorvik.Example/a/b.exe"_s << true;
    QTest::newRow("plain http") << u"http://www.quorvik.example/setup.exe"_s << false;
    QTest::newRow("another host") << u"https://evil.example/setup.exe"_s << false;
    // A host that merely ends with the maker site's name is a different host.
    QTest::newRow("a host ending like it") << u"https://xwww.quorvik.example/setup.exe"_s << false;
    // Sub-domains do not count either.
    QTest::newRow("a sub-domain") << u"https://dl.www.quorvik.example/setup.exe"_s << false;
    // Here the maker site's name is only user info; the real host is evil.example.
    QTest::newRow("user info naming it") << u"https://www.quorvik.example@evil.example/"_s << false;
    QTest::newRow("ftp") << u"ftp://www.quorvik.example/setup.exe"_s << false;
    QTest::newRow("file") << u"file:///www.quorvik.example/setup.exe"_s << false;
}

void TestCore::onMakerSite()
{
    QFETCH(QString, address);
    QFETCH(bool, on);
    // StrictMode parses the address without repairing it, so it is checked as given.
    QCOMPARE(Endpoints::isOnMakerSite(QUrl(address, QUrl::StrictMode)), on);
}

void TestCore::httpsOnlyWhereItIsKeptOrShown_data()
{
    // The kind is stored as an int and converted back to RequestKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("plainHttp");
    // Lists, release file, pictures, holiday table and reports: https only. The weather and the
    // IP location are the configured services' own affair.
    QTest::newRow("list") << int(RequestKind::List) << false;
    QTest::newRow("release file") << int(RequestKind::Version) << false;
    QTest::newRow("picture") << int(RequestKind::Picture) << false;
    QTest::newRow("report") << int(RequestKind::Report) << false;
    QTest::newRow("holiday table") << int(RequestKind::Holidays) << false;
    QTest::newRow("weather") << int(RequestKind::Weather) << true;
    QTest::newRow("location") << int(RequestKind::Location) << true;
}

void TestCore::httpsOnlyWhereItIsKeptOrShown()
{
    QFETCH(int, kind);
    QFETCH(bool, plainHttp);
    FakeNetworkAccessManager *net = installFakeNetwork();
    // The same host is asked for twice, once over https and once over plain http.
    QNetworkReply *secure = networkGet(QUrl(u"https://host.example/a"_s), RequestKind(kind));
    QNetworkReply *plain = networkGet(QUrl(u"http://host.example/a"_s), RequestKind(kind));
    QVERIFY(secure);
    // A plain-http request that is refused returns null and never reaches the network.
    QCOMPARE(plain != nullptr, plainHttp);
    // Only the requests actually made are recorded: one when plain http is refused, two when it is
    // allowed.
    QCOMPARE(net->requests().size(), plainHttp ? 2 : 1);
    if (kind != int(RequestKind::Report)) {
        delete secure;
        // plain may be null, and deleting a null pointer does nothing.
        delete plain;
    }
}

namespace {
// The Unix mode bits of a file, from Qt's owner, group and other flags.
int unixMode(const QString &path)
{
    // Qt puts the owner bits at 0x7000, the group bits at 0x0070 and the others at 0x0007; for
    // example, 0644 arrives as 0x6044 and gives 6<<6 | 4<<3 | 4 = 0644. The current-user bits at
    // 0x0700 are ignored.
    const int p = int(QFile::permissions(path));
    return ((p >> 12) & 7) << 6 | ((p >> 4) & 7) << 3 | (p & 7);
}

QFileDevice::Permissions fromUnixMode(int mode)
{
    // The owner bits are written into both the owner and the current-user places, so 0600 becomes
    // 0x6600.
    return QFileDevice::Permissions(((mode >> 6) & 7) << 12 | ((mode >> 6) & 7) << 8 | ((mode >> 3) & 7) << 4
                                    | (mode & 7));
}
} // namespace

void TestCore::dataFilesAreTheUsersAlone_data()
{
    // Each row gives the file's Unix mode before the save.
    QTest::addColumn<int>("before"); // 0: no file yet
    QTest::newRow("new file") << 0;
    QTest::newRow("readable by all") << 0644;
    QTest::newRow("writable by all") << 0666;
    QTest::newRow("the user's already") << 0600;
}

void TestCore::dataFilesAreTheUsersAlone()
{
    QFETCH(int, before);
    // The mode checks rely on Unix permissions.
    if (QSysInfo::productType() == u"windows")
        QSKIP("Windows has no Unix modes");
    TempDataDir dir;
    const QString path = dir.filePath(u"schedules.dat"_s);
    if (before) {
        dir.write(u"schedules.dat"_s, "<old/>");
        // The mode is checked after setting it, so the final 0600 is known to come from the save.
        QVERIFY(QFile::setPermissions(path, fromUnixMode(before)));
        QCOMPARE(unixMode(path), before);
    }
    XmlWriter out;
    out.startElement(u"root"_s);
    QVERIFY(DataFile::save(path, out.finish()));
    // Whatever mode the file had before, DataFile::save leaves it at 0600.
    QCOMPARE(unixMode(path), 0600);
    QVERIFY(QFile::setPermissions(path, fromUnixMode(0644)));
    // writeAtomically also resets a widened mode to 0600.
    QVERIFY(DataFile::writeAtomically(path, "cache"));
    QCOMPARE(unixMode(path), 0600);
}

// PrivateFolder::make narrows an existing folder to 0700 and the files in it to 0600, but it
// leaves alone the file that a link inside points to.
void TestCore::dataFolderIsTheUsersAlone()
{
    if (QSysInfo::productType() == u"windows")
        QSKIP("Windows has no Unix modes");
    TempDataDir dir;
    const QString folder = dir.filePath(u"QuorvikPcAssist"_s);
    const QString file = dir.write(u"QuorvikPcAssist/luw.dat"_s, "<root/>");
    const QString outside = dir.write(u"elsewhere.txt"_s, "the user's own");
    QVERIFY(QFile::setPermissions(file, fromUnixMode(0644)));
    QVERIFY(QFile::setPermissions(outside, fromUnixMode(0644)));
    // The link lives inside the folder but leads to a file outside it.
    QVERIFY(QFile::link(outside, folder + u"/link.dat"_s));
    // The folder starts out open to others, so the 0700 afterwards shows that make narrowed it.
    QVERIFY(QFile::setPermissions(folder, fromUnixMode(0755)));

    QVERIFY(PrivateFolder::make(folder));
    QCOMPARE(unixMode(folder), 0700);
    QCOMPARE(unixMode(file), 0600);
    // What a link leads to is not the program's to change.
    QCOMPARE(unixMode(outside), 0644);
    // A folder not there yet is made with its parents, the user's alone.
    const QString fresh = dir.filePath(u"a/b/QuorvikPcAssist"_s);
    // A folder not there yet is made along with its missing parents.
    QVERIFY(PrivateFolder::make(fresh));
    QCOMPARE(unixMode(fresh), 0700);
}

void TestCore::readOnlyDataFolderStaysReadOnly()
{
    if (QSysInfo::productType() == u"windows")
        QSKIP("Windows has no Unix modes");
    TempDataDir dir;
    const QString folder = dir.filePath(u"QuorvikPcAssist"_s);
    const QByteArray old = "<root><website/></root>\n";
    const QString file = dir.write(u"QuorvikPcAssist/luw.dat"_s, old);
    // Owner, group and others may all read, but nobody may write.
    QVERIFY(QFile::setPermissions(file, fromUnixMode(0444)));
    QVERIFY(QFile::setPermissions(folder, fromUnixMode(0550)));
    // The guard makes the folder writable again once the test ends, since entries cannot be
    // removed from a folder without write permission.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, fromUnixMode(0700)); });
    // The user made them read-only: they stay so; only what others may do goes.
    QVERIFY(PrivateFolder::make(folder));
    // 0550 becomes 0500 and 0444 becomes 0400: the group and other bits are cleared, and the owner
    // gains no write bit.
    QCOMPARE(unixMode(folder), 0500);
    QCOMPARE(unixMode(file), 0400);
    QStringList told;
    // The reporter collects the messages that DataFile reports into told.
    DataFile::setReporter([&told](const QString &message) { told << message; });
    // Clearing the reporter on exit stops it from being called after told has gone out of scope.
    const auto quiet = qScopeGuard([] { DataFile::setReporter({}); });
    XmlWriter out;
    out.startElement(u"root"_s);
    // The save may still succeed when run by the superuser, so the checks below depend on the
    // result.
    const bool saved = DataFile::save(file, out.finish());
    // The file is never made writable; a save the system refuses is told and keeps the file
    // (the superuser writes anyway).
    QCOMPARE(unixMode(file), 0400);
    QCOMPARE(unixMode(folder), 0500);
    if (!saved) {
        // A refused save produces exactly one message, and that message begins with the prefix
        // shown.
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(u"保存失败："_s));
        QCOMPARE(dir.read(u"QuorvikPcAssist/luw.dat"_s), old);
    }
}

QPA_TEST_MAIN(TestCore)
#include "tst_core.moc"
