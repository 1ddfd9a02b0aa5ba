// Tests of the lunar days, festivals and official days off the calendar shows.
#include "CalendarTestCase.h"
#include "CalendarWidget.h"
#include "ChineseCalendarWidget.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "HolidayUpdate.h"
#include "Holidays2027.h"
#include "LunarCalendar.h"
#include "Network.h"
#include "PublicHolidayUpdate.h"
#include "ScheduleMgr.h"
#include "TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A plausible 2028 (20 weekday days off, 6 make-up days; 中秋 inside 国庆).
QByteArray holidays2028Tsv()
{
    // Each row holds a date, a holiday name, "1" for a make-up working day or "0" for a day off,
    // and the month and day of the holiday's own date; for example {"2028-10-03", "中秋节", "0",
    // "10-03"} becomes "2028-10-03\t中秋节\t0\t2028-10-03".
    const char *rows[][4] = {
        {"2028-01-01", "元旦节", "0", "01-01"}, {"2028-01-02", "元旦节", "0", "01-01"},
        {"2028-01-03", "元旦节", "0", "01-01"}, {"2028-01-23", "春节", "1", "01-26"},
        {"2028-01-25", "春节", "0", "01-26"},   {"2028-01-26", "春节", "0", "01-26"},
        {"2028-01-27", "春节", "0", "01-26"},   {"2028-01-28", "春节", "0", "01-26"},
        {"2028-01-29", "春节", "0", "01-26"},   {"2028-01-30", "春节", "0", "01-26"},
        {"2028-01-31", "春节", "0", "01-26"},   {"2028-02-01", "春节", "0", "01-26"},
        {"2028-02-05", "春节", "1", "01-26"},   {"2028-04-01", "清明节", "1", "04-04"},
        {"2028-04-02", "清明节", "0", "04-04"}, {"2028-04-03", "清明节", "0", "04-04"},
        {"2028-04-04", "清明节", "0", "04-04"}, {"2028-04-29", "劳动节", "1", "05-01"},
        {"2028-05-01", "劳动节", "0", "05-01"}, {"2028-05-02", "劳动节", "0", "05-01"},
        {"2028-05-03", "劳动节", "0", "05-01"}, {"2028-05-04", "劳动节", "0", "05-01"},
        {"2028-05-05", "劳动节", "0", "05-01"}, {"2028-05-06", "劳动节", "1", "05-01"},
        {"2028-05-27", "端午节", "0", "05-28"}, {"2028-05-28", "端午节", "0", "05-28"},
        {"2028-05-29", "端午节", "0", "05-28"}, {"2028-09-30", "国庆节", "1", "10-01"},
        {"2028-10-01", "国庆节", "0", "10-01"}, {"2028-10-02", "国庆节", "0", "10-01"},
        {"2028-10-03", "中秋节", "0", "10-03"}, {"2028-10-04", "国庆节", "0", "10-01"},
        {"2028-10-05", "国庆节", "0", "10-01"}, {"2028-10-06", "国庆节", "0", "10-01"},
        {"2028-10-07", "国庆节", "0", "10-01"}, {"2028-10-08", "国庆节", "0", "10-01"},
    };
    QByteArray tsv;
    for (const auto &row : rows)
        tsv += QByteArray(row[0]) + '\t' + row[1] + '\t' + row[2] + "\t2028-" + row[3] + '\n';
    return tsv;
}

// The tool tip's text as the user reads it (markup rendered).
QString shownToolTip()
{
    // Rendering through a document turns entities back into characters, so a name escaped by the
    // tool tip reads here as the literal tags the user sees.
    QTextDocument document;
    document.setHtml(QToolTip::text());
    return document.toPlainText();
}

} // namespace

// QtTest runs the private slots in declared order, and each slot with a matching _data slot runs
// once per row that slot adds.
class TestCalendarHolidays : public CalendarTestCase
{
    Q_OBJECT

private slots:
    void holidayNamesTranslated();

    // Calendar grid and page.
    void cellTexts_data();
    void cellTexts();
    void solarFestivals_data();
    void solarFestivals();
    void newYearsEveEveryYear();
    void lunarFestivalsOncePerYear();

    // Official days off, make-up working days, clock changes.
    void holidayBadges();
    void holidayToolTips_data();
    void holidayToolTips();
    void holidayNameIsPlainText();
    void newerHolidayYearsFromTheSite();
    void refusedHolidayReplies_data();
    void refusedHolidayReplies();
    void publicHolidaySources_data();
    void publicHolidaySources();
    void publicHolidaySchedule_data();
    void publicHolidaySchedule();
};

void TestCalendarHolidays::cellTexts_data()
{
    // The term flag tells whether the lunar text is a solar term name (shown in red) rather than a
    // day or month name.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<bool>("term");
    QTest::addColumn<QString>("festival");

    QTest::newRow("spring festival shows the month name") << QDate(2014, 1, 31) << u"正月"_s << false << u"春节"_s;
    QTest::newRow("白露 in red and 中秋节") << QDate(2014, 9, 8) << u"白露"_s << true << u"中秋节"_s;
    QTest::newRow("plain day") << QDate(2014, 9, 9) << u"十六"_s << false << QString();
    QTest::newRow("母亲节, second Sunday of May") << QDate(2014, 5, 11) << u"十三"_s << false << u"母亲节"_s;
    QTest::newRow("父亲节, third Sunday of June") << QDate(2014, 6, 15) << u"十八"_s << false << u"父亲节"_s;
    QTest::newRow("感恩节, fourth Thursday of November") << QDate(2014, 11, 27) << u"初六"_s << false << u"感恩节"_s;
    QTest::newRow("a Sunday in May outside the week") << QDate(2014, 5, 4) << u"初六"_s << false << u"青年节"_s;
    // On 2020-10-01 the lunar date is 八月十五, but the fixed Gregorian festival takes the festival
    // text.
    QTest::newRow("Gregorian festival wins over 中秋节") << QDate(2020, 10, 1) << u"十五"_s << false << u"国庆日"_s;
    QTest::newRow("冬至 on a lunar month's first day") << QDate(2014, 12, 22) << u"冬至"_s << true << QString();
    QTest::newRow("除夕 on the 29th") << QDate(2026, 2, 16) << u"廿九"_s << false << u"除夕"_s;
    QTest::newRow("除夕 on the 29th, 2025") << QDate(2025, 1, 28) << u"廿九"_s << false << u"除夕"_s;
    QTest::newRow("除夕 on the 30th") << QDate(2014, 1, 30) << u"三十"_s << false << u"除夕"_s;
    // In 2014 the twelfth lunar month has 30 days, so its 29th is not the eve; the next row shows
    // the 30th carrying 除夕.
    QTest::newRow("twelfth month's 29th of a 30-day month") << QDate(2014, 1, 29) << u"廿九"_s << false << QString();
    QTest::newRow("leap month begins with 闰 and its month name")
        << QDate(2020, 5, 23) << u"闰四月"_s << false << QString();
    // 2023 has a leap second month, and its 初二 stays empty, while 二月初二 of the ordinary month a
    // month earlier shows 龙头日.
    QTest::newRow("leap month carries no festival") << QDate(2023, 3, 23) << u"初二"_s << false << QString();
    QTest::newRow("the ordinary month before it does") << QDate(2023, 2, 21) << u"初二"_s << false << u"龙头日"_s;
    // In 2028 the leap month is the fifth, so its 初五 repeats no 端午节; the whole-table test checks
    // that 端午节 appears exactly once in 2028.
    QTest::newRow("端午节 not again in leap 五月") << QDate(2028, 6, 27) << u"初五"_s << false << QString();
    QTest::newRow("腊八节") << QDate(2014, 1, 8) << u"初八"_s << false << u"腊八节"_s;
    QTest::newRow("corrected 2013 端午节") << QDate(2013, 6, 12) << u"初五"_s << false << u"端午节"_s;
}

// Builds a fresh grid for each row, so the expected cell texts depend only on the date; the day
// text must always be the plain Gregorian day number, and no alarm mark is expected.
void TestCalendarHolidays::cellTexts()
{
    QFETCH(QDate, date);
    ChineseCalendarWidget grid;
    const ChineseCalendarWidget::CellText text = grid.cellText(date);
    QCOMPARE(text.day, QString::number(date.day()));
    QTEST(text.lunar, "lunar");
    QTEST(text.solarTerm, "term");
    QTEST(text.festival, "festival");
    QVERIFY(!text.alarm);
}

void TestCalendarHolidays::solarFestivals_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    // Rows cover fixed-date festivals and the weekday-bound ones: 母亲节 falls on 8–14 May, 父亲节 on
    // 15–21 June and 感恩节 on 22–28 November.
    QTest::newRow("元旦") << QDate(2014, 1, 1) << u"元旦"_s;
    QTest::newRow("消费者权益日") << QDate(2014, 3, 15) << u"消费者权益日"_s;
    QTest::newRow("奥林匹克日") << QDate(2014, 6, 23) << u"奥林匹克日"_s;
    QTest::newRow("圣诞节") << QDate(2014, 12, 25) << u"圣诞节"_s;
    QTest::newRow("母亲节 on the 8th") << QDate(2016, 5, 8) << u"母亲节"_s;
    QTest::newRow("母亲节 on the 14th") << QDate(2017, 5, 14) << u"母亲节"_s;
    // 2019-05-12 is both the fixed 护士节 date and the second Sunday of May; the weekday-bound
    // festival must win.
    QTest::newRow("护士节 moves aside for 母亲节") << QDate(2019, 5, 12) << u"母亲节"_s;
    QTest::newRow("父亲节 on the 21st") << QDate(2015, 6, 21) << u"父亲节"_s;
    QTest::newRow("感恩节 on the 22nd") << QDate(2018, 11, 22) << u"感恩节"_s;
    // 2018-11-15 is the third Thursday, one week before 感恩节, so it gets no name.
    QTest::newRow("Thursday before the 22nd") << QDate(2018, 11, 15) << QString();
    // 2014-05-18 is the third Sunday, outside the 母亲节 week, so the fixed-date festival of that day
    // shows.
    QTest::newRow("Sunday after the 14th of May") << QDate(2014, 5, 18) << u"博物馆日"_s;
    QTest::newRow("ordinary day") << QDate(2014, 7, 2) << QString();
}

void TestCalendarHolidays::solarFestivals()
{
    QFETCH(QDate, date);
    // The static lookup takes month, day and Qt's weekday (1 for Monday to 7 for Sunday), so the
    // weekday rules can be tested without a grid.
    QTEST(ChineseCalendarWidget::solarFestivalName(date.month(), date.day(), date.dayOfWeek()), "name");
}

void TestCalendarHolidays::lunarFestivalsOncePerYear()
{
    // Over the whole table: each lunar festival once per lunar year, on its day of the ordinary
    // month (unless a Gregorian festival takes that day), never again in a leap month of the same
    // number; 闰 on the first day of each leap month only.
    ChineseCalendarWidget grid;
    // expected counts what the static lookups predict per lunar year, and shown counts what the
    // grid actually prints, so a mismatch shows which year and festival differ.
    QHash<int, QHash<QString, int>> shown, expected; // lunar year -> festival -> days
    QHash<int, QStringList> leapStarts; // lunar year -> the 闰 texts shown
    // The range starts on the first day of lunar year 1901, so that year is counted whole.
    for (QDate date(1901, 2, 19); date <= QDate(2050, 12, 31); date = date.addDays(1)) {
        std::uint16_t y, m, d;
        // Starts true, so a day adds to the expected count only once the conversion has cleared
        // the flag for a non-leap month.
        bool leap = true;
        toLunarDate(date.year(), date.month(), date.day(), y, m, d, &leap);
        const QString lunarFestival = ChineseCalendarWidget::lunarFestivalName(m, d);
        const QString solarFestival = ChineseCalendarWidget::solarFestivalName(date.month(), date.day(),
                                                                               date.dayOfWeek());
        // A festival is expected only on an ordinary month's day that no Gregorian festival
        // occupies.
        if (!lunarFestival.isEmpty() && !leap && solarFestival.isEmpty())
            ++expected[y][lunarFestival];
        const ChineseCalendarWidget::CellText text = grid.cellText(date);
        // 除夕 depends on the twelfth month's length, not on a fixed month and day, so it is left
        // out here and checked by newYearsEveEveryYear.
        if (!text.festival.isEmpty() && text.festival != solarFestival && text.festival != u"除夕"_s)
            ++shown[y][text.festival];
        if (text.lunar.startsWith(u"闰"_s))
            leapStarts[y] << text.lunar;
    }
    int leapYears = 0;
    // Lunar year 2050 runs past the last date looped over, so only complete years up to 2049 are
    // compared.
    for (int year = 1901; year <= 2049; ++year) {
        QCOMPARE(shown[year], expected[year]);
        for (int count : std::as_const(expected[year]))
            QCOMPARE(count, 1);
        // Expect at least eight distinct lunar festivals per year, since a Gregorian festival can
        // take a lunar festival's day.
        QVERIFY(expected[year].size() >= 8); // a few may fall on a Gregorian festival
        const int leap = lunarLeapMonth(std::uint16_t(year));
        leapYears += leap ? 1 : 0;
        // A leap month that begins on a solar term shows the term instead.
        QVERIFY(leapStarts[year].size() <= (leap ? 1 : 0));
        if (!leapStarts[year].isEmpty())
            QCOMPARE(leapStarts[year].first(), u"闰"_s + lunarMonthName(std::uint16_t(leap)));
    }
    // Over 149 lunar years, leap months occur in roughly seven of every nineteen, so more than 50
    // confirms the leap data is used at all.
    QVERIFY(leapYears > 50);
    QCOMPARE(leapStarts[2023], QStringList{u"闰二月"_s});
    QCOMPARE(shown[2028].value(u"端午节"_s), 1);
}

void TestCalendarHolidays::newYearsEveEveryYear()
{
    // Exactly one 除夕 in every lunar year the grid shows, always the day before 春节.
    ChineseCalendarWidget grid;
    int eves = 0;
    // Spring Festival always falls in late January or February, so each of the 100 Gregorian years
    // from 1950 to 2049 holds exactly one eve, giving the count of 100 below.
    for (QDate date(1950, 1, 1); date <= QDate(2049, 12, 31); date = date.addDays(1)) {
        if (!ChineseCalendarWidget::isLunarNewYearsEve(date))
            continue;
        ++eves;
        std::uint16_t y, m, d;
        // The day after the eve must convert to 正月初一.
        toLunarDate(date.addDays(1).year(), date.addDays(1).month(), date.addDays(1).day(), y, m, d);
        QVERIFY(m == 1 && d == 1);
        const QString festival = grid.cellText(date).festival;
        // The eve's cell shows 除夕 unless a Gregorian festival takes that day.
        QVERIFY2(festival == u"除夕"_s
                     || !ChineseCalendarWidget::solarFestivalName(date.month(), date.day(), date.dayOfWeek()).isEmpty(),
                 qPrintable(date.toString(Qt::ISODate)));
    }
    QCOMPARE(eves, 100);
    // A date after the looped range and one long before it must both answer false.
    QVERIFY(!ChineseCalendarWidget::isLunarNewYearsEve(QDate(2050, 12, 31)));
    QVERIFY(!ChineseCalendarWidget::isLunarNewYearsEve(QDate(1800, 1, 1)));
}

void TestCalendarHolidays::holidayBadges()
{
    // Checks the painted 休 and 班 badges by their pixel colours, then checks the day kind each cell
    // reports.
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2026, 10));
    auto *view = grid.findChild<QTableView *>();
    // Grabs the viewport once; every corner check below reads this single image.
    const QImage image = view->viewport()->grab().toImage();
    // Counts green (休) and red (班) pixels in the top-left corner of a cell.
    auto corner = [&](int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        int green = 0, red = 0;
        for (int y = cell.top(); y < cell.top() + 22; ++y)
            for (int x = cell.left(); x < cell.left() + 22; ++x) {
                const QColor c = image.pixelColor(x, y);
                green += (c.green() > 120 && c.red() < 100 && c.blue() < 120) ? 1 : 0;
                red += (c.red() > 180 && c.green() < 100 && c.blue() < 100) ? 1 : 0;
            }
        return std::pair{green, red};
    };
    // October 2026 starts on a Thursday: 10-01 is row 0, column 3; 10-10 row 1, column 5;
    // 10-13 row 2, column 1.
    QVERIFY(corner(0, 3).first > 40);
    QCOMPARE(corner(0, 3).second, 0);
    QVERIFY(corner(1, 5).second > 40);
    QCOMPARE(corner(1, 5).first, 0);
    // An ordinary day must have neither badge colour in its corner.
    QCOMPARE(corner(2, 1), (std::pair{0, 0}));
    QCOMPARE(grid.cellText(QDate(2026, 10, 1)).holiday, HolidayTable::DayOff);
    QCOMPARE(grid.cellText(QDate(2026, 10, 10)).holiday, HolidayTable::MakeUpWorkday);
    QCOMPARE(grid.cellText(QDate(2026, 10, 13)).holiday, HolidayTable::Ordinary);
}

void TestCalendarHolidays::holidayToolTips_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("tip");
    // Each row names the page's year and month, a grid cell, the date that cell must show and the
    // expected tool tip; cells of the neighbouring months show no tip.
    QTest::newRow("day off") << 2026 << 10 << 0 << 3 << QDate(2026, 10, 1) << u"国庆节 休"_s;
    QTest::newRow("make-up day") << 2026 << 10 << 1 << 5 << QDate(2026, 10, 10) << u"国庆节 调休上班"_s;
    QTest::newRow("ordinary day") << 2026 << 10 << 2 << 1 << QDate(2026, 10, 13) << QString();
    // The first row of October 2026 begins with Monday 28 September.
    QTest::newRow("month before") << 2026 << 10 << 0 << 0 << QDate(2026, 9, 28) << QString();
    QTest::newRow("Sunday off") << 2026 << 10 << 0 << 6 << QDate(2026, 10, 4) << u"国庆节 休"_s;
    QTest::newRow("month after") << 2026 << 10 << 5 << 6 << QDate(2026, 11, 8) << QString();
    QTest::newRow("Spring Festival") << 2026 << 2 << 2 << 6 << QDate(2026, 2, 15) << u"春节 休"_s;
    // 2027 has no fetched arrangement in the table, and 6 October is not a statutory day, so only
    // the not-yet-fetched message shows.
    QTest::newRow("year not fetched") << 2027 << 10 << 1 << 2 << QDate(2027, 10, 6) << u"尚未获取2027年放假安排"_s;
    // Until next year's arrangement arrives, the days off the law fixes (without the swaps).
    const QString estimated = u"\n按法定节日推算，调休安排尚未获取"_s;
    // For 2027 only the statutory days off are known, so their tips add the line saying the
    // make-up arrangement is still missing.
    QTest::newRow("statutory National Day") << 2027 << 10 << 0 << 4 << QDate(2027, 10, 1) << u"国庆节 休"_s + estimated;
    QTest::newRow("statutory New Year") << 2027 << 1 << 0 << 4 << QDate(2027, 1, 1) << u"元旦 休"_s + estimated;
    QTest::newRow("statutory New Year's Eve") << 2027 << 2 << 1 << 4 << QDate(2027, 2, 5) << u"春节 休"_s + estimated;
    QTest::newRow("statutory Spring Festival") << 2027 << 2 << 2 << 0 << QDate(2027, 2, 8) << u"春节 休"_s + estimated;
    // 9 February 2027 lies past the statutory Spring Festival days, so it falls back to the
    // not-yet-fetched message.
    QTest::newRow("after the statutory days")
        << 2027 << 2 << 2 << 1 << QDate(2027, 2, 9) << u"尚未获取2027年放假安排"_s;
    // October 1990 starts on a Monday, so its first row is the end of September.
    QTest::newRow("year before the table") << 1990 << 10 << 1 << 0 << QDate(1990, 10, 1) << u"1990年放假安排未收录"_s;
}

// Checks the text two ways: the static holidayToolTip for the date, and the tip actually shown
// when the cell at that position receives a tool-tip event.
void TestCalendarHolidays::holidayToolTips()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    QFETCH(QString, tip);
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, year, month));
    auto *view = grid.findChild<QTableView *>();
    const QPoint pos = view->visualRect(view->model()->index(row, column)).center();
    // Confirms the row and column in the data really hold the expected date before its tip is
    // compared.
    QCOMPARE(grid.dateAt(pos), date);
    QCOMPARE(ChineseCalendarWidget::holidayToolTip(date), tip);

    // Hides any earlier tip so isVisible reflects only the event sent next; an empty expected tip
    // means no tip may appear.
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(QToolTip::isVisible() ? shownToolTip() : QString(), tip);
    QToolTip::hideText();
}

void TestCalendarHolidays::holidayNameIsPlainText()
{
    // A name from the network that looks like markup is shown as the characters it is.
    const auto restore = qScopeGuard([] {
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // The remote path now refuses names of no known holiday; the table itself still shows any name.
    HolidayTable marked;
    // Parses the markup-looking name straight into a local table and merges it in; parsing accepts
    // any name.
    QVERIFY(HolidayTable::parse("2028-10-02\t<b>国庆</b>\t0\t2028-10-01\n", &marked));
    QVERIFY(addHolidayYears(marked));
    // The same kind of row sent through the update path for 2029 must be refused.
    QVERIFY(!HolidayUpdate::apply("2029-10-02\t<b>国庆</b>\t0\t2029-10-01\n"));
    ScheduleMgr mgr;
    quiet(mgr);
    ChineseCalendarWidget grid;
    QVERIFY(showAsOnPage(grid, mgr, 2028, 10));
    auto *view = grid.findChild<QTableView *>();
    QPoint pos;
    // Searches every cell for 2 October 2028 instead of fixing its position; the outer loop stops
    // once a cell has matched.
    for (int row = 0; row < view->model()->rowCount() && pos.isNull(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QPoint centre = view->visualRect(view->model()->index(row, column)).center();
            if (grid.dateAt(centre) == QDate(2028, 10, 2))
                pos = centre;
        }
    }
    QVERIFY(!pos.isNull());
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    QVERIFY(QToolTip::isVisible());
    // The literal tags survive rendering, so the tip escaped them; the second line names the
    // origin of the table's rows.
    QCOMPARE(shownToolTip(), u"<b>国庆</b> 休\n放假安排来自软件网站"_s);
    QToolTip::hideText();
}

void TestCalendarHolidays::newerHolidayYearsFromTheSite()
{
    // Replies come from the fake manager; the guard detaches it and removes the cache and
    // downloaded years so no network or cache state leaks into other tests.
    FakeNetworkAccessManager *network = installFakeNetwork();
    const auto restore = qScopeGuard([] {
        Network::setManager(nullptr);
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // The reply starts with a "#" line before the 2027 rows, and the update accepts it.
    network->setReply(Endpoints::holidayTableUrl().toString(), "# 2027\n" + holidays2027Tsv());
    QVERIFY(Endpoints::holidayTableUrl().toString().endsWith(u"/cn_holidays.tsv"_s));
    // Before the table: the law's three days off, not the week the arrangement makes of them.
    QVERIFY(!isWorkday(QDate(2027, 10, 1)));
    QVERIFY(isWorkday(QDate(2027, 10, 4)));
    QVERIFY(!isWorkday(QDate(2027, 9, 26)));

    // What the program does at start, before any page is built.
    ScheduleMgr mgr;
    quiet(mgr);
    CalendarWidget page(nullptr, &mgr);
    mgr.setFilePath(schedulesPath());
    bool refreshed = false;
    // Loads any cache first, then sends the request; the callback refreshes the page once the
    // reply has been applied.
    HolidayUpdate::loadCache();
    HolidayUpdate::request(&page, [&] {
        page.refreshHolidays();
        refreshed = true;
    });
    // The request is counted right after the call, before any waiting, so it must be sent at once,
    // and only once.
    QCOMPARE(network->requestCount(Endpoints::holidayTableUrl().toString()), 1);
    QTRY_VERIFY(refreshed);
    QVERIFY(holidayTable().covers(2027));
    QVERIFY(!isWorkday(QDate(2027, 10, 1)));
    // Once the arrangement is in, Sunday 26 September 2027 becomes a make-up working day.
    QVERIFY(isWorkday(QDate(2027, 9, 26)));
    QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 10, 2)), u"国庆节 休\n放假安排来自软件网站"_s);
    // Downloaded years are added without dropping the shipped ones, so the table still starts in
    // 2002.
    QCOMPARE(holidayTable().years().first(), 2002);

    // Kept for the next start, which may be offline; the shipped years come back with it.
    resetHolidayTable();
    QVERIFY(!holidayTable().covers(2027));
    Network::setManager(nullptr);
    HolidayUpdate::loadCache();
    QVERIFY(holidayTable().covers(2027));
    QCOMPARE(holidayTable().size(), 858 + 34);

    // A later reply adds its years to the cache rather than dropping the earlier ones.
    QVERIFY(HolidayUpdate::apply(holidays2028Tsv()));
    resetHolidayTable();
    HolidayUpdate::loadCache();
    QVERIFY(holidayTable().covers(2027));
    QVERIFY(holidayTable().covers(2028));
}

void TestCalendarHolidays::refusedHolidayReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    const QByteArray row = "2027-10-01\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("empty") << QByteArray();
    // kMaxBytes hash characters plus one row puts the body over the size limit by that row's
    // length.
    QTest::newRow("huge") << row + QByteArray(HolidayTable::kMaxBytes, '#');
    QTest::newRow("HTML error page") << QByteArray("<html><body>404</body></html>");
    // The fields of the second row are separated by spaces instead of tabs.
    QTest::newRow("malformed row") << row + "2027-10-02 国庆节 0 2027-10-01\n";
    // A row dated 2028 whose holiday date lies in 2027.
    QTest::newRow("date outside its year") << row + "2028-10-02\t国庆节\t0\t2027-10-01\n";
    QTest::newRow("duplicate") << row + row;
    // The only 2028 row is a make-up working day ("1"), so that year has no day off.
    QTest::newRow("a year with no day off") << row + "2028-01-02\t元旦节\t1\t2028-01-01\n";
    // Formally valid, but no official arrangement looks like that.
    QTest::newRow("a few days of a year") << row + "2027-10-02\t国庆节\t0\t2027-10-01\n";
    // A full 2027 year plus every weekday of October from the 11th onward as extra days off.
    QByteArray everyWeekday = holidays2027Tsv();
    for (QDate date(2027, 10, 11); date.month() == 10; date = date.addDays(1)) {
        if (date.dayOfWeek() <= 5)
            everyWeekday += date.toString(Qt::ISODate).toUtf8() + "\t国庆节\t0\t2027-10-01\n";
    }
    QTest::newRow("every weekday of October off") << everyWeekday;
    // 2026 is already shipped, so a reply with only that year is refused.
    QTest::newRow("a shipped year alone") << QByteArray("2026-10-08\t国庆节\t0\t2026-10-01\n");
}

// Applies a good 2028 reply first so a cache exists, then snapshots the cache bytes and the table;
// each refused body must leave both byte-for-byte unchanged.
void TestCalendarHolidays::refusedHolidayReplies()
{
    QFETCH(QByteArray, body);
    const auto restore = qScopeGuard([] {
        QFile::remove(HolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // An earlier good reply is cached; a refused one changes neither the cache nor the table.
    QVERIFY(HolidayUpdate::apply(holidays2028Tsv()));
    QFile cache(HolidayUpdate::cachePath());
    QVERIFY(cache.open(QIODevice::ReadOnly));
    const QByteArray cached = cache.readAll();
    cache.close();
    const QByteArray table = holidayTable().toTsv();

    QVERIFY(!HolidayUpdate::apply(body));
    QVERIFY(cache.open(QIODevice::ReadOnly));
    QCOMPARE(cache.readAll(), cached);
    QCOMPARE(holidayTable().toTsv(), table);
    // No 2027 row from a refused body may reach the table.
    QVERIFY(!holidayTable().covers(2027));
    QVERIFY(holidayTable().covers(2028));
}

void TestCalendarHolidays::publicHolidaySources_data()
{
    QTest::addColumn<QByteArray>("chineseDays");
    QTest::addColumn<QByteArray>("holidayCalendar");
    QTest::addColumn<bool>("firstMirrorsFail");
    QTest::addColumn<bool>("accepted");
    // The arrangement is accepted only when both sources deliver matching data for the year asked.
    QTest::newRow("agree") << chineseDays2027() << holidayCalendar2027() << false << true;
    QTest::newRow("agree on the second mirrors") << chineseDays2027() << holidayCalendar2027() << true << true;
    // The first source is built with 2027-10-07 passed in, and the two sources must then disagree.
    QTest::newRow("disagree") << chineseDays2027(u"2027-10-07"_s) << holidayCalendar2027() << false << false;
    // An empty body means no reply is set for the second source.
    QTest::newRow("one missing") << chineseDays2027() << QByteArray() << false << false;
    QTest::newRow("2028 when asked 2027") << chineseDays2027() << holidayCalendar2027(2028) << false << false;
}

void TestCalendarHolidays::publicHolidaySources()
{
    QFETCH(QByteArray, chineseDays);
    QFETCH(QByteArray, holidayCalendar);
    QFETCH(bool, firstMirrorsFail);
    QFETCH(bool, accepted);
    FakeNetworkAccessManager *network = installFakeNetwork();
    const auto restore = qScopeGuard([] {
        Network::setManager(nullptr);
        QFile::remove(PublicHolidayUpdate::cachePath());
        resetHolidayTable();
    });
    // Each source has a list of mirrors; the test needs at least two of each.
    const QList<QUrl> first = Endpoints::chineseDaysMirrors();
    const QList<QUrl> second = Endpoints::holidayCalendarMirrors(2027);
    QVERIFY(first.size() >= 2 && second.size() >= 2);
    // When the first mirrors fail, one returns an HTML error page and the other a network error,
    // and the good data sits at index 1 of each list.
    const int mirror = firstMirrorsFail ? 1 : 0;
    if (firstMirrorsFail) {
        network->setReply(first.at(0).toString(), "<html>502</html>");
        network->setError(second.at(0).toString(), QNetworkReply::ContentNotFoundError);
    }
    network->setReply(first.at(mirror).toString(), chineseDays);
    if (!holidayCalendar.isEmpty())
        network->setReply(second.at(mirror).toString(), holidayCalendar);
    // Snapshots the shipped 2026 rows so the checks can show an update never alters them.
    const QByteArray shipped2026 = holidayTable().onlyYears({2026}).toTsv();

    PublicHolidayUpdate update;
    // A fixed clock in mid-December 2026 makes 2027 the year to ask for, and makes the second
    // check run at the same instant.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    update.setClock([now] { return now; });
    QSignalSpy finished(&update, &PublicHolidayUpdate::checkFinished);
    QSignalSpy added(&update, &PublicHolidayUpdate::yearsAdded);
    update.checkNow();
    // Waits for exactly one finished signal; yearsAdded fires only when the sources were accepted.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(added.count(), accepted ? 1 : 0);
    QCOMPARE(holidayTable().covers(2027), accepted);
    QCOMPARE(holidayTable().onlyYears({2026}).toTsv(), shipped2026);
    // Only 2027 is asked for: 2026 is shipped.
    QVERIFY(network->requestCount(u"https://"_s) >= 2);
    for (const QUrl &url : network->requests())
        QVERIFY2(!url.toString().contains(u"2026"_s), qPrintable(url.toString()));
    if (accepted) {
        QCOMPARE(holidayYearOrigin(2027), HolidayOrigin::PublicSources);
        // With the full arrangement, Monday 4 October 2027 is a day off, whereas the
        // statutory-only estimate left it a workday.
        QVERIFY(!isWorkday(QDate(2027, 10, 4)));
        QVERIFY(isWorkday(QDate(2027, 9, 26)));
        QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 10, 2)),
                 u"国庆节 休\n放假安排来自公开数据（chinese-days、holiday-calendar）"_s);
    } else {
        QCOMPARE(ChineseCalendarWidget::holidayToolTip(QDate(2027, 3, 1)), u"尚未获取2027年放假安排"_s);
    }

    // Asked again only the next day; the accepted year comes back from the cache offline.
    network->clearRequests();
    update.checkNow();
    QCOMPARE(network->requests().size(), 0);
    resetHolidayTable();
    // Reloading after a reset restores 2027 from the cache only if it was accepted; 2026 stays as
    // shipped either way.
    PublicHolidayUpdate::loadCache();
    QCOMPARE(holidayTable().covers(2027), accepted);
    QCOMPARE(holidayTable().onlyYears({2026}).toTsv(), shipped2026);
}

void TestCalendarHolidays::publicHolidaySchedule_data()
{
    QTest::addColumn<QDateTime>("asked");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");
    const QDateTime june(QDate(2027, 6, 10), QTime(12, 0), Qt::UTC);
    const QDateTime december(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC);
    // A check is due when none was made, after 24 hours, after only 6 hours in December, or when
    // the last check lies in the future.
    QTest::newRow("never asked") << QDateTime() << june << true;
    QTest::newRow("23 hours ago") << june.addSecs(-23 * 3600) << june << false;
    // Exactly 24 hours counts as due, while 23 hours does not.
    QTest::newRow("a day ago") << june.addSecs(-24 * 3600) << june << true;
    QTest::newRow("December, 5 hours ago") << december.addSecs(-5 * 3600) << december << false;
    QTest::newRow("December, 6 hours ago") << december.addSecs(-6 * 3600) << december << true;
    // The last check is one hour after now, so the clock went back and the check is due again.
    QTest::newRow("clock turned back") << june.addSecs(3600) << june << true;
}

void TestCalendarHolidays::publicHolidaySchedule()
{
    QFETCH(QDateTime, asked);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    // isDue is static and takes both times, so the rules are tested without a network or a timer.
    QCOMPARE(PublicHolidayUpdate::isDue(asked, now), due);
}

void TestCalendarHolidays::holidayNamesTranslated()
{
    // With the marker installed, a name that is translated in the "HolidayTable" context comes
    // back in brackets, so each comparison proves the name is looked up there.
    ListTranslator marker;
    marker.markedContext = "HolidayTable";
    const InstalledTranslator installed(&marker);
    // Every name of the shipped table and of the statutory days off is one the translations know.
    for (int year : shippedHolidayTable().years()) {
        for (const auto &[date, day] : shippedHolidayTable().daysOfYear(year))
            QCOMPARE(holidayDisplayName(day.name), u'[' + day.name + u']');
    }
    // Statutory days off in a year past the table must also use names that have translations.
    for (const QDate &date : {QDate(2040, 1, 1), QDate(2040, 5, 1), QDate(2040, 10, 1), QDate(2040, 4, 4)})
        QCOMPARE(holidayDisplayName(statutoryDayOff(date).name), u'[' + statutoryDayOff(date).name + u']');
    // A name from the network is shown as it came.
    QCOMPARE(holidayDisplayName(u"调休日"_s), u"调休日"_s);
}

// The generated moc file is included after this because the class using Q_OBJECT is defined in
// this .cpp file.
QPA_TEST_MAIN(TestCalendarHolidays)
#include "tst_calendar_holidays.moc"
