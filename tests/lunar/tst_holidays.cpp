// Tests of the official holiday table: the shipped years, working days, and refused tables.
#include "HolidayTable.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An arrangement as the notices state it: ranges of days off and single make-up working days.
struct Arrangement
{
    // Checks the official holiday table: the shipped data's row and year counts, and its round
    // trip through parse and toTsv. Every day of three sample years is checked against the
    // published arrangement, and years the table does not cover are checked for the weekday
    // fallback. Malformed texts must be refused with the target left untouched, while a byte-order
    // mark and CRLF line ends are accepted. addHolidayYears and merge replace whole years, and
    // cleanup calls resetHolidayTable after each test function so those changes never reach the
    // next test. Rows are tab-separated: date, name, kind (0 day off, 1 make-up workday) and
    // festival.
    QList<std::pair<QDate, QDate>> daysOff;
    QList<QDate> makeUpDays;

    // Ranges are inclusive at both ends, so a one-day holiday is a range whose first and second
    // are the same date.
    bool isDayOff(const QDate &date) const
    {
        return std::any_of(daysOff.begin(), daysOff.end(),
                           [&](const auto &range) { return date >= range.first && date <= range.second; });
    }
};

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Reads the data file from the source tree. If it cannot be opened the result is empty, and parse
// refuses empty text, so the tests that use it fail instead of passing on nothing.
QByteArray shippedText()
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/src/calendar/data/cn_holidays.tsv"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Registers Arrangement with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Arrangement)

class TestHolidays : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, so years added by addHolidayYears never leak into later
    // tests.
    void cleanup() { resetHolidayTable(); }

    void shippedTable();
    void yearDayByDay_data();
    void yearDayByDay();
    void yearsOutsideFallBackToWeekdays_data();
    void yearsOutsideFallBackToWeekdays();
    void refusedTables_data();
    void refusedTables();
    void acceptedSpellings();
    void newerYearsReplaceWholeYears();
    void mergeRefusesADayClaimedTwice();
};

void TestHolidays::shippedTable()
{
    const HolidayTable &table = holidayTable();
    QCOMPARE(table.size(), 858);
    QCOMPARE(table.years().size(), 25);
    QCOMPARE(table.years().first(), 2002);
    QCOMPARE(table.years().last(), 2026);
    // The compiled-in resource is the file in the source tree, and it survives its own writer.
    HolidayTable fromSource;
    QVERIFY(HolidayTable::parse(shippedText(), &fromSource));
    // Parsing the source file must give the same text as the built-in table, and write-then-parse
    // must reproduce it, so toTsv emits nothing parse rejects.
    QCOMPARE(fromSource.toTsv(), table.toTsv());
    HolidayTable again;
    QVERIFY(HolidayTable::parse(table.toTsv(), &again));
    QCOMPARE(again.toTsv(), table.toTsv());
    // A New Year's make-up day of December belongs to the next year's arrangement.
    const HolidayTable::Day dec31 = table.day(d(2005, 12, 31));
    QCOMPARE(dec31.kind, HolidayTable::MakeUpWorkday);
    QCOMPARE(dec31.festival, d(2006, 1, 1));
}

void TestHolidays::yearDayByDay_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<Arrangement>("arrangement");
    // 2020: the Spring Festival holiday extended to 2 February, its make-up Saturday 1 February
    // cancelled.
    QTest::newRow("2020") << 2020
                          << Arrangement{{{d(2020, 1, 1), d(2020, 1, 1)},
                                          {d(2020, 1, 24), d(2020, 2, 2)},
                                          {d(2020, 4, 4), d(2020, 4, 6)},
                                          {d(2020, 5, 1), d(2020, 5, 5)},
                                          {d(2020, 6, 25), d(2020, 6, 27)},
                                          {d(2020, 10, 1), d(2020, 10, 8)}},
                                         {d(2020, 1, 19), d(2020, 4, 26), d(2020, 5, 9), d(2020, 6, 28), d(2020, 9, 27),
                                          d(2020, 10, 10)}};
    // 2025: 除夕 (28 January) is a day off for the first time.
    QTest::newRow("2025") << 2025
                          << Arrangement{
                                 {{d(2025, 1, 1), d(2025, 1, 1)},
                                  {d(2025, 1, 28), d(2025, 2, 4)},
                                  {d(2025, 4, 4), d(2025, 4, 6)},
                                  {d(2025, 5, 1), d(2025, 5, 5)},
                                  {d(2025, 5, 31), d(2025, 6, 2)},
                                  {d(2025, 10, 1), d(2025, 10, 8)}},
                                 {d(2025, 1, 26), d(2025, 2, 8), d(2025, 4, 27), d(2025, 9, 28), d(2025, 10, 11)}};
    QTest::newRow("2026") << 2026
                          << Arrangement{{{d(2026, 1, 1), d(2026, 1, 3)},
                                          {d(2026, 2, 15), d(2026, 2, 23)},
                                          {d(2026, 4, 4), d(2026, 4, 6)},
                                          {d(2026, 5, 1), d(2026, 5, 5)},
                                          {d(2026, 6, 19), d(2026, 6, 21)},
                                          {d(2026, 9, 25), d(2026, 9, 27)},
                                          {d(2026, 10, 1), d(2026, 10, 7)}},
                                         {d(2026, 1, 4), d(2026, 2, 14), d(2026, 2, 28), d(2026, 5, 9), d(2026, 9, 20),
                                          d(2026, 10, 10)}};
}

void TestHolidays::yearDayByDay()
{
    QFETCH(int, year);
    QFETCH(Arrangement, arrangement);
    const HolidayTable &table = holidayTable();
    QVERIFY(table.covers(year));
    // Walks every day of the year until date.year() changes.
    for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
        const bool off = arrangement.isDayOff(date);
        const bool makeUp = arrangement.makeUpDays.contains(date);
        const HolidayTable::Kind kind = table.day(date).kind;
        // The expected kind prefers a listed day off, then a make-up day, else Ordinary. For
        // example, 2020-02-01, a Saturday inside 24 January–2 February, must be DayOff.
        QVERIFY2(kind
                     == (off          ? HolidayTable::DayOff
                             : makeUp ? HolidayTable::MakeUpWorkday
                                      : HolidayTable::Ordinary),
                 qPrintable(date.toString(Qt::ISODate)));
        // A day is a workday if it is a make-up day, or if it is Monday to Friday (dayOfWeek 1–5)
        // and not a day off.
        QVERIFY2(isWorkday(date) == (makeUp || (!off && date.dayOfWeek() <= 5)),
                 qPrintable(date.toString(Qt::ISODate)));
        // Only listed days carry a name; ordinary days have an empty one.
        QCOMPARE(table.day(date).name.isEmpty(), !off && !makeUp);
    }
}

void TestHolidays::yearsOutsideFallBackToWeekdays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("workday");
    // A later year without its table still keeps the days off the law fixes (国庆 1-3 October).
    QTest::newRow("2027-10-01, a Friday, 国庆") << d(2027, 10, 1) << false;
    QTest::newRow("2027-10-08, a Friday") << d(2027, 10, 8) << true;
    QTest::newRow("2027-10-02, a Saturday") << d(2027, 10, 2) << false;
    QTest::newRow("2001-10-01, a Monday") << d(2001, 10, 1) << true;
    QTest::newRow("2030-02-03, a Sunday") << d(2030, 2, 3) << false;
    QTest::newRow("invalid date") << QDate() << false;
}

void TestHolidays::yearsOutsideFallBackToWeekdays()
{
    QFETCH(QDate, date);
    // An invalid date passes this check whatever covers returns, through the second operand.
    QVERIFY(!holidayTable().covers(date.year()) || !date.isValid());
    QCOMPARE(holidayTable().day(date).kind, HolidayTable::Ordinary);
    QTEST(isWorkday(date), "workday");
}

void TestHolidays::refusedTables_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray good = "2027-10-01\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("comments only") << QByteArray("# nothing\n\n");
    // The repeated line totals good.size() × (kMaxBytes / good.size() + 1) bytes, which exceeds
    // kMaxBytes for any line length because of the added one.
    QTest::newRow("too large") << QByteArray(good.repeated(HolidayTable::kMaxBytes / good.size() + 1));
    // The name bytes on this line are not valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("2027-10-01\t\xb9\xfa\xc7\xec\t0\t2027-10-01\n");
    QTest::newRow("three fields") << QByteArray("2027-10-01\t国庆节\t0\n");
    QTest::newRow("five fields") << QByteArray("2027-10-01\t国庆节\t0\t2027-10-01\tx\n");
    QTest::newRow("no such date") << QByteArray("2027-02-30\t春节\t0\t2027-02-06\n");
    QTest::newRow("short date") << QByteArray("2027-10-1\t国庆节\t0\t2027-10-01\n");
    QTest::newRow("kind 2") << QByteArray("2027-10-01\t国庆节\t2\t2027-10-01\n");
    QTest::newRow("empty name") << QByteArray("2027-10-01\t\t0\t2027-10-01\n");
    QTest::newRow("control character in name") << QByteArray("2027-10-01\t国庆\x01节\t0\t2027-10-01\n");
    // 2028-06-01 names a 2027 festival, so the row's date lies outside the year its festival gives
    // it.
    QTest::newRow("date outside its year") << good + "2028-06-01\t国庆节\t0\t2027-10-01\n";
    // 2027-03-01 is seven months from its festival.
    QTest::newRow("festival far away") << good + "2027-03-01\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("year beyond 2100") << QByteArray("2101-10-01\t国庆节\t0\t2101-10-01\n");
    QTest::newRow("same date twice") << good + good;
    QTest::newRow("same date, other kind") << good + "2027-10-01\t国庆节\t1\t2027-10-01\n";
    // Here 2028 would have only a make-up workday and no day off.
    QTest::newRow("a year with no day off") << good + "2028-01-02\t元旦节\t1\t2028-01-01\n";
    // Builds 101 lines, 3 days apart from 2027-01-01, each its own festival. The last is
    // 2027-01-01 + 300 days = 2027-10-28, so all stay in 2027 and only the count sets this row
    // apart.
    QByteArray tooMany;
    for (int i = 0; i < 101; ++i) {
        const QDate date = d(2027, 1, 1).addDays(i * 3);
        tooMany += date.toString(u"yyyy-MM-dd"_s).toLatin1() + "\t假日\t0\t" + date.toString(u"yyyy-MM-dd"_s).toLatin1()
            + '\n';
    }
    QTest::newRow("a year of 101 days") << tooMany;
}

void TestHolidays::refusedTables()
{
    QFETCH(QByteArray, text);
    HolidayTable table;
    // The target is filled from the shipped text first. After a refused parse its toTsv must be
    // unchanged, so parse never leaves a partial table.
    QVERIFY(HolidayTable::parse(shippedText(), &table));
    const QByteArray before = table.toTsv();
    QVERIFY(!HolidayTable::parse(text, &table));
    QCOMPARE(table.toTsv(), before);
}

void TestHolidays::acceptedSpellings()
{
    // A byte-order mark, Windows line ends, comments and blank lines are all fine.
    const QByteArray text = "\xef\xbb\xbf# 2027\r\n\r\n2027-10-01\t国庆节\t0\t2027-10-01\r\n"
                            "2027-09-26\t国庆节\t1\t2027-10-01\r\n";
    HolidayTable table;
    QVERIFY(HolidayTable::parse(text, &table));
    // Comment and blank lines add no rows, so only two days are stored.
    QCOMPARE(table.size(), 2);
    QCOMPARE(table.years(), QList<int>{2027});
    QCOMPARE(table.day(d(2027, 10, 1)).name, u"国庆节"_s);
    QCOMPARE(table.day(d(2027, 9, 26)).kind, HolidayTable::MakeUpWorkday);
}

void TestHolidays::newerYearsReplaceWholeYears()
{
    HolidayTable newer;
    // The 2026-12-31 row names a 2027 festival, so it counts with 2027 and not 2026.
    QVERIFY(HolidayTable::parse("2026-10-01\t国庆节\t0\t2026-10-01\n"
                                "2026-12-31\t元旦节\t0\t2027-01-01\n2027-01-01\t元旦节\t0\t2027-01-01\n"
                                "2027-01-03\t元旦节\t1\t2027-01-01\n",
                                &newer));
    // addHolidayYears merges into the process-wide table, replacing as a whole each year the newer
    // table has.
    QVERIFY(addHolidayYears(newer));
    const HolidayTable &table = holidayTable();
    QCOMPARE(table.years().last(), 2027);
    QCOMPARE(table.years().size(), 26);
    // 2026 is now the one day of the newer table; 2025 is untouched.
    QCOMPARE(table.day(d(2026, 10, 1)).kind, HolidayTable::DayOff);
    QCOMPARE(table.day(d(2026, 10, 2)).kind, HolidayTable::Ordinary);
    // 2026-10-02, a Friday, is now Ordinary and therefore a workday.
    QVERIFY(isWorkday(d(2026, 10, 2)));
    QCOMPARE(table.day(d(2025, 10, 8)).kind, HolidayTable::DayOff);
    QVERIFY(!isWorkday(d(2026, 12, 31)));
    // 2027-01-03 is a Sunday, made a workday by its make-up row.
    QVERIFY(isWorkday(d(2027, 1, 3)));
    // The shipped 2026 had 33 days off and 6 make-up days, the 39 rows dropped here; the newer
    // table's 4 rows come in.
    QCOMPARE(table.size(), 858 - 39 + 4);

    // Resetting restores the shipped table: 858 rows and no 2027.
    resetHolidayTable();
    QCOMPARE(holidayTable().size(), 858);
    QVERIFY(!holidayTable().covers(2027));
}

void TestHolidays::mergeRefusesADayClaimedTwice()
{
    HolidayTable base, newer;
    // Both tables hold 2026-12-31, base for a 2026 festival and newer for a 2027 one, so the day
    // would sit in two years. merge returns false and base keeps its text.
    QVERIFY(HolidayTable::parse("2026-12-31\t跨年\t0\t2026-12-30\n", &base));
    QVERIFY(HolidayTable::parse("2026-12-31\t元旦节\t0\t2027-01-01\n", &newer));
    const QByteArray before = base.toTsv();
    QVERIFY(!base.merge(newer));
    QCOMPARE(base.toTsv(), before);
}

QTEST_APPLESS_MAIN(TestHolidays)

#include "tst_holidays.moc"
