// A timed reminder: one day only, every day or every workday, with its description.
#pragma once

#include "HolidayTable.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class ICalendarRule;

enum ScheduleType {
    OnlyToday = 1,
    EveryDay = 2,
    Workday = 3,
    // Repeats beyond the original three; their first date is stored as "start" beside them.
    Weekly = 4, // on the weekday of start
    Monthly = 5, // on the day of start, the month's last day when it is shorter
    Yearly = 6, // on the month and day of start (02-29: 02-28 in common years)
    LunarYearly = 7, // on the lunar month and day of start; a leap month counts as its month
    // A calendar file's rule none of the above can say (rule holds it); stored apart from the
    // others, so that versions before it skip it.
    CalendarRule = 8,
};

struct Schedule
{
    // Longest description kept from a file: the editor allows 32; a longer one was not typed here,
    // and a text without bound would stall every window showing it.
    static constexpr qsizetype kMaxDescription = 1000;
    // Longest UID kept (RFC 5545 sets none; real ones are under 100 characters).
    static constexpr qsizetype kMaxUid = 255;

    // Takes a fresh id from the process-wide counter; copies keep their source's id.
    Schedule();

    // 1 one day only, 2 every day, 3 every working day (isWorkday), 4 to 7 weekly, monthly, yearly
    // and lunar yearly; any other value repeats daily without marks.
    int type = 0;
    // When it is next due (local time, whole seconds); invalid never falls due.
    QDateTime datetime;
    QString description;
    // Today's occurrence has fired; cleared at the first check of a new day. Not stored.
    bool firedToday = false;
    // The date the weekly to lunar-yearly repeats are reckoned from (invalid: datetime's date).
    QDate start;
    // Identity within one run; not stored.
    int id = 0;
    // The UID of the calendar event it was imported from (stored); empty for one made here.
    QString uid;
    // The rule of a CalendarRule schedule (stored), shared by copies; null for the other types.
    std::shared_ptr<const ICalendarRule> rule;
    // Shown in the reminder window and not yet dismissed: not checked again until then. Not stored.
    bool reminding = false;
    // The time of day as chosen, where datetime had to leave a daylight-saving gap (02:30 due at
    // 03:00); invalid when datetime's own time is the chosen one. Not stored.
    QTime timeOfDay;
    // The days its reminder was shown on (the last week's): a repeating schedule is shown at most
    // once a calendar day, also when the clock goes back over one of them. Not stored.
    QList<QDate> shownOn;
    // It has no occurrence before this (the first due time the user chose, or the one read from
    // the file): a clock that goes back does not pull it earlier. Not stored.
    QDateTime earliest;

    // True for the types that re-arm after firing (every type but OnlyToday).
    bool repeats() const { return type != OnlyToday; }
    // Weekly, Monthly, Yearly or LunarYearly: stored with their start date.
    bool hasStart() const { return type >= Weekly && type <= LunarYearly; }
    // start, or datetime's date when none was stored.
    QDate anchor() const { return start.isValid() ? start : datetime.date(); }
    // The day of this rule on or after from: itself for a daily one, the next working day for a
    // workday one; invalid when there is none (a lunar date beyond the lunar tables).
    QDate occurrenceOnOrAfter(const QDate &from) const;
    // Whether the schedule puts an alarm mark on date (the calendar grid).
    bool appliesTo(const QDate &date) const;
    // The time of day it falls due on days where that time exists.
    QTime time() const { return timeOfDay.isValid() ? timeOfDay : datetime.time(); }
    // Sets date and time of day; a time that a daylight-saving change skips on that date falls due
    // at the first valid time after it, so datetime is never invalid for a valid date and time.
    void setDateTime(const QDate &date, const QTime &time);
    // Reads "yyyy-MM-dd HH:mm:ss" (the stored form) as setDateTime does; anything else leaves
    // datetime invalid.
    void setDateTimeText(const QString &text);
    // The next occurrence strictly after now at its time of day: the next day for a daily
    // schedule, the next working day (isWorkday) for a workday one, and so on; invalid when none.
    QDateTime nextOccurrenceAfter(const QDateTime &now) const;
    // Moves datetime to nextOccurrenceAfter(now), keeping the chosen time of day.
    void rearmAfter(const QDateTime &now);
    // The first occurrence at or after from (and earliest) on a day it was not shown on; invalid
    // when none.
    QDateTime nextDueFrom(const QDateTime &from) const;
    // Sets datetime to an occurrence of its rule, keeping the chosen time of day.
    void moveTo(const QDateTime &next);

    // The stored form "yyyy-MM-dd HH:mm:ss": the date it is due and the time of day as chosen, also
    // where that time falls into a daylight-saving gap on that date.
    QString storedDateTimeText() const;

    // "每天", "每工作日", "每周一", "每月15日", "每年5月1日", "农历每年八月十五" (in the interface
    // language); empty for a one-day one.
    QString repeatText() const;
    // The UID it carries in an exported calendar: uid when imported, else one derived from what
    // the user chose (type, date or rule, time, description), so every export names it alike.
    QString exportUid() const;

    // "2014-05-01 09:30:00", "每天08:00:00" or "每工作日09:30:00" (the browser's list).
    QString timeText() const;
    // As timeText, with "每天的" / "每工作日的" (the reminder dialog).
    QString reminderTimeText() const;
};

Q_DECLARE_METATYPE(Schedule)

// The local date-time of date and time; a time inside a daylight-saving gap becomes the first valid
// time after the gap. Invalid only when date or time is.
QDateTime localDateTime(const QDate &date, const QTime &time);

// The Gregorian date of a lunar date in the ordinary (not leap) month; a day past the month's end
// is its last day. Invalid outside the lunar tables (1901 to 2050).
QDate gregorianOfLunar(int lunarYear, int lunarMonth, int lunarDay);
