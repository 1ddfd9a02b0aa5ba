// A year's holiday arrangement read from the two public data sets (chinese-days, holiday-calendar),
// accepted only when both agree on every working day and it looks like an official arrangement.
#pragma once

#include "HolidayTable.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace HolidaySources {

// What one source lists for a year: each day off or worked, with the source's holiday name.
struct ListedDay
{
    bool workday = false;
    QString name;
};
using Listing = QMap<QDate, ListedDay>;

// A year's window runs from 20 December before it to 19 December: the days its New Year holiday
// may start on belong to it, the last days of December to the next year's.
//
// chinese-days' file (dist/chinese-days.json, every year): "holidays" and "workdays" maps of
// "yyyy-MM-dd" to "English,中文,n", of which the year's window is read. Nothing when it is not
// that, lists a day both ways, or lists no day of the year at all (not yet published).
std::optional<Listing> readChineseDays(const QByteArray &body, int year);
// holiday-calendar's year file (data/CN/<year>.json): "year" and "dates" of {date, name_cn, type}
// with type public_holiday or transfer_workday; nothing on the same terms, or when it names
// another year or lists a day outside the year and the December before it.
std::optional<Listing> readHolidayCalendar(const QByteArray &body, int year);

// The arrangement of year from two listings, or nothing with *why set when they give another
// working day for any day, name a holiday that is not one of the seven, contradict a day that
// inUse already lists, or the result is not plausible. Weekend days inside a holiday are listed
// as days off, as the shipped table does.
std::optional<HolidayTable> combine(const Listing &first, const Listing &second, int year, const HolidayTable &inUse,
                                    QString *why);

// Whether year's days in table look like an official arrangement: weekday days off and make-up
// working days each within the range of the shipped years, every day within the span its holiday
// had in the shipped years, and each of the seven holidays with a day off near its date.
bool isPlausible(const HolidayTable &table, int year, QString *why);

// The years of table that may be added to the table in use: not shipped in the program, and
// plausible. What a remote table or a cache of one is cut down to.
HolidayTable acceptableYears(const HolidayTable &table);

// The date of a holiday (元旦节, 春节, 清明节, 劳动节, 端午节, 中秋节, 国庆节) in year; invalid for
// another name.
QDate festivalDate(const QString &name, int year);

} // namespace HolidaySources
