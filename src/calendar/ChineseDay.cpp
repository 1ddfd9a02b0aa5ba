/*
 * Works out the Chinese-calendar texts of a Gregorian day: its 干支 year, month and day, zodiac
 * animal, lunar date, solar term and next official holiday. 干支 indexes run 0 to 59 from 甲子.
 * ganzhiName and zodiacName turn an index into translated text, and -1 marks an invalid or
 * out-of-range date, which gives empty names. Lunar dates and term days come from LunarCalendar,
 * exact term moments from SolarTermTimes, and holidays from the shared holiday table. describe
 * combines them for one day, and only dates from 1901 through 2050 get any text.
 */
#include "ChineseDay.h"

#include "HolidayTable.h"
#include "LunarCalendar.h"
#include "SolarTermTimes.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ChineseDay {

namespace {

// The span of the lunar and solar-term tables; yearGanzhi also accepts 1900, the lunar year of the
// first days of 1901.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2050;
const QDate kFirst(kFirstYear, 1, 1);
const QDate kLast(kLastYear, 12, 31);
// 1949-10-01, a 甲子 day.
constexpr qint64 kJiaziJulianDay = 2433191;
// 丙寅, the month 1984 (a 甲子 year) opens with; months count on without a break.
constexpr int kMonthOf1984 = 1984 * 12 + 2;
// Index of 丙寅 in the 60-cycle counted from 甲子 at 0 (乙丑 is 1).
constexpr int kBingyin = 2;

bool inRange(const QDate &date)
{
    return date.isValid() && date >= kFirst && date <= kLast;
}

// Keeps the remainder in 0..divisor-1 for negative values too: mod(-7, 60) is 53, so dates before
// the reference points still get a valid index.
int mod(qint64 value, int divisor)
{
    return int((value % divisor + divisor) % divisor);
}

// The day the table puts the first term (a 节) of a Gregorian month on.
int jieDay(int year, int month)
{
    // A month's 节 has index 2 * month - 1, so March looks for term 5 among its first 15 days.
    for (int day = 1; day <= 15; ++day) {
        if (solarTermIndex(year, month, day) == 2 * month - 1)
            return day;
    }
    // Without a hit in that window, the whole month counts as past its 节.
    return 1;
}

// An untranslated source string and its translator comment, kept apart so translation happens at
// call time in the current language.
struct Name
{
    const char *source;
    const char *comment;
};

} // namespace

QString monthDayText(const QDate &date)
{
    return date.toString(QCoreApplication::translate("ChineseDay", "M月d日", "QDate format of a month and day"));
}

QString ganzhiName(int index)
{
    if (index < 0 || index >= 60)
        return {};
    // A 干支 name is its stem followed by its branch ("Jia" + "zi").
    static const Name stems[10] = {
        QT_TRANSLATE_NOOP3("ChineseDay", "甲", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "乙", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "丙", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "丁", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "戊", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "己", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "庚", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "辛", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "壬", "heavenly stem"),
        QT_TRANSLATE_NOOP3("ChineseDay", "癸", "heavenly stem"),
    };
    static const Name branches[12] = {
        QT_TRANSLATE_NOOP3("ChineseDay", "子", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "丑", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "寅", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "卯", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "辰", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "巳", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "午", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "未", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "申", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "酉", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "戌", "earthly branch"),
        QT_TRANSLATE_NOOP3("ChineseDay", "亥", "earthly branch"),
    };
    // Because 60 is the least common multiple of 10 and 12, each index pairs a distinct stem and
    // branch: 40 gives stem 0 and branch 4, 甲辰.
    const Name &stem = stems[index % 10];
    const Name &branch = branches[index % 12];
    return QCoreApplication::translate("ChineseDay", stem.source, stem.comment)
        + QCoreApplication::translate("ChineseDay", branch.source, branch.comment);
}

QString zodiacName(int ganzhiIndex)
{
    if (ganzhiIndex < 0)
        return {};
    static const Name animals[12] = {
        QT_TRANSLATE_NOOP3("ChineseDay", "鼠", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "牛", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "虎", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "兔", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "龙", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "蛇", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "马", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "羊", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "猴", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "鸡", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "狗", "zodiac animal"),
        QT_TRANSLATE_NOOP3("ChineseDay", "猪", "zodiac animal"),
    };
    // The animal follows the branch, so the 干支 index alone selects it; any non-negative index
    // stays within the table.
    const Name &animal = animals[ganzhiIndex % 12];
    return QCoreApplication::translate("ChineseDay", animal.source, animal.comment);
}

int yearGanzhi(int lunarYear)
{
    if (lunarYear < kFirstYear - 1 || lunarYear > kLastYear)
        return -1;
    // 1984 is a 甲子 year: 2024 gives 40 (甲辰), and 1983 gives mod(-1, 60) = 59.
    return mod(lunarYear - 1984, 60);
}

int monthGanzhi(const QDate &date)
{
    if (!inRange(date))
        return -1;
    // Before the month's 节 the date still lies in the 节 month that began the month before.
    const int month = date.day() >= jieDay(date.year(), date.month()) ? date.month() : date.month() - 1;
    // Counting months as year * 12 + month makes a January before its 节 (month 0) equal to the
    // December before, so no year adjustment is needed; February 1984 after its 节 gives 2, 丙寅.
    const int count = date.year() * 12 + month;
    return mod(kBingyin + (count - kMonthOf1984), 60);
}

int dayGanzhi(const QDate &date)
{
    if (!date.isValid())
        return -1;
    // 1949-10-01 gives 0 (甲子), and the day after gives 1 (乙丑).
    return mod(date.toJulianDay() - kJiaziJulianDay, 60);
}

QDateTime solarTermMoment(int year, int index)
{
    if (year < kFirstYear || year > kLastYear || index < 1 || index > 24)
        return {};
    // The table holds 24 offsets per year, in seconds from 1901-01-01 00:00 at UTC+8, so the
    // moment is in Beijing time.
    const qint64 seconds = SolarTermTimes::kSeconds[(year - kFirstYear) * 24 + index - 1];
    return QDateTime(kFirst, QTime(0, 0), QTimeZone(8 * 3600)).addSecs(seconds);
}

bool solarTermTimeAgrees(int year, int index)
{
    const QDateTime moment = solarTermMoment(year, index);
    if (!moment.isValid())
        return false;
    const QDate day = moment.date();
    // The moment's day in UTC+8 must be the day the lunar table gives the term; describe prints
    // the time only then.
    return solarTermIndex(day.year(), day.month(), day.day()) == index;
}

Term nextSolarTerm(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Terms are at most 16 days apart.
    for (QDate day = date.addDays(1); day <= kLast && day <= date.addDays(17); day = day.addDays(1)) {
        // The search window may start before 1901, where the tables have no data.
        if (day < kFirst)
            continue;
        if (const int index = solarTermIndex(day.year(), day.month(), day.day()))
            return {index, day};
    }
    return {};
}

Holiday nextHoliday(const QDate &date)
{
    if (!date.isValid())
        return {};
    const HolidayTable &table = holidayTable();
    // Also looks into the next year, so a date after the year's last holiday still finds one; a
    // year the table does not cover ends the search empty.
    for (int year = date.year(); year <= date.year() + 1; ++year) {
        if (!table.covers(year))
            return {};
        for (const auto &[day, info] : table.daysOfYear(year)) {
            if (day <= date || info.kind != HolidayTable::DayOff)
                continue;
            // Only the first day of a run of same-named days off counts: on the 3rd of a
            // 1st-to-7th run, the 4th is skipped, so a later holiday is returned.
            const HolidayTable::Day before = table.day(day.addDays(-1));
            if (before.kind == HolidayTable::DayOff && before.name == info.name)
                continue;
            return {info.name, day};
        }
    }
    return {};
}

Description describe(const QDate &date)
{
    Description text;
    if (!inRange(date))
        return text;
    std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    const int term = toLunarDate(date.year(), date.month(), date.day(), lunarYear, lunarMonth, lunarDay, &leap);

    static const char *const weekdays[] = {
        QT_TRANSLATE_NOOP("ChineseDay", "星期一"), QT_TRANSLATE_NOOP("ChineseDay", "星期二"),
        QT_TRANSLATE_NOOP("ChineseDay", "星期三"), QT_TRANSLATE_NOOP("ChineseDay", "星期四"),
        QT_TRANSLATE_NOOP("ChineseDay", "星期五"), QT_TRANSLATE_NOOP("ChineseDay", "星期六"),
        QT_TRANSLATE_NOOP("ChineseDay", "星期日")};
    // weekdays is indexed by Qt's dayOfWeek, Monday 1 to Sunday 7.
    text.gregorian = QCoreApplication::translate("ChineseDay", "%1 %2", "date and weekday")
                         .arg(date.toString(
                                  QCoreApplication::translate("ChineseDay", "yyyy年M月d日", "QDate format of a date")),
                              QCoreApplication::translate("ChineseDay", weekdays[date.dayOfWeek() - 1]));
    text.lunar = QCoreApplication::translate("ChineseDay", "农历%1").arg(lunarDateName(lunarMonth, lunarDay, leap));
    // Taken from the lunar year, so days before the lunar new year keep the previous year's name
    // and animal.
    const int year = yearGanzhi(lunarYear);
    text.year = QCoreApplication::translate("ChineseDay", "%1年【%2年】").arg(ganzhiName(year), zodiacName(year));
    text.monthAndDay = QCoreApplication::translate("ChineseDay", "%1月 %2日")
                           .arg(ganzhiName(monthGanzhi(date)), ganzhiName(dayGanzhi(date)));

    if (term != 0) {
        const QDateTime moment = solarTermMoment(date.year(), term);
        // To the nearest minute, as almanacs print it, but never onto the next day.
        QDateTime shown = moment.addSecs(30);
        // Adding 30 seconds and then printing HH:mm rounds to the nearest minute; a moment at
        // 23:59:40 would roll into the next day, so it is printed unrounded as 23:59.
        if (shown.date() != moment.date())
            shown = moment;
        text.term = solarTermTimeAgrees(date.year(), term)
            ? QCoreApplication::translate("ChineseDay", "今日%1\n北京时间 %2")
                  .arg(solarTermName(term), shown.toString(u"HH:mm"_s))
            : QCoreApplication::translate("ChineseDay", "今日%1").arg(solarTermName(term));
    } else if (const Term next = nextSolarTerm(date); next.index != 0) {
        // %n picks the plural form from the day count; next.date is at most 17 days ahead.
        text.term = QCoreApplication::translate("ChineseDay", "距%1还有%n天\n%2", nullptr, int(date.daysTo(next.date)))
                        .arg(solarTermName(next.index), monthDayText(next.date));
    }
    if (const Holiday holiday = nextHoliday(date); !holiday.name.isEmpty()) {
        // Counts days up to the holiday's first day off, as nextHoliday returns it.
        text.holiday = QCoreApplication::translate("ChineseDay", "距%1假期还有%n天\n%2", nullptr,
                                                   int(date.daysTo(holiday.firstDayOff)))
                           .arg(holidayDisplayName(holiday.name), monthDayText(holiday.firstDayOff));
    }
    return text;
}

} // namespace ChineseDay
