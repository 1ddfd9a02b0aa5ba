// The day as a Chinese almanac tells it: the sexagenary (干支) year, month and day, the zodiac
// animal, the solar term of the day with its moment, and the next term and official holiday.
//
// Conventions: the year's 干支 and animal change at 正月初一 (as printed calendars show them, not
// at 立春); the month's 干支 changes on the day of each of the twelve 节 (立春, 惊蛰, ... 小寒),
// so 寅 month begins on the day of 立春; the day's 干支 runs on without a break (1949-10-01 is
// 甲子). Solar-term moments are Beijing time (UTC+8). GUI-free, like the lunar arithmetic.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace ChineseDay {

// The names are those of the interface language (translated; Simplified Chinese without a translation).

// 甲子 ... 癸亥 for 0 to 59; empty outside.
QString ganzhiName(int index);
// 鼠 ... 猪 for the earthly branch of a 干支 index (index mod 12); empty for a negative index.
QString zodiacName(int ganzhiIndex);

// The 干支 index (0 = 甲子) of a lunar year: 1984 is 甲子. -1 for a year outside 1901 to 2050.
int yearGanzhi(int lunarYear);
// Of the 节 month a Gregorian date lies in; -1 outside 1901-01-01 to 2050-12-31.
int monthGanzhi(const QDate &date);
// Of a day; -1 for an invalid date.
int dayGanzhi(const QDate &date);

// The moment solar term index (1 小寒 to 24 冬至) of Gregorian year begins, at UTC+8; invalid
// outside 1901 to 2050 or 1 to 24.
QDateTime solarTermMoment(int year, int index);
// Whether that moment falls on the day the calendar grid shows the term on. A handful of moments
// lie a few minutes across midnight from the published day; their time is not shown.
bool solarTermTimeAgrees(int year, int index);

// "2月18日" (a translation gives its own form, "February 18").
QString monthDayText(const QDate &date);

struct Term
{
    int index = 0; // 1 to 24; 0 when none
    QDate date;
};
// The first solar term strictly after date; index 0 past the tables.
Term nextSolarTerm(const QDate &date);

struct Holiday
{
    QString name; // as the holiday table names it ("清明节", untranslated); empty when the table does not know
    QDate firstDayOff;
};
// The first day off of the next official holiday that begins after date (a holiday date lies in
// counts as begun); empty when the holiday table does not cover that far.
Holiday nextHoliday(const QDate &date);

// The lines of the day panel, in the source language and translated like any text.
struct Description
{
    QString gregorian; // 2026年2月17日 星期二
    QString lunar; // 农历正月初一 (闰四月初一 in a leap month)
    QString year; // 丙午年【马年】
    QString monthAndDay; // 庚寅月 丁巳日
    QString term; // "今日立春\n北京时间 04:02", or "距雨水还有1天\n2月18日"
    QString holiday; // "距清明节假期还有46天\n4月4日"; empty when the table does not know
};
// Empty fields outside 1901-01-01 to 2050-12-31.
Description describe(const QDate &date);

} // namespace ChineseDay
