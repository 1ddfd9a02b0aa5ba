#include "Schedule.h"

#include "ChineseDay.h"
#include "ICalendarRule.h"
#include "LunarCalendar.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

int g_nextScheduleId = 0;

const QString kDateTimeFormat = u"yyyy-MM-dd HH:mm:ss"_s;
const QString kTimeFormat = u"HH:mm:ss"_s;

const char *const kWeekly[7] = {
    QT_TRANSLATE_NOOP("Schedule", "每周一"), QT_TRANSLATE_NOOP("Schedule", "每周二"),
    QT_TRANSLATE_NOOP("Schedule", "每周三"), QT_TRANSLATE_NOOP("Schedule", "每周四"),
    QT_TRANSLATE_NOOP("Schedule", "每周五"), QT_TRANSLATE_NOOP("Schedule", "每周六"),
    QT_TRANSLATE_NOOP("Schedule", "每周日"),
};

QDate monthDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, std::min(day, first.daysInMonth())) : QDate();
}

// The lunar month and day of date (a leap month reports its month), or {0, 0}.
std::pair<int, int> lunarOf(const QDate &date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    if (!date.isValid() || date.year() < 1901 || date.year() > 2050)
        return {0, 0};
    toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), y, m, d);
    return {m, d};
}

int lunarYearOf(const QDate &date)
{
    std::uint16_t y = 0, m = 0, d = 0;
    if (date.isValid() && date.year() >= 1901 && date.year() <= 2050)
        toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), y, m, d);
    return y;
}

} // namespace

Schedule::Schedule()
    : id(g_nextScheduleId++)
{
}

bool Schedule::appliesTo(const QDate &date) const
{
    const QDate start = datetime.date();
    if (!start.isValid())
        return false;
    switch (type) {
    case OnlyToday:
        return date == start;
    case EveryDay:
        return date >= start;
    case Workday:
        return date >= start && isWorkday(date);
    case CalendarRule:
        return date == start || (rule && date > start && rule->remindsOn(date));
    case Weekly:
    case Monthly:
    case Yearly:
    case LunarYearly:
        // The day it is armed for counts even when the rule would not pick it again (a day of a
        // leap month, which the following years replace by their ordinary month).
        return date == start || (date > start && occurrenceOnOrAfter(date) == date);
    default:
        return false;
    }
}

QDate Schedule::occurrenceOnOrAfter(const QDate &from) const
{
    const QDate first = anchor();
    if (!from.isValid() || !first.isValid())
        return {};
    switch (type) {
    case Workday:
        // Ends: the holiday table is finite, and beyond it every week has working days.
        for (QDate day = from;; day = day.addDays(1)) {
            if (isWorkday(day))
                return day;
        }
    case Weekly:
        return from.addDays((first.dayOfWeek() - from.dayOfWeek() + 7) % 7);
    case Monthly: {
        const QDate here = monthDay(from.year(), from.month(), first.day());
        return here >= from ? here : monthDay(from.addMonths(1).year(), from.addMonths(1).month(), first.day());
    }
    case Yearly: {
        const QDate here = monthDay(from.year(), first.month(), first.day());
        return here >= from ? here : monthDay(from.year() + 1, first.month(), first.day());
    }
    case LunarYearly: {
        const auto [month, day] = lunarOf(first);
        const int year = lunarYearOf(from);
        if (month == 0 || year == 0)
            return {};
        for (int y = year; y <= year + 1; ++y) {
            const QDate date = gregorianOfLunar(y, month, day);
            if (date.isValid() && date >= from)
                return date;
        }
        return {};
    }
    default:
        return from;
    }
}

void Schedule::setDateTime(const QDate &date, const QTime &time)
{
    datetime = localDateTime(date, time);
    timeOfDay = datetime.isValid() && datetime.time() != time ? time : QTime();
}

void Schedule::setDateTimeText(const QString &text)
{
    // Digits where the format has letters, its separators elsewhere: what toString writes back.
    bool shaped = text.size() == kDateTimeFormat.size();
    for (qsizetype i = 0; shaped && i < text.size(); ++i)
        shaped = kDateTimeFormat.at(i).isLetter() ? (text.at(i) >= u'0' && text.at(i) <= u'9')
                                                  : text.at(i) == kDateTimeFormat.at(i);
    if (!shaped) {
        datetime = QDateTime();
        timeOfDay = QTime();
        return;
    }
    setDateTime(QDate::fromString(text.left(10), u"yyyy-MM-dd"_s), QTime::fromString(text.mid(11), kTimeFormat));
}

void Schedule::rearmAfter(const QDateTime &now)
{
    // The rule's day (the 31st, 02-29, a lunar 三十) stays, whichever shorter day it falls on now.
    if (hasStart() && !start.isValid())
        start = datetime.date();
    const QTime chosen = time();
    datetime = nextOccurrenceAfter(now);
    timeOfDay = datetime.isValid() && datetime.time() != chosen ? chosen : QTime();
}

QDateTime Schedule::nextOccurrenceAfter(const QDateTime &now) const
{
    if (!datetime.isValid() || !now.isValid())
        return QDateTime();
    if (type == CalendarRule && rule)
        return rule->nextAfter(now);
    // Today's occurrence when its time is still to come, else the first on a later day.
    // Never before the rule's first day, which counts itself (a day of a leap month included).
    const bool beforeStart = hasStart() && start.isValid() && now.date() <= start;
    if (beforeStart && localDateTime(start, time()) > now)
        return localDateTime(start, time());
    const QDate from = beforeStart ? start : now.date();
    for (QDate day = occurrenceOnOrAfter(from); day.isValid(); day = occurrenceOnOrAfter(day.addDays(1))) {
        const QDateTime next = localDateTime(day, time());
        if (next > now)
            return next;
    }
    return QDateTime();
}

QString Schedule::exportUid() const
{
    if (!uid.isEmpty())
        return uid;
    // A repeat's due date moves on with every reminder; its rule does not.
    const QString when = type == OnlyToday ? storedDateTimeText()
        : hasStart()                       ? anchor().toString(u"yyyy-MM-dd"_s) + u' ' + time().toString(kTimeFormat)
                                           : time().toString(kTimeFormat);
    const QByteArray key = (QString::number(type) + u'\n' + when + u'\n' + description).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(32))
        + u"@quorvikpcassist"_s;
}

QDateTime Schedule::nextDueFrom(const QDateTime &from) const
{
    QDateTime after = (earliest.isValid() && earliest > from ? earliest : from).addSecs(-1);
    // A day a week: the days shown are at most a week's.
    for (int tries = 0; tries < 16; ++tries) {
        const QDateTime next = nextOccurrenceAfter(after);
        if (!next.isValid() || !shownOn.contains(next.date()))
            return next;
        after = QDateTime(next.date(), QTime(23, 59, 59));
    }
    return {};
}

void Schedule::moveTo(const QDateTime &next)
{
    const QTime chosen = time();
    datetime = next;
    timeOfDay = next.isValid() && next.time() != chosen ? chosen : QTime();
}

QString Schedule::storedDateTimeText() const
{
    if (!datetime.isValid())
        return QString();
    return datetime.date().toString(u"yyyy-MM-dd"_s) + u' ' + time().toString(kTimeFormat);
}

QString Schedule::repeatText() const
{
    const QDate first = anchor();
    switch (type) {
    case CalendarRule:
        return rule ? rule->describe() : QString();
    case EveryDay:
        return QCoreApplication::translate("Schedule", "每天");
    case Workday:
        return QCoreApplication::translate("Schedule", "每工作日");
    case Weekly:
        return first.isValid() ? QCoreApplication::translate("Schedule", kWeekly[first.dayOfWeek() - 1]) : QString();
    case Monthly:
        return first.isValid() ? QCoreApplication::translate("Schedule", "每月%1日").arg(first.day()) : QString();
    case Yearly:
        return first.isValid() ? QCoreApplication::translate("Schedule", "每年%1").arg(ChineseDay::monthDayText(first))
                               : QString();
    case LunarYearly: {
        const auto [month, day] = lunarOf(first);
        return month ? QCoreApplication::translate("Schedule", "农历每年%1")
                           .arg(lunarDateName(std::uint16_t(month), std::uint16_t(day)))
                     : QString();
    }
    default:
        return {};
    }
}

QString Schedule::timeText() const
{
    const QString repeat = repeatText();
    return repeat.isEmpty() ? datetime.toString(kDateTimeFormat)
                            : QCoreApplication::translate("Schedule", "%1%2", "repeat and time of day in the list")
                                  .arg(repeat, time().toString(kTimeFormat));
}

QString Schedule::reminderTimeText() const
{
    const QString repeat = repeatText();
    return repeat.isEmpty()
        ? datetime.toString(kDateTimeFormat)
        : QCoreApplication::translate("Schedule", "%1的%2", "repeat and time of day in the reminder")
              .arg(repeat, time().toString(kTimeFormat));
}

QDateTime localDateTime(const QDate &date, const QTime &time)
{
    QDateTime result(date, time);
    if (result.isValid()) {
        // A time the clock shows twice (the hour a daylight-saving change repeats) is its first
        // showing: left to the C library, either one came back, differently from one call to the next.
        for (const int back : {3600, 1800}) {
            const QDateTime earlier = result.addSecs(-back);
            if (earlier.date() == date && earlier.time() == time)
                return earlier;
        }
        return result;
    }
    if (!date.isValid() || !time.isValid())
        return result;
    // Inside a gap. Gaps begin and end on whole minutes, so the first whole minute that exists
    // is the first valid time after it; none is longer than a day.
    const QDateTime wall(date, QTime(time.hour(), time.minute()), Qt::UTC);
    for (int minutes = 1; minutes <= 24 * 60; ++minutes) {
        const QDateTime candidate = wall.addSecs(60 * minutes);
        result = QDateTime(candidate.date(), candidate.time());
        if (result.isValid())
            return result;
    }
    return QDateTime();
}

QDate gregorianOfLunar(int lunarYear, int lunarMonth, int lunarDay)
{
    if (lunarYear < 1901 || lunarYear > 2050 || lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1)
        return {};
    // Lunar 1901 began on 1901-02-19, day 49 after 1901-01-01; each later year's first day is
    // summed once (the grid asks for thousands of lunar dates a page).
    static const std::array<qint64, 2051 - 1901> yearStarts = [] {
        std::array<qint64, 2051 - 1901> starts{};
        qint64 count = 49;
        for (int y = 1901; y <= 2050; ++y) {
            starts[std::size_t(y - 1901)] = count;
            count += lunarYearDays(std::uint16_t(y));
        }
        return starts;
    }();
    qint64 count = yearStarts[std::size_t(lunarYear - 1901)];
    for (int m = 1; m < lunarMonth; ++m) {
        const std::uint32_t days = lunarMonthDays(std::uint16_t(lunarYear), std::uint16_t(m));
        count += (days & 0xFFFF) + (days >> 16);
    }
    const int length = int(lunarMonthDays(std::uint16_t(lunarYear), std::uint16_t(lunarMonth)) & 0xFFFF);
    return QDate(1901, 1, 1).addDays(count + std::min(lunarDay, length) - 1);
}
