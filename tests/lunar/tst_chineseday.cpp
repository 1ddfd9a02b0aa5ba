// Tests of the almanac's day: 干支 of year, month and day, the zodiac, solar-term moments, the
// next term and holiday, at the boundaries across the whole table range.
#include "ChineseDay.h"
#include "HolidayTable.h"
#include "LunarCalendar.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Checks the almanac day description against printed values, and against rules swept over every
// day from kFirst to kLast. The year 干支 changes only at 正月初一, the month 干支 only on each 节, and the
// day 干支 moves on by one each day. Solar-term moments are checked for spacing, for the UTC+8
// offset and for how many disagree with the table's date. Next-term and holiday lookups run
// against a freshly reset holiday table. Outside the range, and for invalid input, the functions
// give -1 or empty strings.
const QDate kFirst(1901, 1, 1);
// kFirst and kLast bound every day-by-day sweep below; a day on either side gives -1 or empty text
// in outsideTheTables.
const QDate kLast(2050, 12, 31);

// Scans the window one day at a time for the date whose lunar conversion is year lunarYear, month
// 1, day 1. It returns an invalid QDate if none matches, and yearChangesAtLunarNewYear reports
// that with the year.
QDate lunarNewYear(int lunarYear)
{
    // 正月初一 lies between 01-21 and 02-20.
    for (QDate day(lunarYear, 1, 21); day <= QDate(lunarYear, 2, 20); day = day.addDays(1)) {
        std::uint16_t y = 0, m = 0, d = 0;
        toLunarDate(day.year(), day.month(), day.day(), y, m, d);
        if (y == lunarYear && m == 1 && d == 1)
            return day;
    }
    return {};
}

// Keeps only the lunar year, so a date before 正月初一 gives the previous number; 2024-02-03, still
// 十二月 in the known rows, belongs to lunar year 2023.
int lunarYearOf(const QDate &date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    toLunarDate(date.year(), date.month(), date.day(), y, m, d);
    return y;
}

} // namespace

class TestChineseDay : public QObject
{
    Q_OBJECT

private slots:
    void known_data();
    void known();
    void yearChangesAtLunarNewYear();
    void monthChangesOnEachJie();
    void dayRunsOn();
    void leapMonthDays();
    void termMoments_data();
    void termMoments();
    void termMomentsFollowTheTable();
    void nextTermAndHoliday_data();
    void nextTermAndHoliday();
    void outsideTheTables();
};

void TestChineseDay::known_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("monthAndDay");

    // Almanac values as printed; day 干支 of 2000-01-01 (戊午) and 1949-10-01 (甲子) are the usual
    // anchors, the rest follow the 节 and 正月初一.
    QTest::newRow("spring festival 2026")
        << QDate(2026, 2, 17) << u"农历正月初一"_s << u"丙午年【马年】"_s << u"庚寅月 壬戌日"_s;
    // 乙巳's twelfth month has 29 days: the eve is 廿九.
    QTest::newRow("new year's eve 2026") << QDate(2026, 2, 16) << u"农历十二月廿九"_s << u"乙巳年【蛇年】"_s
                                         << u"庚寅月 辛酉日"_s;
    QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << u"农历十一月廿五"_s << u"己卯年【兔年】"_s
                                << u"丙子月 戊午日"_s;
    QTest::newRow("founding day") << QDate(1949, 10, 1) << u"农历八月初十"_s << u"己丑年【牛年】"_s
                                  << u"癸酉月 甲子日"_s;
    // This row and the next show the month 干支 turning at 立春 (乙丑 to 丙寅) while the year stays 癸卯,
    // because the year waits for 正月初一.
    QTest::newRow("lichun 2024") << QDate(2024, 2, 4) << u"农历十二月廿五"_s << u"癸卯年【兔年】"_s
                                 << u"丙寅月 戊戌日"_s;
    QTest::newRow("day before lichun 2024")
        << QDate(2024, 2, 3) << u"农历十二月廿四"_s << u"癸卯年【兔年】"_s << u"乙丑月 丁酉日"_s;
    // The two ends of the range, so describe must work on kFirst and kLast themselves.
    QTest::newRow("first day") << QDate(1901, 1, 1) << u"农历十一月十一"_s << u"庚子年【鼠年】"_s << u"戊子月 己卯日"_s;
    QTest::newRow("last day") << QDate(2050, 12, 31) << u"农历十一月十八"_s << u"庚午年【马年】"_s
                              << u"戊子月 乙酉日"_s;
    QTest::newRow("leap fourth 2020") << QDate(2020, 5, 23) << u"农历闰四月初一"_s << u"庚子年【鼠年】"_s
                                      << u"辛巳月 丙寅日"_s;
}

void TestChineseDay::known()
{
    QFETCH(QDate, date);
    QFETCH(QString, lunar);
    QFETCH(QString, year);
    QFETCH(QString, monthAndDay);
    const ChineseDay::Description text = ChineseDay::describe(date);
    QCOMPARE(text.lunar, lunar);
    QCOMPARE(text.year, year);
    QCOMPARE(text.monthAndDay, monthAndDay);
}

void TestChineseDay::yearChangesAtLunarNewYear()
{
    for (int year = 1901; year <= 2050; ++year) {
        const QDate newYear = lunarNewYear(year);
        QVERIFY2(newYear.isValid(), qPrintable(QString::number(year)));
        // The lunar year's 干支 must be (year - 1984) mod 60, so 1984 maps to 0. Adding 60 before
        // the second modulo keeps earlier years non-negative: 1901 gives (-83 % 60 + 60) % 60 =
        // (-23 + 60) % 60 = 37.
        const int ganzhi = ChineseDay::yearGanzhi(lunarYearOf(newYear));
        QCOMPARE(ganzhi, ((year - 1984) % 60 + 60) % 60);
        // The day before 正月初一 must be one step back in the cycle; (ganzhi + 59) % 60 wraps 0 to 59
        // instead of -1.
        QCOMPARE(ChineseDay::yearGanzhi(lunarYearOf(newYear.addDays(-1))), (ganzhi + 59) % 60);
        QCOMPARE(ChineseDay::describe(newYear).year,
                 u"%1年【%2年】"_s.arg(ChineseDay::ganzhiName(ganzhi), ChineseDay::zodiacName(ganzhi)));
    }
    QCOMPARE(ChineseDay::zodiacName(ChineseDay::yearGanzhi(2026)), u"马"_s);
    QCOMPARE(ChineseDay::zodiacName(ChineseDay::yearGanzhi(2024)), u"龙"_s);
}

void TestChineseDay::monthChangesOnEachJie()
{
    // Every 节 day opens the next month of the sixty-month cycle; no other day changes it.
    int jieDays = 0;
    // Starts from kFirst's value and walks from the next day, so each day is compared with the one
    // before it.
    int previous = ChineseDay::monthGanzhi(kFirst);
    for (QDate day = kFirst.addDays(1); day <= kLast; day = day.addDays(1)) {
        const int month = ChineseDay::monthGanzhi(day);
        // solarTermIndex gives an odd number on 节 days. Any other result falls to the else branch
        // and must leave the month unchanged.
        const int term = solarTermIndex(day.year(), day.month(), day.day());
        if (term % 2 == 1) {
            ++jieDays;
            // The cycle wraps from 59 to 0. The next check maps the 节 index to a branch: term 3
            // gives (3 + 1) / 2 = 2, term 1 gives 1, and term 23 gives 12 % 12 = 0.
            QCOMPARE(month, (previous + 1) % 60);
            // 立春 opens 寅, 惊蛰 卯 ... 小寒 丑.
            QCOMPARE(month % 12, (term + 1) / 2 % 12);
        } else {
            QCOMPARE(month, previous);
        }
        previous = month;
    }
    // Twelve 节 in each of the 150 years 1901–2050. The loop skips kFirst itself, so the count
    // assumes no 节 on 1 January 1901.
    QCOMPARE(jieDays, 150 * 12);
}

void TestChineseDay::dayRunsOn()
{
    // Each day's index must be one more than the day before's, modulo 60, so no day in the range
    // is skipped or repeated in the cycle.
    int previous = ChineseDay::dayGanzhi(kFirst);
    for (QDate day = kFirst.addDays(1); day <= kLast; day = day.addDays(1)) {
        const int ganzhi = ChineseDay::dayGanzhi(day);
        QCOMPARE(ganzhi, (previous + 1) % 60);
        previous = ganzhi;
    }
}

void TestChineseDay::leapMonthDays()
{
    // The first and the day before the first of every leap month.
    int leapMonths = 0;
    // Starts one day past kFirst so that day.addDays(-1) below never leaves the table range.
    for (QDate day = kFirst.addDays(1); day <= kLast; day = day.addDays(1)) {
        std::uint16_t y = 0, m = 0, d = 0;
        bool leap = false;
        // The leap flag is written through the pointer; only days with the flag set and lunar day
        // 1 go on to the checks.
        toLunarDate(day.year(), day.month(), day.day(), y, m, d, &leap);
        if (!leap || d != 1)
            continue;
        ++leapMonths;
        const QString month = lunarMonthName(m);
        // A leap month takes the name lunarMonthName gives for its month number, with 闰 in front.
        QCOMPARE(ChineseDay::describe(day).lunar, u"农历闰%1初一"_s.arg(month));
        QVERIFY(!ChineseDay::describe(day.addDays(-1)).lunar.contains(u'闰'));
        // The day before must belong to the ordinary month of the same name: its text starts with
        // 农历 and that name, and has no 闰.
        QVERIFY(ChineseDay::describe(day.addDays(-1)).lunar.startsWith(u"农历"_s + month));
    }
    // The sweep must find exactly 55 leap-month starts in the range.
    QCOMPARE(leapMonths, 55);
}

void TestChineseDay::termMoments_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("term");

    // Published moments (Purple Mountain Observatory), to the minute.
    QTest::newRow("lichun 2026") << QDate(2026, 2, 4) << u"今日立春\n北京时间 04:02"_s;
    QTest::newRow("chunfen 2024") << QDate(2024, 3, 20) << u"今日春分\n北京时间 11:06"_s;
    QTest::newRow("dongzhi 2023") << QDate(2023, 12, 22) << u"今日冬至\n北京时间 11:27"_s;
    QTest::newRow("xiazhi 2008") << QDate(2008, 6, 21) << u"今日夏至\n北京时间 08:00"_s;
    // A moment seconds before midnight stays on its day.
    QTest::newRow("dahan 1979, published on the 21st") << QDate(1979, 1, 21) << u"今日大寒"_s;
    QTest::newRow("day before") << QDate(2026, 2, 3) << u"距立春还有1天\n2月4日"_s;
    // On a day with no term, the text counts down to the next one: from 2026-02-17, one day to 雨水
    // on 2月18日.
    QTest::newRow("spring festival 2026") << QDate(2026, 2, 17) << u"距雨水还有1天\n2月18日"_s;
}

void TestChineseDay::termMoments()
{
    QFETCH(QDate, date);
    QFETCH(QString, term);
    QCOMPARE(ChineseDay::describe(date).term, term);
}

void TestChineseDay::termMomentsFollowTheTable()
{
    // previous carries over from index 24 of one year to index 1 of the next, so the spacing check
    // also spans each year boundary.
    QDateTime previous;
    int disagreeing = 0;
    for (int year = 1901; year <= 2050; ++year) {
        for (int index = 1; index <= 24; ++index) {
            const QDateTime moment = ChineseDay::solarTermMoment(year, index);
            QVERIFY(moment.isValid());
            QCOMPARE(moment.offsetFromUtc(), 8 * 3600);
            if (previous.isValid()) {
                const qint64 apart = previous.secsTo(moment);
                // Consecutive moments must be more than 14 and less than 16.5 days apart, in
                // seconds; the failing moment is printed in ISO form.
                QVERIFY2(apart > 14 * 86400 && apart < 16 * 86400 + 12 * 3600,
                         qPrintable(moment.toString(Qt::ISODate)));
            }
            previous = moment;
            // Where moment and table disagree, the moment must lie within 15 minutes of a
            // midnight. Before noon that is the midnight that began its day; from noon on, the one
            // that ends it. For example, 23:52 is 480 seconds before the next midnight.
            if (!ChineseDay::solarTermTimeAgrees(year, index)) {
                ++disagreeing;
                // Then only minutes across midnight from the table's day.
                const QDateTime midnight(moment.time().hour() < 12 ? moment.date() : moment.date().addDays(1),
                                         QTime(0, 0), moment.timeZone());
                QVERIFY(qAbs(moment.secsTo(midnight)) < 15 * 60);
            }
        }
    }
    // Exactly seven moments disagree. Year 1900 and index 25 fall outside 1901–2050 and 1–24, so
    // both give invalid moments.
    QCOMPARE(disagreeing, 7);
    QVERIFY(!ChineseDay::solarTermMoment(1900, 1).isValid());
    QVERIFY(!ChineseDay::solarTermMoment(2026, 25).isValid());
}

void TestChineseDay::nextTermAndHoliday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("term");
    QTest::addColumn<QDate>("termDate");
    QTest::addColumn<QString>("holiday");

    QTest::newRow("in the spring festival days off")
        << QDate(2026, 2, 17) << 4 << QDate(2026, 2, 18) << u"距清明节假期还有46天\n4月4日"_s;
    QTest::newRow("day before the days off")
        << QDate(2026, 9, 24) << 19 << QDate(2026, 10, 8) << u"距中秋节假期还有1天\n9月25日"_s;
    // Both the next term and the next holiday may fall in the following year.
    QTest::newRow("new year's eve looks into next year")
        << QDate(2025, 12, 31) << 1 << QDate(2026, 1, 5) << u"距元旦节假期还有1天\n1月1日"_s;
    // The holiday text for 2049 is expected to be empty while the next term is still found.
    QTest::newRow("year the table does not know") << QDate(2049, 6, 1) << 11 << QDate(2049, 6, 5) << QString();
    QTest::newRow("last term of the tables") << QDate(2050, 12, 21) << 24 << QDate(2050, 12, 22) << QString();
    // From 2050-12-22 on there is no later term in the tables, so index 0 and an invalid date come
    // back.
    QTest::newRow("after the last term") << QDate(2050, 12, 22) << 0 << QDate() << QString();
}

void TestChineseDay::nextTermAndHoliday()
{
    QFETCH(QDate, date);
    QFETCH(int, term);
    QFETCH(QDate, termDate);
    QFETCH(QString, holiday);
    // The holiday table is process-wide, so it is reset before each row to drop any years added
    // elsewhere.
    resetHolidayTable();
    const ChineseDay::Term next = ChineseDay::nextSolarTerm(date);
    QCOMPARE(next.index, term);
    QCOMPARE(next.date, termDate);
    QCOMPARE(ChineseDay::describe(date).holiday, holiday);
}

void TestChineseDay::outsideTheTables()
{
    // Dates outside 1901–2050 and invalid dates give empty text fields; the numeric functions give
    // -1.
    const ChineseDay::Description before = ChineseDay::describe(QDate(1900, 12, 31));
    QVERIFY(before.lunar.isEmpty() && before.year.isEmpty() && before.term.isEmpty());
    QVERIFY(ChineseDay::describe(QDate(2051, 1, 1)).gregorian.isEmpty());
    QVERIFY(ChineseDay::describe(QDate()).gregorian.isEmpty());
    QCOMPARE(ChineseDay::monthGanzhi(QDate(2051, 1, 1)), -1);
    QCOMPARE(ChineseDay::dayGanzhi(QDate()), -1);
    QCOMPARE(ChineseDay::yearGanzhi(2051), -1);
    // Cycle indexes run 0 to 59, so 60 and -1 get empty names.
    QCOMPARE(ChineseDay::ganzhiName(60), QString());
    QCOMPARE(ChineseDay::zodiacName(-1), QString());
}

QTEST_GUILESS_MAIN(TestChineseDay)
#include "tst_chineseday.moc"
