// The built-in city, phenomenon, wind-force and wind-direction tables.
#include "CityChooser.h"
#include "CodeTable.h"
#include "MarkingTranslator.h"

#include "TestMain.h"

#include <QCompleter>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

// Needed so that QTest::addColumn and QFETCH can carry table pointers in emptyKeyInEveryTable.
Q_DECLARE_METATYPE(const CodeTable *)

namespace {

// Says which column of the city table its language reads, as a real translation would.
class ColumnTranslator : public QTranslator
{
public:
    // The column name it is given is returned only for the one context and source pair. Every
    // other lookup gets a null string, so other texts keep their source wording.
    explicit ColumnTranslator(const QString &column)
        : m_column(column)
    {
    }
    // Reporting itself as non-empty makes QCoreApplication post a LanguageChange event when the
    // translator is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return qstrcmp(context, "CityName") == 0 && qstrcmp(source, "CITY_NAME_COLUMN") == 0 ? m_column : QString();
    }

private:
    QString m_column;
};

} // namespace

// QTest runs the slots in declaration order, which puts tablesAreBuiltOnce before any other use of
// the city table.
class TestWeatherTables : public QObject
{
    Q_OBJECT

private slots:
    // First, so that its threads meet the city table before anything else has built it.
    void tablesAreBuiltOnce();
    void cityRows();
    void city_data();
    void city();
    void cityIdsAreWellFormed();
    void cityFileRows_data();
    void cityFileRows();
    void cityNamesByLanguage_data();
    void cityNamesByLanguage();
    void automaticFollowsEveryChange();
    void phenomena_data();
    void phenomena();
    void windForces_data();
    void windForces();
    void windDirections_data();
    void windDirections();
    void emptyKeyInEveryTable_data();
    void emptyKeyInEveryTable();
};

// The resource has 2566 rows, and the ids must rise strictly. All ids are nine digits, so byte
// order matches numeric order.
void TestWeatherTables::cityRows()
{
    QFile file(u":/weather/city_area_ids.tsv"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2566);
    // Ascending ids are what lets the larger id of a repeated name win.
    QByteArray previous;
    for (const QByteArray &line : lines) {
        // The id is the text before the first tab.
        const QByteArray id = line.left(line.indexOf('\t'));
        QVERIFY2(id > previous, line.constData());
        previous = id;
    }
    // The table is seven entries smaller than the file: 2566 - 7 = 2559, one per repeated name.
    QCOMPARE(cityAreaIds().size(), 2559);
}

// Lookups are exact: a 市 suffix or a trailing blank finds nothing. The last row of a province and
// ids ending in 00 are included.
void TestWeatherTables::city_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("北京") << u"北京"_s << u"101010100"_s;
    QTest::newRow("海淀") << u"海淀"_s << u"101010200"_s;
    QTest::newRow("北京市 with suffix") << u"北京市"_s << QString();
    QTest::newRow("广州") << u"广州"_s << u"101280101"_s;
    QTest::newRow("哈尔滨") << u"哈尔滨"_s << u"101050101"_s;
    QTest::newRow("农安") << u"农安"_s << u"101060102"_s;
    QTest::newRow("平谷, last of 01") << u"平谷"_s << u"101011500"_s;
    QTest::newRow("秀山, last of 04") << u"秀山"_s << u"101043600"_s;
    QTest::newRow("钓鱼岛") << u"钓鱼岛"_s << u"101231001"_s;
    QTest::newRow("路环岛") << u"路环岛"_s << u"101330103"_s;
    QTest::newRow("云林, last row") << u"云林"_s << u"101340406"_s;
    QTest::newRow("宜宾") << u"宜宾"_s << u"101271101"_s;
    QTest::newRow("宜宾县 beside 宜宾") << u"宜宾县"_s << u"101271103"_s;
    QTest::newRow("吕梁 station 00") << u"吕梁"_s << u"101101100"_s;
    QTest::newRow("咸阳 station 00") << u"咸阳"_s << u"101110200"_s;
    QTest::newRow("延安 station 00") << u"延安"_s << u"101110300"_s;
    QTest::newRow("益阳 station 00") << u"益阳"_s << u"101250700"_s;
    QTest::newRow("佛山 station 00") << u"佛山"_s << u"101280800"_s;
    // The seven repeated names keep their larger id.
    QTest::newRow("朝阳") << u"朝阳"_s << u"101071201"_s;
    QTest::newRow("通州") << u"通州"_s << u"101190509"_s;
    QTest::newRow("河南") << u"河南"_s << u"101150304"_s;
    QTest::newRow("河口") << u"河口"_s << u"101290313"_s;
    QTest::newRow("东乡") << u"东乡"_s << u"101240411"_s;
    QTest::newRow("东兴") << u"东兴"_s << u"101301403"_s;
    QTest::newRow("九龙") << u"九龙"_s << u"101320102"_s;
    QTest::newRow("unknown") << u"火星"_s << QString();
    QTest::newRow("name with a blank") << u"北京 "_s << QString();
}

void TestWeatherTables::city()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QCOMPARE(cityAreaIds().lookup(name), id);
}

// The rows must match the pattern: 101, a province number from 01 to 34, four more digits, then
// three tab-separated names. The province count is taken from characters 3 and 4 of each line. For
// example, "101230201" counts toward province 23.
void TestWeatherTables::cityIdsAreWellFormed()
{
    QFile file(u":/weather/city_area_ids.tsv"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Simplified, Traditional, English (pinyin, or Hong Kong's and Taiwan's names with a blank).
    const QRegularExpression row(u"^101(0[1-9]|[12][0-9]|3[0-4])\\d{4}\\t\\S+\\t\\S+\\t[A-Z][a-zü' A-Z]+$"_s);
    int provinces[35] = {};
    for (const QByteArray &line : file.readAll().trimmed().split('\n')) {
        const QString text = QString::fromUtf8(line);
        QVERIFY2(row.match(text).hasMatch(), qPrintable(text));
        ++provinces[text.mid(3, 2).toInt()];
    }
    // Slot 0 stays 0, because the pattern rejects province 00. The 34 counts add up to 2566, the
    // row count checked in cityRows.
    const int expected[35] = {0,   15, 12, 13, 34, 84, 51, 58,  124, 150, 112, 101, 122, 102, 79, 50, 84, 20,
                              124, 78, 92, 80, 82, 75, 94, 103, 89,  164, 110, 130, 92,  21,  3,  3,  15};
    for (int pp = 1; pp <= 34; ++pp)
        QCOMPARE(provinces[pp], expected[pp]);
}

// A missing or empty Traditional or English column falls back to the Simplified name. Blanks and
// "\r" are trimmed, and columns after the fourth are ignored.
void TestWeatherTables::cityFileRows_data()
{
    QTest::addColumn<QByteArray>("data");
    // Rows read, each "id name traditional english", joined by "|".
    QTest::addColumn<QString>("rows");
    QTest::newRow("two columns, as the service publishes it")
        << "101230201\t厦门\n"_ba << u"101230201 厦门 厦门 厦门"_s;
    QTest::newRow("four columns") << "101230201\t厦门\t廈門\tXiamen\n"_ba << u"101230201 厦门 廈門 Xiamen"_s;
    QTest::newRow("old and new rows mixed") << "101010100\t北京\n101230201\t厦门\t廈門\tXiamen"_ba
                                            << u"101010100 北京 北京 北京|101230201 厦门 廈門 Xiamen"_s;
    QTest::newRow("Windows line ends, blanks")
        << "101230201\t 厦门 \t廈門\t Xiamen\r\n"_ba << u"101230201 厦门 廈門 Xiamen"_s;
    QTest::newRow("empty Traditional name") << "101230201\t厦门\t\tXiamen"_ba << u"101230201 厦门 厦门 Xiamen"_s;
    QTest::newRow("three columns") << "101230201\t厦门\t廈門"_ba << u"101230201 厦门 廈門 厦门"_s;
    QTest::newRow("further columns ignored")
        << "101230201\t厦门\t廈門\tXiamen\tx\ty"_ba << u"101230201 厦门 廈門 Xiamen"_s;
    // Rows without a tab, a name or an all-digit id are dropped, as the letter O in "10123O201"
    // shows. Blank lines are dropped too, and neighbouring good rows are kept.
    QTest::newRow("no tab") << "101230201 厦门\n"_ba << QString();
    QTest::newRow("no name") << "101230201\t\t廈門\tXiamen\n"_ba << QString();
    QTest::newRow("no id") << "\t厦门\n"_ba << QString();
    QTest::newRow("id not a number") << "10123O201\t厦门\n"_ba << QString();
    QTest::newRow("malformed row between good ones")
        << "101010100\t北京\ngarbage\n\n101230201\t厦门"_ba << u"101010100 北京 北京 北京|101230201 厦门 厦门 厦门"_s;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestWeatherTables::cityFileRows()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, rows);
    QStringList read;
    for (const CityRow &row : parseCityRows(data))
        read.append(QStringList{row.areaId, row.name, row.traditional, row.english}.join(u' '));
    QCOMPARE(read.join(u'|'), rows);
}

// An empty column installs no translator at all, leaving the Simplified names.
void TestWeatherTables::cityNamesByLanguage_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Simplified") << QString() << u"厦门"_s;
    QTest::newRow("Traditional") << u"zh_TW"_s << u"廈門"_s;
    QTest::newRow("English") << u"en"_s << u"Xiamen"_s;
}

void TestWeatherTables::cityNamesByLanguage()
{
    QFETCH(QString, column);
    QFETCH(QString, shown);
    // Made before the language changes, it follows the change.
    CityChooser chooser;
    chooser.setAreaId(u"101230201"_s);
    ColumnTranslator translator(column);
    if (!column.isEmpty())
        QVERIFY(QCoreApplication::installTranslator(&translator));
    // The guard removes the translator on every exit, including a failing QVERIFY, so later rows
    // start from no translator.
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    // This delivers the LanguageChange that installTranslator posted, so the chooser made earlier
    // updates before its text is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(chooser.text(), shown);

    QCOMPARE(cityDisplayName(u"厦门"_s), shown);
    QCOMPARE(CityChooser::textOfAreaId(u"101230201"_s), shown);
    QVERIFY(CityChooser::choices().contains(shown));
    // Typed in any script, whatever the interface shows.
    for (const QString &typed : {u"厦门"_s, u"廈門"_s, u"Xiamen"_s, u"xiamen"_s}) {
        QString id;
        QVERIFY2(CityChooser::areaIdOfText(typed, &id), qPrintable(typed));
        QCOMPARE(id, u"101230201"_s);
    }
    // The chooser's list offers the city for its pinyin and for its name in another script.
    for (const QString &typed : {u"xiamen"_s, u"廈門"_s, u"厦门"_s}) {
        // Each completion is read by moving the completer's current row across all its matches.
        chooser.completer()->setCompletionPrefix(typed);
        QStringList offered;
        for (int i = 0; i < chooser.completer()->completionCount(); ++i) {
            chooser.completer()->setCurrentRow(i);
            offered.append(chooser.completer()->currentCompletion());
        }
        QVERIFY2(offered.contains(shown), qPrintable(typed + u": "_s + offered.join(u", ")));
    }
    // 朝陽 names two cities: only the list's text with the province picks one.
    QString id = u"unchanged"_s;
    // An ambiguous name makes areaIdOfText return false and leaves id untouched. The display text
    // of 101010300 is longer, because it adds the province, and that text maps back to the one id.
    QVERIFY(!CityChooser::areaIdOfText(u"朝陽"_s, &id));
    QCOMPARE(id, u"unchanged"_s);
    const QString chaoyang = CityChooser::textOfAreaId(u"101010300"_s);
    QVERIFY2(chaoyang.size() > cityDisplayName(u"朝阳"_s).size(), qPrintable(chaoyang));
    QVERIFY(CityChooser::areaIdOfText(chaoyang, &id));
    QCOMPARE(id, u"101010300"_s);
}

// 自动定位 is named again at each change, also from a language whose word the next one does not know.
void TestWeatherTables::automaticFollowsEveryChange()
{
    // With no city chosen, the chooser shows 自动定位. areaId then succeeds and reports an empty id.
    CityChooser chooser;
    QCOMPARE(chooser.text(), u"自动定位"_s);
    MarkingTranslator marking("CityChooser");
    // switchTo with true changes the text to its marked form, and with false changes it back. The
    // text after switching back must match the source wording again.
    MarkingTranslator::switchTo(&marking, true);
    QCOMPARE(chooser.text(), MarkingTranslator::marked(u"自动定位"_s));
    MarkingTranslator::switchTo(&marking, false);
    QCOMPARE(chooser.text(), u"自动定位"_s);
    QString id = u"unchanged"_s;
    QVERIFY(chooser.areaId(&id));
    QVERIFY(id.isEmpty());
    // A chosen city too.
    chooser.setAreaId(u"101230201"_s);
    MarkingTranslator::switchTo(&marking, true);
    MarkingTranslator::switchTo(&marking, false);
    QCOMPARE(chooser.text(), u"厦门"_s);
}

// Keys are exact two-digit strings: "1" does not find "01", and 32 falls in a gap of the 34 listed
// codes.
void TestWeatherTables::phenomena_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("00") << u"00"_s << u"晴"_s;
    QTest::newRow("01") << u"01"_s << u"多云"_s;
    QTest::newRow("05") << u"05"_s << u"雷阵雨伴有冰雹"_s;
    QTest::newRow("07") << u"07"_s << u"小雨"_s;
    QTest::newRow("31") << u"31"_s << u"强沙尘暴"_s;
    QTest::newRow("32 not listed") << u"32"_s << QString();
    QTest::newRow("53") << u"53"_s << u"霾"_s;
    QTest::newRow("99") << u"99"_s << u"未知"_s;
    QTest::newRow("one digit 1") << u"1"_s << QString();
}

void TestWeatherTables::phenomena()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(weatherPhenomena().lookup(code), name);
    QCOMPARE(weatherPhenomena().size(), 34);
}

// Wind-force codes are the ten single digits 0 to 9, so "00" and "10" find nothing.
void TestWeatherTables::windForces_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << u"0"_s << u"微风"_s;
    QTest::newRow("1") << u"1"_s << u"3-4级"_s;
    QTest::newRow("9") << u"9"_s << u"11-12级"_s;
    QTest::newRow("10, two digits") << u"10"_s << QString();
    QTest::newRow("00") << u"00"_s << QString();
}

void TestWeatherTables::windForces()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(::windForces().lookup(code), text);
    QCOMPARE(::windForces().size(), 10);
}

// Wind-direction codes are also single digits 0 to 9. Code 9 is the one the live reader maps for
// l4 "9".
void TestWeatherTables::windDirections_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << u"0"_s << u"无持续风向"_s;
    QTest::newRow("4") << u"4"_s << u"南风"_s;
    QTest::newRow("8") << u"8"_s << u"北风"_s;
    QTest::newRow("9") << u"9"_s << u"旋转风"_s;
    QTest::newRow("10") << u"10"_s << QString();
}

void TestWeatherTables::windDirections()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QCOMPARE(::windDirections().lookup(code), text);
    QCOMPARE(::windDirections().size(), 10);
}

// The table is static because each row stores only its address, which must stay valid until
// emptyKeyInEveryTable reads it.
void TestWeatherTables::emptyKeyInEveryTable_data()
{
    QTest::addColumn<const CodeTable *>("table");
    QTest::newRow("cities") << &cityAreaIds();
    QTest::newRow("phenomena") << &weatherPhenomena();
    QTest::newRow("wind forces") << &::windForces();
    QTest::newRow("wind directions") << &::windDirections();
    // A value stored under the empty key still does not answer an empty lookup.
    static CodeTable withEmptyKey;
    withEmptyKey.insert(QString(), u"101010100"_s);
    withEmptyKey.insert(u"北京"_s, u"101010100"_s);
    QTest::newRow("table holding an empty key") << static_cast<const CodeTable *>(&withEmptyKey);
}

void TestWeatherTables::emptyKeyInEveryTable()
{
    QFETCH(const CodeTable *, table);
    QVERIFY(table->size() > 0);
    // Both a null QString and an empty literal must miss, even in the table that stores a value
    // under the empty key.
    QCOMPARE(table->lookup(QString()), QString());
    QCOMPARE(table->lookup(u""_s), QString());
}

// Eight threads make the first call to cityAreaIds together. Each thread writes only its own
// index, and the vectors are read after every join.
void TestWeatherTables::tablesAreBuiltOnce()
{
    // Threads that meet on first use all get the one table, completely built.
    constexpr int kThreads = 8;
    std::vector<const CodeTable *> seen(kThreads, nullptr);
    std::vector<int> sizes(kThreads, 0);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&seen, &sizes, i] {
                seen[i] = &cityAreaIds();
                sizes[i] = seen[i]->size();
            });
        }
        for (std::thread &thread : threads)
            thread.join();
    }
    for (int i = 0; i < kThreads; ++i) {
        // Every thread must get the same table address, and each must see the finished size.
        QCOMPARE(seen[i], &cityAreaIds());
        // 2566 rows, seven names among them twice.
        QCOMPARE(sizes[i], 2559);
    }
    // A repeated insert replaces the value rather than adding a second entry, and keys are
    // case-sensitive.
    CodeTable table;
    table.insert(u"a"_s, u"1"_s);
    table.insert(u"a"_s, u"2"_s);
    QCOMPARE(table.lookup(u"a"_s), u"2"_s);
    QCOMPARE(table.lookup(u"A"_s), QString());
    QCOMPARE(table.size(), 1);
}

QPA_TEST_MAIN(TestWeatherTables)
#include "tst_weathertables.moc"
