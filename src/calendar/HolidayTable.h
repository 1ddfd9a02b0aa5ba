// The official arrangement of days off and make-up working days in mainland China, and the working
// days that follow from it. GUI-free, like the lunar arithmetic beside it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

class HolidayTable
{
public:
    enum Kind {
        Ordinary, // not in the arrangement: Monday to Friday work, the weekend is off
        DayOff, // 休
        MakeUpWorkday, // 班: a Saturday or Sunday worked in exchange for a day off
    };

    struct Day
    {
        Kind kind = Ordinary;
        QString name; // the holiday it belongs to ("国庆节"); empty for an ordinary day
        QDate festival; // the date of that festival; its year is the arrangement's year
    };

    // Larger texts are refused unread; the shipped table of 25 years is about 30 KB.
    static constexpr qsizetype kMaxBytes = 256 * 1024;

    // Reads a table in the shipped format: one line per day, "yyyy-MM-dd<TAB>name<TAB>1 or 0<TAB>
    // festival date" (1 a make-up working day, 0 a day off); blank lines and lines starting with
    // "#" are skipped. A day belongs to the year of its festival and lies within 31 days of it.
    // The whole text is refused (false, *table untouched) when it is larger than kMaxBytes, not
    // UTF-8, has a malformed line, lists a date twice, a year with no day off or more than 100 days,
    // or no day at all.
    static bool parse(const QByteArray &text, HolidayTable *table);
    // The table in the same format, ordered by date.
    QByteArray toTsv() const;

    // Adds the years of newer and replaces the whole of each year it shares with this table.
    // False, nothing changed, when the result would list a date twice.
    bool merge(const HolidayTable &newer);

    Day day(const QDate &date) const;
    // The arrangements of the given years alone.
    HolidayTable onlyYears(const QList<int> &years) const;
    // The days listed for one year's arrangement (those whose festival lies in it), by date.
    QList<QPair<QDate, Day>> daysOfYear(int year) const;
    // Whether the arrangement of that year is in the table.
    bool covers(int year) const { return std::binary_search(m_years.begin(), m_years.end(), year); }
    // The years the table covers, ascending.
    const QList<int> &years() const { return m_years; }
    // The number of days listed.
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    // 8 bytes a day, sorted by day.
    struct Entry
    {
        qint32 julianDay;
        qint16 festivalOffset; // festival minus day
        quint8 name; // index into m_names
        bool makeUp;
        int year() const { return int(QDate::fromJulianDay(julianDay + festivalOffset).year()); }
    };

    // Sorts the entries and lists their years; false when a date is listed twice.
    bool sortByDay();

    std::vector<Entry> m_entries;
    QStringList m_names;
    QList<int> m_years;
};

// Where a year of the table in use came from.
enum class HolidayOrigin {
    None, // not in the table
    Shipped, // in the program
    MakerSite, // the maker's site
    PublicSources, // the two public data sets agreeing
};

// The table in use: the shipped years, read on first use, with the years added since.
const HolidayTable &holidayTable();
// The years shipped in the program alone.
const HolidayTable &shippedHolidayTable();
// Adds or replaces years of the table in use (HolidayTable::merge); false, nothing changed, when refused.
bool addHolidayYears(const HolidayTable &newer, HolidayOrigin origin = HolidayOrigin::MakerSite);
HolidayOrigin holidayYearOrigin(int year);
// Back to the shipped years alone.
void resetHolidayTable();

// The first year of the days off the law fixes now (春节 from 除夕, 劳动节 two days).
constexpr int kStatutoryRulesSince = 2025;
// A day off the law fixes by date alone (元旦, 春节, 清明节, 劳动节, 端午节, 中秋节, 国庆节), for a year
// the table does not cover yet; an ordinary day for a covered year or one before the present rules.
// Its festival is the holiday's first day. The make-up working days come only with the table.
HolidayTable::Day statutoryDayOff(const QDate &date);
// The table's day, or statutoryDayOff in a year the table does not cover (*estimated set then).
HolidayTable::Day holidayOf(const QDate &date, bool *estimated = nullptr);

// A holiday's name as shown: translated when it is one the program knows (those of the shipped table
// and the statutory days off); any other name (from the network) as it is.
QString holidayDisplayName(const QString &name);

// A working day: Monday to Friday unless it is an official day off, and the make-up working days;
// in a year the table does not cover, Monday to Friday but the days off the law fixes.
bool isWorkday(const QDate &date);
