/*
 * Converts Gregorian dates to Chinese lunar dates using packed per-year tables of month lengths,
 * leap months and solar-term days. It also names months, days and terms through Qt translation.
 * Gregorian dates become day counts from 1901-01-01 (day 0) through dayNumber. The lunar side is a
 * compile-time array of each lunar new year's day count, built by summing monthDays, so a
 * conversion needs only a binary search and a walk through one year's months. Input outside the
 * tables yields zeros or empty strings and reads nothing beyond the arrays.
 */
#include "LunarCalendar.h"

#include "LunarTables.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

constexpr int kYearCount = LunarTables::kLastYear - LunarTables::kFirstYear + 1;

// 1901-02-19, lunar 1901-01-01, is day 49 after 1901-01-01.
constexpr std::int32_t kFirstNewYear = 49;

constexpr std::int32_t kCumulativeDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr bool inTables(int year)
{
    return year >= LunarTables::kFirstYear && year <= LunarTables::kLastYear;
}

// Days from an epoch before year 1 in the proleptic Gregorian calendar; only differences of two
// results are used, so the epoch itself never matters.
constexpr std::int32_t dayNumber(int year, int month, int day)
{
    // Carry a month outside 1..12 into the year so the table index stays in range.
    const int monthIndex = month - 1;
    // Floor division carries the month into the year. Month 0 gives index -1, (-1 - 11) / 12 = -1,
    // so the year drops by one and the next line makes the month 12. Month 13 gives index 12, so
    // the year rises by one and the month becomes 1.
    year += monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    month = (monthIndex % 12 + 12) % 12 + 1;
    // Whole years before this one, with leap days by the 4/100/400 rule; day is added as is, so a
    // day past the month's end runs on into the next month.
    const std::int32_t y = year - 1;
    std::int32_t n = y * 365 + y / 4 - y / 100 + y / 400 + kCumulativeDays[month - 1] + day;
    if (isLeapYear(year) && month > 2)
        ++n;
    return n;
}

constexpr int leapMonthOf(int year)
{
    // Leap months are packed two years to a byte: an even offset from the first table year reads
    // the high nibble, an odd one the low nibble, and 0 means none.
    const int offset = year - LunarTables::kFirstYear;
    const std::uint8_t pair = LunarTables::kLeapMonths[offset / 2];
    return offset % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

// Month 1 reads bit 15 of the year's word and each later month one bit lower; months after the
// leap month sit one bit lower still, because the leap month takes the bit just below its regular
// month's. A set bit means 30 days, a clear one 29. Only the month the leap month follows also
// carries the leap length in the high half.
constexpr std::uint32_t monthDays(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (!inTables(year))
        return 30;
    const int leap = leapMonthOf(year);
    const int bit = (leap != 0 && month > leap) ? 15 - month : 16 - month;
    const std::uint16_t word = LunarTables::kMonthLengths[year - LunarTables::kFirstYear];
    const std::uint32_t length = (word >> bit) & 1 ? 30 : 29;
    if (month != leap)
        return length;
    // The leap month's bit lies directly below its regular month's, hence bit - 1.
    const std::uint32_t leapLength = (word >> (bit - 1)) & 1 ? 30 : 29;
    return length | leapLength << 16;
}

// Adds both halves of each monthDays value, so a leap month counts on top of its regular month;
// thirteen months of 30 days, 390, still fit 16 bits.
constexpr std::uint16_t yearDays(int year)
{
    std::uint32_t total = 0;
    for (int month = 1; month <= 12; ++month) {
        const std::uint32_t days = monthDays(year, month);
        total += (days & 0xFFFF) + (days >> 16);
    }
    return static_cast<std::uint16_t>(total);
}

// Day count of each lunar new year from 1901 to 2051: the tables fix them, so a conversion looks the
// year up instead of summing all years since 1901 on every call.
constexpr std::array<std::int32_t, kYearCount + 1> computeNewYears()
{
    std::array<std::int32_t, kYearCount + 1> starts{};
    // Entry 0 is the new year of the first table year, 49 days after 1901-01-01. Each next entry
    // adds the length of the year before, so the last entry is the first day past the tables.
    starts[0] = kFirstNewYear;
    for (int i = 0; i < kYearCount; ++i)
        starts[i + 1] = starts[i] + yearDays(LunarTables::kFirstYear + i);
    return starts;
}

constexpr auto kNewYears = computeNewYears();

// Checked at compile time against two known new years, so an edited table entry that shifts any
// year breaks the build instead of the dates.
static_assert(kNewYears[2014 - LunarTables::kFirstYear] == dayNumber(2014, 1, 31) - dayNumber(1901, 1, 1));
static_assert(kNewYears[kYearCount] == dayNumber(2051, 2, 11) - dayNumber(1901, 1, 1));

constexpr int daysInMonth(int year, int month)
{
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

} // namespace

std::int32_t daysBetween(std::uint16_t year1, std::uint16_t month1, std::uint16_t day1, std::uint16_t year2,
                         std::uint16_t month2, std::uint16_t day2)
{
    return dayNumber(year1, month1, day1) - dayNumber(year2, month2, day2);
}

std::uint16_t solarTermIndex(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    // Twelve term bytes per year, one per Gregorian month: the high nibble places the month's
    // first term that many days before the 15th, the low nibble its second term that many days
    // after.
    if (!inTables(year) || month < 1 || month > 12)
        return 0;
    const std::uint8_t terms = LunarTables::kSolarTerms[(year - LunarTables::kFirstYear) * 12 + month - 1];
    // Example: a high nibble of 9 puts the first term on day 6, so only day 6 matches before the
    // 15th. A match returns 2 * month - 1 for the first term and 2 * month for the second, so
    // January's terms are 1 and 2.
    const int candidate = day < 15 ? 15 - (terms >> 4) : 15 + (terms & 0x0F);
    if (day != candidate)
        return 0;
    return static_cast<std::uint16_t>(day <= 15 ? 2 * month - 1 : 2 * month);
}

std::uint32_t lunarMonthDays(std::uint16_t lunarYear, std::uint16_t lunarMonth)
{
    return monthDays(lunarYear, lunarMonth);
}

std::uint16_t lunarYearDays(std::uint16_t lunarYear)
{
    return yearDays(lunarYear);
}

std::uint16_t lunarLeapMonth(std::uint16_t lunarYear)
{
    return inTables(lunarYear) ? static_cast<std::uint16_t>(leapMonthOf(lunarYear)) : 0;
}

void lunarDateFromDayCount(std::int32_t dayCount, std::uint16_t &lunarYear, std::uint16_t &lunarMonth,
                           std::uint16_t &lunarDay, bool *leapMonth)
{
    if (leapMonth)
        *leapMonth = false;
    // Before day 0, or on or after the first day past the tables, there is no lunar year to look
    // in.
    if (dayCount < 0 || dayCount >= kNewYears[kYearCount]) {
        lunarYear = lunarMonth = lunarDay = 0;
        return;
    }
    if (dayCount < kFirstNewYear) {
        // The tail of lunar 1900: its eleventh month began on 1900-12-22, its twelfth on 1901-01-20.
        lunarYear = 1900;
        // Counts 0 to 18 are days 11 to 29 of the eleventh month; count 19 is day 1 of the
        // twelfth.
        lunarMonth = dayCount < 19 ? 11 : 12;
        lunarDay = static_cast<std::uint16_t>(dayCount < 19 ? dayCount + 11 : dayCount - 18);
        return;
    }
    // upper_bound finds the first new year later than dayCount, so the entry before it is the year
    // holding the day. Because dayCount is at least entry 0 and below the last entry, yearIndex
    // stays within the table years.
    const auto next = std::upper_bound(kNewYears.begin(), kNewYears.end(), dayCount);
    const int yearIndex = static_cast<int>(next - kNewYears.begin()) - 1;
    const int year = LunarTables::kFirstYear + yearIndex;
    std::int32_t n = dayCount - kNewYears[yearIndex];
    int month = 1;
    // The count lies inside the year, so the last month always ends the loop.
    for (; month <= 12; ++month) {
        const std::uint32_t days = monthDays(year, month);
        const std::int32_t length = days & 0xFFFF;
        if (n < length)
            break;
        n -= length;
        const std::int32_t leapLength = days >> 16;
        // A day in the leap month keeps the regular month's number and only sets the flag.
        if (n < leapLength) {
            if (leapMonth)
                *leapMonth = true;
            break;
        }
        n -= leapLength;
    }
    lunarYear = static_cast<std::uint16_t>(year);
    lunarMonth = static_cast<std::uint16_t>(month);
    lunarDay = static_cast<std::uint16_t>(n + 1);
}

std::uint16_t toLunarDate(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t &lunarYear,
                          std::uint16_t &lunarMonth, std::uint16_t &lunarDay, bool *leapMonth)
{
    if (leapMonth)
        *leapMonth = false;
    // daysInMonth also rejects dates such as February 29 in a common year, so every date that
    // passes maps to a count the lunar tables cover.
    if (!inTables(year) || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        lunarYear = lunarMonth = lunarDay = 0;
        return 0;
    }
    lunarDateFromDayCount(daysBetween(year, month, day, 1901, 1, 1), lunarYear, lunarMonth, lunarDay, leapMonth);
    return solarTermIndex(year, month, day);
}

// The names are translated where shown; the tables hold the source (Simplified Chinese) names.
QString lunarMonthName(std::uint16_t lunarMonth)
{
    // QT_TRANSLATE_NOOP only marks the source names for extraction; translate looks them up on
    // every call, so a language change shows at the next call.
    static const char *const names[12] = {
        QT_TRANSLATE_NOOP("LunarCalendar", "正月"),   QT_TRANSLATE_NOOP("LunarCalendar", "二月"),
        QT_TRANSLATE_NOOP("LunarCalendar", "三月"),   QT_TRANSLATE_NOOP("LunarCalendar", "四月"),
        QT_TRANSLATE_NOOP("LunarCalendar", "五月"),   QT_TRANSLATE_NOOP("LunarCalendar", "六月"),
        QT_TRANSLATE_NOOP("LunarCalendar", "七月"),   QT_TRANSLATE_NOOP("LunarCalendar", "八月"),
        QT_TRANSLATE_NOOP("LunarCalendar", "九月"),   QT_TRANSLATE_NOOP("LunarCalendar", "十月"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十一月"), QT_TRANSLATE_NOOP("LunarCalendar", "十二月"),
    };
    return lunarMonth >= 1 && lunarMonth <= 12 ? QCoreApplication::translate("LunarCalendar", names[lunarMonth - 1])
                                               : QString();
}

QString lunarDayName(std::uint16_t lunarDay)
{
    static const char *const names[30] = {
        QT_TRANSLATE_NOOP("LunarCalendar", "初一"), QT_TRANSLATE_NOOP("LunarCalendar", "初二"),
        QT_TRANSLATE_NOOP("LunarCalendar", "初三"), QT_TRANSLATE_NOOP("LunarCalendar", "初四"),
        QT_TRANSLATE_NOOP("LunarCalendar", "初五"), QT_TRANSLATE_NOOP("LunarCalendar", "初六"),
        QT_TRANSLATE_NOOP("LunarCalendar", "初七"), QT_TRANSLATE_NOOP("LunarCalendar", "初八"),
        QT_TRANSLATE_NOOP("LunarCalendar", "初九"), QT_TRANSLATE_NOOP("LunarCalendar", "初十"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十一"), QT_TRANSLATE_NOOP("LunarCalendar", "十二"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十三"), QT_TRANSLATE_NOOP("LunarCalendar", "十四"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十五"), QT_TRANSLATE_NOOP("LunarCalendar", "十六"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十七"), QT_TRANSLATE_NOOP("LunarCalendar", "十八"),
        QT_TRANSLATE_NOOP("LunarCalendar", "十九"), QT_TRANSLATE_NOOP("LunarCalendar", "二十"),
        QT_TRANSLATE_NOOP("LunarCalendar", "廿一"), QT_TRANSLATE_NOOP("LunarCalendar", "廿二"),
        QT_TRANSLATE_NOOP("LunarCalendar", "廿三"), QT_TRANSLATE_NOOP("LunarCalendar", "廿四"),
        QT_TRANSLATE_NOOP("LunarCalendar", "廿五"), QT_TRANSLATE_NOOP("LunarCalendar", "廿六"),
        QT_TRANSLATE_NOOP("LunarCalendar", "廿七"), QT_TRANSLATE_NOOP("LunarCalendar", "廿八"),
        QT_TRANSLATE_NOOP("LunarCalendar", "廿九"), QT_TRANSLATE_NOOP("LunarCalendar", "三十"),
    };
    return lunarDay >= 1 && lunarDay <= 30 ? QCoreApplication::translate("LunarCalendar", names[lunarDay - 1])
                                           : QString();
}

QString lunarDateName(std::uint16_t lunarMonth, std::uint16_t lunarDay, bool leapMonth)
{
    const QString month = lunarMonthName(lunarMonth);
    const QString day = lunarDayName(lunarDay);
    if (month.isEmpty() || day.isEmpty())
        return {};
    // The leap form is its own translatable pattern with its own disambiguation, so a translation
    // can place the leap marker where its language needs it.
    return leapMonth ? QCoreApplication::translate("LunarCalendar", "闰%1%2", "leap lunar month, day").arg(month, day)
                     : QCoreApplication::translate("LunarCalendar", "%1%2", "lunar month, day").arg(month, day);
}

QString solarTermName(std::uint16_t index)
{
    static const char *const names[24] = {
        QT_TRANSLATE_NOOP("LunarCalendar", "小寒"), QT_TRANSLATE_NOOP("LunarCalendar", "大寒"),
        QT_TRANSLATE_NOOP("LunarCalendar", "立春"), QT_TRANSLATE_NOOP("LunarCalendar", "雨水"),
        QT_TRANSLATE_NOOP("LunarCalendar", "惊蛰"), QT_TRANSLATE_NOOP("LunarCalendar", "春分"),
        QT_TRANSLATE_NOOP("LunarCalendar", "清明"), QT_TRANSLATE_NOOP("LunarCalendar", "谷雨"),
        QT_TRANSLATE_NOOP("LunarCalendar", "立夏"), QT_TRANSLATE_NOOP("LunarCalendar", "小满"),
        QT_TRANSLATE_NOOP("LunarCalendar", "芒种"), QT_TRANSLATE_NOOP("LunarCalendar", "夏至"),
        QT_TRANSLATE_NOOP("LunarCalendar", "小暑"), QT_TRANSLATE_NOOP("LunarCalendar", "大暑"),
        QT_TRANSLATE_NOOP("LunarCalendar", "立秋"), QT_TRANSLATE_NOOP("LunarCalendar", "处暑"),
        QT_TRANSLATE_NOOP("LunarCalendar", "白露"), QT_TRANSLATE_NOOP("LunarCalendar", "秋分"),
        QT_TRANSLATE_NOOP("LunarCalendar", "寒露"), QT_TRANSLATE_NOOP("LunarCalendar", "霜降"),
        QT_TRANSLATE_NOOP("LunarCalendar", "立冬"), QT_TRANSLATE_NOOP("LunarCalendar", "小雪"),
        QT_TRANSLATE_NOOP("LunarCalendar", "大雪"), QT_TRANSLATE_NOOP("LunarCalendar", "冬至"),
    };
    return index >= 1 && index <= 24 ? QCoreApplication::translate("LunarCalendar", names[index - 1]) : QString();
}
