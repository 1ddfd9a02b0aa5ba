// The iCalendar exchange through libical: schedules to VEVENTs and VEVENTs to schedules.
#include "HolidayTable.h"
#include "ICalendarFile.h"
#include "ICalendarRule.h"
#include "ICalendarZones.h"
#include "LibraryPaths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace ICalendarFile {

namespace {

// A deleter that lets Component free a whole libical tree when it leaves scope, including on every
// early return.
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Frees recurrence iterators created in occurrences() the same way.
struct IteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

// Calls to the rule iterator per file: a rule that fires every second since 1900 stops here.
constexpr int kIterationBudget = 2'000'000;
// The reminder of an all-day event without an alarm comes at 09:00 of its day.
constexpr int kAllDayReminderSeconds = 9 * 3600;

// The process-wide setup runs once, inside the initialiser of a function-local static. The error
// state is cleared on every call, so an error left by an earlier export or import is not taken for
// this one's.
void setUpLibical()
{
    // A malformed value must come back as an error value, not end the process.
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        // Where the system has no tzfile database, libical reads the zone files the program carries.
        const QByteArray zones = LibraryPaths::icalZoneFolder();
        // An empty folder leaves libical's own zone lookup as it is.
        if (!zones.isEmpty())
            set_zone_directory(zones.constData());
        return true;
    }();
    Q_UNUSED(once);
    icalerror_clear_errno();
}

QString text(const char *utf8)
{
    // A missing value from libical reads as an empty string, not a crash.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// ---- writing ----

class Writer
{
public:
    // A system zone with no id, or "UTC", leaves m_zone null. A zone libical's built-in set does
    // not find leaves it null as well. Every time is then written as UTC.
    Writer(const QDateTime &now)
        : m_now(now)
    {
        const QTimeZone system = QTimeZone::systemTimeZone();
        m_zoneId = system.id();
        if (!m_zoneId.isEmpty() && m_zoneId != "UTC")
            m_zone = icaltimezone_get_builtin_timezone(m_zoneId.constData());
    }

    // Writes only the calendar header as a libical tree. Each event is serialised separately into
    // body, and body is then spliced in before the header's END line. progress receives the count
    // of schedules taken so far, and a false return gives empty text.
    QByteArray write(const QList<Schedule> &schedules, const Progress &progress)
    {
        Component calendar(icalcomponent_new_vcalendar());
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Quorvik//QuorvikPcAssist//ZH"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
        // The built-in zone is cloned so the calendar owns its copy. It is recorded in
        // m_zonesWritten so ruleEvents does not write the same zone a second time.
        if (m_zone) {
            // Named as the system names it, which other calendars know, not by libical's prefix.
            icalcomponent *zone = icalcomponent_new_clone(icaltimezone_get_component(m_zone));
            if (icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY))
                icalproperty_set_tzid(tzid, m_zoneId.constData());
            icalcomponent_add_component(calendar.get(), zone);
            m_zonesWritten.insert(m_zoneId);
        }
        // Event by event into the text, each freed at once: 10,000 schedules never stand as one
        // tree in memory.
        QByteArray body;
        // Three schedules that export as "abc" become "abc", "abc-2" and "abc-3".
        QHash<QString, int> uses;
        int done = 0;
        for (const Schedule &schedule : schedules) {
            // progress sees 0 before the first schedule. Schedules skipped below are still
            // counted.
            if (progress && !progress(done++))
                return {};
            if (!schedule.datetime.isValid())
                continue;
            QString uid = schedule.exportUid();
            // Two schedules alike in every chosen respect still get an event each.
            if (const int seen = uses[uid]++; seen > 0)
                uid += u'-' + QString::number(seen + 1);
            QList<icalcomponent *> events;
            // A CalendarRule whose stored text does not parse falls back to an ordinary event
            // built from its type.
            if (schedule.type == CalendarRule && schedule.rule)
                events = ruleEvents(schedule, uid, &body);
            if (events.isEmpty())
                events << event(schedule, uid);
            // These events were never added to calendar. The loop owns them and frees each one as
            // soon as its text is taken.
            for (icalcomponent *one : std::as_const(events)) {
                append(&body, one);
                icalcomponent_free(one);
            }
        }
        // libical ends its text with "END:VCALENDAR" and CR LF. That tail is cut off, the events
        // are appended, and the tail is put back. The events therefore follow the VTIMEZONE inside
        // one calendar. Text with any other ending yields empty output.
        QByteArray result = text(calendar.get());
        const QByteArray end = "END:VCALENDAR\r\n";
        if (!result.endsWith(end))
            return {};
        result.chop(end.size());
        result += body;
        result += end;
        return result;
    }

private:
    static QByteArray text(icalcomponent *component)
    {
        // The _r variant hands back a buffer the caller owns, so it is copied and then freed with
        // libical's own allocator.
        char *ical = icalcomponent_as_ical_string_r(component);
        QByteArray result(ical);
        icalmemory_free_buffer(ical);
        return result;
    }

    static void append(QByteArray *body, icalcomponent *component) { *body += text(component); }

    // A CalendarRule schedule: its event with the rule as it was read, its moved occurrences, and
    // the zones they name (written into body once each); empty when the rule does not read.
    QList<icalcomponent *> ruleEvents(const Schedule &schedule, const QString &uid, QByteArray *body)
    {
        // The rule text is the VCALENDAR that ruleText built at import. Anything else gives no
        // events, and the caller then writes an ordinary event.
        Component stored(icalparser_parse_string(schedule.rule->text().constData()));
        if (!stored || icalcomponent_isa(stored.get()) != ICAL_VCALENDAR_COMPONENT)
            return {};
        const QByteArray uidBytes = uid.toUtf8();
        const QByteArray summary = schedule.description.toUtf8();
        // DTSTAMP is m_now, in UTC.
        const icaltimetype stamp = icaltime_from_timet_with_zone(m_now.toSecsSinceEpoch(), 0,
                                                                 icaltimezone_get_utc_timezone());
        QList<icalcomponent *> events;
        for (icalcomponent *part = icalcomponent_get_first_component(stored.get(), ICAL_ANY_COMPONENT); part;
             part = icalcomponent_get_next_component(stored.get(), ICAL_ANY_COMPONENT)) {
            // Zones go straight into body, outside the events. m_zonesWritten makes each TZID
            // appear once across the whole export, the system zone included.
            if (icalcomponent_isa(part) == ICAL_VTIMEZONE_COMPONENT) {
                icalproperty *tzid = icalcomponent_get_first_property(part, ICAL_TZID_PROPERTY);
                const QByteArray name = tzid ? QByteArray(icalproperty_get_tzid(tzid)) : QByteArray();
                if (!name.isEmpty() && !m_zonesWritten.contains(name)) {
                    m_zonesWritten.insert(name);
                    append(body, part);
                }
                continue;
            }
            if (icalcomponent_isa(part) != ICAL_VEVENT_COMPONENT)
                continue;
            // The clone outlives stored, which Component frees on return. The caller frees the
            // clones.
            icalcomponent *event = icalcomponent_new_clone(part);
            // The stored UID is replaced by this export's UID, which may carry a "-2" suffix. The
            // master and its moved occurrences therefore share one UID.
            if (icalproperty *old = icalcomponent_get_first_property(event, ICAL_UID_PROPERTY)) {
                icalcomponent_remove_property(event, old);
                icalproperty_free(old);
            }
            icalcomponent_add_property(event, icalproperty_new_uid(uidBytes.constData()));
            icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
            icalcomponent_add_property(event, icalproperty_new_summary(summary.constData()));
            icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            // Only the master event, the one without RECURRENCE-ID, gets the alarm, with its
            // trigger at the rule's offset in seconds. Moved occurrences get none.
            if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
                icalcomponent *alarm = icalcomponent_new_valarm();
                icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
                icalcomponent_add_property(
                    alarm, icalproperty_new_trigger(icaltriggertype_from_int(int(schedule.rule->offset()))));
                const QString description = schedule.description.isEmpty() ? u"日程提醒"_s : schedule.description;
                icalcomponent_add_property(alarm, icalproperty_new_description(description.toUtf8().constData()));
                icalcomponent_add_component(event, alarm);
                // The rule's event first, before its moved occurrences.
                events.prepend(event);
            } else {
                events << event;
            }
        }
        return events;
    }

    icaltimetype when(const QDateTime &local) const
    {
        // Without a zone, the time is an absolute UTC time. With a zone, the time is wall-clock
        // fields, which only mean something once zoned() adds the TZID. The two calls must be used
        // together.
        if (!m_zone) {
            icaltimetype utc = icaltime_from_timet_with_zone(local.toSecsSinceEpoch(), 0,
                                                             icaltimezone_get_utc_timezone());
            return utc;
        }
        icaltimetype time = icaltime_null_time();
        const QDate date = local.date();
        const QTime clock = local.time();
        time.year = date.year();
        time.month = date.month();
        time.day = date.day();
        time.hour = clock.hour();
        time.minute = clock.minute();
        time.second = clock.second();
        time.is_date = 0;
        return time;
    }

    // Adds TZID only when when() wrote wall-clock fields, so each property stays consistent with
    // its value.
    icalproperty *zoned(icalproperty *property) const
    {
        if (m_zone)
            icalproperty_add_parameter(property, icalparameter_new_tzid(m_zoneId.constData()));
        return property;
    }

    static void addX(icalcomponent *event, const char *name, const QString &value)
    {
        // The value is written as UTF-8. ownSchedule reads these back by uppercased name.
        icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
        icalproperty_set_x_name(property, name);
        icalcomponent_add_property(event, property);
    }

    static QString rule(const Schedule &schedule)
    {
        // Gives the RRULE text for each type. OnlyToday has none, and LunarYearly gets RDATEs
        // instead. Every type not listed here, EveryDay among them, repeats daily.
        static const char *const days[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        const QDate anchor = schedule.anchor();
        switch (schedule.type) {
        case OnlyToday:
        case LunarYearly:
            return {};
        case Workday:
            return u"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"_s;
        case Weekly:
            // dayOfWeek runs from 1 for Monday to 7, so Monday indexes "MO".
            return u"FREQ=WEEKLY;BYDAY="_s + QLatin1StringView(days[anchor.dayOfWeek() - 1]);
        case Monthly: {
            // The 29th to 31st fall on the month's last day in shorter months.
            if (anchor.day() <= 28)
                return u"FREQ=MONTHLY;BYMONTHDAY=%1"_s.arg(anchor.day());
            // For the 30th the rule reads BYMONTHDAY=28,29,30;BYSETPOS=-1, which takes the last of
            // those days that exists. That is 30 in April, 28 in February of a common year and 29
            // in a leap year.
            QStringList candidates;
            for (int day = 28; day <= anchor.day(); ++day)
                candidates << QString::number(day);
            return u"FREQ=MONTHLY;BYMONTHDAY=%1;BYSETPOS=-1"_s.arg(candidates.join(u','));
        }
        case Yearly:
            // 29 February falls on the 29th in leap years and on the 28th otherwise.
            if (anchor.month() == 2 && anchor.day() == 29)
                return u"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"_s;
            return u"FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2"_s.arg(anchor.month()).arg(anchor.day());
        default:
            return u"FREQ=DAILY"_s;
        }
    }

    void addDate(icalcomponent *event, bool exception, const QDateTime &local) const
    {
        // A date is added as either an EXDATE or an RDATE, in the same zone form as DTSTART, so
        // other calendars match it against the rule's occurrences.
        if (exception) {
            icalcomponent_add_property(event, zoned(icalproperty_new_exdate(when(local))));
        } else {
            icaldatetimeperiodtype value{};
            value.time = when(local);
            value.period = icalperiodtype_null_period();
            icalcomponent_add_property(event, zoned(icalproperty_new_rdate(value)));
        }
    }

    icalcomponent *event(const Schedule &schedule, const QString &uid) const
    {
        // An ordinary schedule becomes one VEVENT. DTSTART is the reminder time itself, and the
        // X-properties let ownSchedule rebuild the schedule exactly on import.
        icalcomponent *event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(event,
                                   icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                       m_now.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone())));
        icalcomponent_add_property(event, icalproperty_new_summary(schedule.description.toUtf8().constData()));
        icalcomponent_add_property(event, zoned(icalproperty_new_dtstart(when(schedule.datetime))));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        addX(event, kTypeProperty, QString::number(schedule.type));
        addX(event, kDateTimeProperty, schedule.storedDateTimeText());
        // Only types with a start date carry it, and ownSchedule demands it back for those same
        // types.
        if (schedule.hasStart())
            addX(event, kStartProperty, schedule.anchor().toString(u"yyyy-MM-dd"_s));
        if (const QString recurrence = rule(schedule); !recurrence.isEmpty()) {
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(recurrence.toLatin1().constData())));
        }
        const QDate first = schedule.datetime.date();
        // A Wednesday day off for 国庆节 becomes an EXDATE. A 班 Saturday becomes an RDATE, except
        // when it is DTSTART itself. Years of the table before the first date are skipped.
        if (schedule.type == Workday) {
            // The days off between Monday and Friday leave the rule and the weekends worked join
            // it, for the years the holiday table knows: a few dozen dates a year, not every day
            // to the end of the lunar tables.
            for (const int year : holidayTable().years()) {
                if (year < first.year())
                    continue;
                for (const auto &[date, day] : holidayTable().daysOfYear(year)) {
                    Q_UNUSED(day);
                    const bool weekday = date.dayOfWeek() <= 5;
                    // Listed days that still follow the plain pattern need no date, for example a
                    // 休 on a Sunday.
                    if (date < first || weekday == isWorkday(date))
                        continue;
                    if (weekday)
                        addDate(event, true, localDateTime(date, schedule.time()));
                    else if (date != first)
                        addDate(event, false, localDateTime(date, schedule.time()));
                }
            }
        } else if (schedule.type == LunarYearly) {
            // Most calendars do not read lunar rules (RFC 7529): the dates themselves, for years ahead.
            const QDate last = first.addYears(kLunarYears);
            // The search starts the day after the first date, because DTSTART already covers that
            // date. With a first date of 2025-01-29 it adds RDATEs up to 2045-01-29, and stops
            // early when no later date is found.
            for (QDate date = schedule.occurrenceOnOrAfter(first.addDays(1)); date.isValid() && date <= last;
                 date = schedule.occurrenceOnOrAfter(date.addDays(1))) {
                addDate(event, false, localDateTime(date, schedule.time()));
            }
        }
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        // Trigger 0 sets the alarm at DTSTART, which is already the reminder time.
        icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_int(0)));
        // File contents: the same in every interface language.
        const QString description = schedule.description.isEmpty() ? u"日程提醒"_s : schedule.description;
        icalcomponent_add_property(alarm, icalproperty_new_description(description.toUtf8().constData()));
        icalcomponent_add_component(event, alarm);
        return event;
    }

    QDateTime m_now;
    QByteArray m_zoneId;
    icaltimezone *m_zone = nullptr;
    // The TZIDs already in the output. They are shared between the header zone and the zones of
    // rule events.
    QSet<QByteArray> m_zonesWritten;
};

// ---- reading ----

// Refuses what is no calendar, or one whose shape would make the parser work without end, before
// libical sees it.
QString precheck(const QByteArray &text, int *events)
{
    *events = 0;
    // A UTF-8 byte order mark is skipped before the opening line is tested.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // The test ignores case and surrounding whitespace.
    if (!body.trimmed().left(15).toUpper().startsWith("BEGIN:VCALENDAR"))
        return QCoreApplication::translate("ICalendarFile",
                                           "这不是日历文件（iCalendar）：文件没有以 BEGIN:VCALENDAR 开头。");
    int depth = 0;
    qsizetype from = 0;
    // Scans the raw lines without libical, counting nesting depth and VEVENTs, so a hostile shape
    // is refused before parsing.
    while (from < body.size()) {
        // Lines end in CR LF, LF or CR alone (as some old Mac programs wrote).
        qsizetype end = from;
        while (end < body.size() && body.at(end) != '\n' && body.at(end) != '\r')
            ++end;
        // Length is measured before unfolding. A single line over 1 MiB refuses the whole file.
        if (end - from > kMaxLineBytes) {
            // Named apart: lupdate 6.4 loops on a parenthesised division among translate()'s arguments.
            const int kilobytes = int(kMaxLineBytes / 1024);
            return QCoreApplication::translate("ICalendarFile", "日历文件中有一行太长（超过 %n KB），无法读取。",
                                               nullptr, kilobytes);
        }
        // Only the first 40 bytes are looked at, which is enough for the BEGIN and END names. "
        // begin:vevent " becomes "BEGIN:VEVENT".
        const QByteArray line = body.mid(from, std::min<qsizetype>(end - from, 40)).trimmed().toUpper();
        // A CR LF pair leaves an empty line between its two bytes, which matches nothing.
        from = end + 1;
        if (line.startsWith("BEGIN:")) {
            if (++depth > kMaxNesting)
                return QCoreApplication::translate("ICalendarFile", "日历文件的层次嵌套过深（超过 %n 层），无法读取。",
                                                   nullptr, kMaxNesting);
            // *events counts only VEVENT begins. The 20,001st refuses the file.
            if (line == "BEGIN:VEVENT" && ++*events > kMaxEvents)
                return QCoreApplication::translate("ICalendarFile", "日历文件中的事件太多（超过 %n 个）。", nullptr,
                                                   kMaxEvents);
        } else if (line.startsWith("END:")) {
            --depth;
        }
    }
    // An empty string means the text may go to libical.
    return {};
}

// Built once per import. m_seen, m_budget and m_stopped persist across all the calendars of one
// file, so duplicates, the iteration budget and a cancellation span them all.
class Reader
{
public:
    Reader(const QList<Schedule> &existing, const QDateTime &now, ImportResult *result)
        : m_now(now)
        , m_result(result)
    {
        // Existing schedules are keyed by the UID they export with, so a calendar this program
        // wrote finds them again.
        for (const Schedule &schedule : existing)
            m_existing.insert(schedule.exportUid(), schedule);
    }

    void readCalendar(icalcomponent *calendar)
    {
        // local() and ruleText look up zones in this calendar.
        m_calendar = calendar;
        ICalendarZones::tameTimezones(calendar);
        // Moved and cancelled occurrences belong to the series of their UID.
        m_overrides.clear();
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                m_overrides[uidOf(event)] << event;
        }
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            if (m_stopped)
                return;
            readEvent(event);
            ++m_result->events;
            // When progress returns false after an event, no further events are read. read() then
            // discards everything collected.
            if (m_progress && !m_progress(m_result->events)) {
                m_stopped = true;
                m_result->cancelled = true;
            }
        }
    }

    // Called after each event with how many were read; false stops the reading.
    void setProgress(std::function<bool(int)> progress) { m_progress = std::move(progress); }

private:
    // A time of the file as the local date-time it means; invalid when it cannot be placed.
    QDateTime local(icaltimetype time, icalproperty *property) const
    {
        return ICalendarZones::toLocal(time, property, m_calendar);
    }

    // Seconds from the event's start to its earliest alarm; nullopt without one.
    std::optional<qint64> alarmOffset(icalcomponent *event, const QDateTime &start) const
    {
        // An absolute trigger counts seconds from start. A duration trigger with RELATED=END adds
        // start to DTEND. For a 10:00–11:00 event, -PT15M related to the end gives -900 + 3600 =
        // 2700, which is 10:45. Of -PT30M and -PT10M the earlier, -1800, wins.
        std::optional<qint64> earliest;
        for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
            icalproperty *trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
            if (!trigger)
                continue;
            const icaltriggertype value = icalproperty_get_trigger(trigger);
            qint64 offset = 0;
            if (!icaltime_is_null_time(value.time)) {
                const QDateTime at = local(value.time, trigger);
                if (!at.isValid())
                    continue;
                offset = start.secsTo(at);
            } else {
                offset = icaldurationtype_as_int(value.duration);
                icalparameter *related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
                if (related && icalparameter_get_related(related) == ICAL_RELATED_END) {
                    icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
                    const QDateTime until = end ? local(icalproperty_get_dtend(end), end) : QDateTime();
                    if (until.isValid())
                        offset += start.secsTo(until);
                }
            }
            // An alarm a year away from its event is damage, not a reminder.
            if (qAbs(offset) > 366LL * 86400)
                continue;
            if (!earliest || offset < *earliest)
                earliest = offset;
        }
        return earliest;
    }

    // This program's own event: rebuilt from what it carries, when it still matches its start.
    std::optional<Schedule> ownSchedule(icalcomponent *event, const QDateTime &reminder) const
    {
        QString type, dateTime, start;
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
            // Names are compared uppercased. When a property appears twice, the last one counts.
            const QByteArray name = QByteArray(icalproperty_get_x_name(property)).toUpper();
            const QString value = text(icalproperty_get_x(property)).trimmed();
            if (name == kTypeProperty)
                type = value;
            else if (name == kDateTimeProperty)
                dateTime = value;
            else if (name == kStartProperty)
                start = value;
        }
        bool number = false;
        Schedule schedule;
        schedule.type = type.toInt(&number);
        // Only type numbers from OnlyToday to LunarYearly are accepted. Other values fall through
        // to the general mapping.
        if (!number || schedule.type < OnlyToday || schedule.type > LunarYearly)
            return std::nullopt;
        schedule.setDateTimeText(dateTime);
        // Moved in another calendar since: the event's own times count.
        if (!schedule.datetime.isValid() || schedule.datetime != reminder)
            return std::nullopt;
        if (schedule.hasStart()) {
            schedule.start = QDate::fromString(start, u"yyyy-MM-dd"_s);
            if (!schedule.start.isValid())
                return std::nullopt;
        }
        return schedule;
    }

    struct Rule
    {
        icalrecurrencetype value;
        bool present = false;
        int count = 0;
    };

    // libical ends each BY list with ICAL_RECURRENCE_ARRAY_MAX. A list whose first entry is that
    // marker is empty.
    static bool onlyEnd(const short *list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }
    static int listSize(const short *list, int size)
    {
        int n = 0;
        while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
            ++n;
        return n;
    }

    // The schedules an ordinary rule maps to, each first due at the reminder of its first event;
    // empty when the rule is beyond the types. eventDate is the first event's date in its own zone,
    // where the rule's weekdays and month days hold; the reminder may lie on another date here.
    QList<Schedule> mapRule(const icalrecurrencetype &rule, const QDateTime &firstReminder,
                            const QDate &eventDate) const
    {
        // The program's types repeat forever, every period. Any COUNT, UNTIL, interval above 1, or
        // BY list on seconds, minutes, hours, year days, week numbers or set positions cannot be
        // mapped.
        if (rule.count != 0 || !icaltime_is_null_time(rule.until) || rule.interval > 1 || !onlyEnd(rule.by_second)
            || !onlyEnd(rule.by_minute) || !onlyEnd(rule.by_hour) || !onlyEnd(rule.by_year_day)
            || !onlyEnd(rule.by_week_no) || !onlyEnd(rule.by_set_pos))
            return {};
        // An event at 23:30 on Monday in its own zone whose reminder falls on Tuesday here gives
        // shift 1.
        const int shift = int(eventDate.daysTo(firstReminder.date()));
        Schedule base;
        base.setDateTime(firstReminder.date(), firstReminder.time());
        QList<Schedule> mapped;
        switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
            // Only a plain FREQ=DAILY maps to EveryDay.
            if (!onlyEnd(rule.by_day) || !onlyEnd(rule.by_month_day) || !onlyEnd(rule.by_month))
                return {};
            base.type = EveryDay;
            mapped << base;
            break;
        case ICAL_WEEKLY_RECURRENCE: {
            if (!onlyEnd(rule.by_month_day) || !onlyEnd(rule.by_month))
                return {};
            QList<int> weekdays; // 1 Monday ... 7 Sunday, of the event
            for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
                // Positioned days such as "1MO" are refused. Duplicate days collapse into one.
                if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
                    return {};
                const int icalDay = int(icalrecurrencetype_day_day_of_week(rule.by_day[i])); // 1 Sunday
                // libical counts from 1 for Sunday, so SU (1) becomes 7 and MO (2) becomes 1.
                const int weekday = icalDay == 1 ? 7 : icalDay - 1;
                if (!weekdays.contains(weekday))
                    weekdays << weekday;
            }
            if (weekdays.isEmpty())
                weekdays << eventDate.dayOfWeek();
            // One weekly schedule per weekday, the reminder as far from each event as from the first.
            for (const int weekday : std::as_const(weekdays)) {
                // From a Wednesday (3) to Monday (1), (1 − 3 + 7) % 7 = 5 days to the next Monday,
                // plus the shift.
                const QDate day = eventDate.addDays((weekday - eventDate.dayOfWeek() + 7) % 7 + shift);
                Schedule weekly;
                weekly.type = Weekly;
                weekly.setDateTime(day, firstReminder.time());
                weekly.start = day;
                mapped << weekly;
            }
            break;
        }
        // The schedule must fall on the event's own date here. The day must be at most 28, and a
        // single BYMONTHDAY, if present, must equal that day.
        case ICAL_MONTHLY_RECURRENCE:
            // The 29th to 31st skip shorter months there, and fall on their last day here.
            if (shift != 0 || !onlyEnd(rule.by_day) || !onlyEnd(rule.by_month) || eventDate.day() > 28
                || listSize(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 1
                || (!onlyEnd(rule.by_month_day) && rule.by_month_day[0] != eventDate.day()))
                return {};
            base.type = Monthly;
            base.start = eventDate;
            mapped << base;
            break;
        case ICAL_YEARLY_RECURRENCE:
            // Yearly events follow the same rule. 29 February is refused, since here it would move
            // to the 28th.
            if (shift != 0 || !onlyEnd(rule.by_day) || (eventDate.month() == 2 && eventDate.day() == 29)
                || listSize(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 1
                || listSize(rule.by_month, ICAL_BY_MONTH_SIZE) > 1
                || (!onlyEnd(rule.by_month_day) && rule.by_month_day[0] != eventDate.day())
                || (!onlyEnd(rule.by_month) && rule.by_month[0] != eventDate.month()))
                return {};
            base.type = Yearly;
            base.start = eventDate;
            mapped << base;
            break;
        default:
            return {};
        }
        return mapped;
    }

    // The event's starts from the first through the horizon: DTSTART, the rule, RDATEs, less EXDATEs.
    QList<QDateTime> occurrences(icalcomponent *event, icalproperty *startProperty, icaltimetype start,
                                 const QDateTime &firstStart, qint64 offset, const QDateTime &horizon)
    {
        QList<QDateTime> starts;
        // Starts are windowed so that their reminders fall after now and by the horizon. With an
        // offset of -900, from is now plus 900 seconds: a start ten minutes away already has its
        // reminder behind it and is dropped.
        const QDateTime from = m_now.addSecs(-offset);
        const QDateTime until = horizon.addSecs(-offset);
        const auto keep = [&](const QDateTime &at) {
            if (at.isValid() && at > from && at <= until)
                starts << at;
        };
        // The rule usually yields DTSTART again. The sort and unique at the end drop the copy.
        keep(firstStart);
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(property);
            if (rule.freq == ICAL_NO_RECURRENCE)
                continue;
            std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(icalrecur_iterator_new(rule, start));
            if (!iterator)
                continue;
            // Far-past starts would cost an iteration per occurrence since; jump near now when the
            // rule does not count its occurrences.
            if (rule.count == 0 && firstStart < from.addDays(-1)) {
                icaltimetype jump = start;
                const QDateTime near = from.addDays(-1).toTimeZone(firstStart.timeZone());
                const QDateTime there = QDateTime(near.date(), QTime(0, 0));
                jump.year = there.date().year();
                jump.month = there.date().month();
                jump.day = there.date().day();
                icalrecur_iterator_set_start(iterator.get(), jump);
            }
            // The budget is shared by every event of the file. Once it is spent, later rules add
            // nothing beyond DTSTART and RDATEs.
            while (m_budget > 0) {
                --m_budget;
                const icaltimetype next = icalrecur_iterator_next(iterator.get());
                if (icaltime_is_null_time(next))
                    break;
                const QDateTime at = local(next, startProperty);
                // The iterator runs in order, so the first start past until, or one that cannot be
                // placed, ends this rule.
                if (!at.isValid() || at > until)
                    break;
                keep(at);
            }
        }
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
            icaltimetype at = value.time;
            if (icaltime_is_null_time(at))
                at = value.period.start;
            // A date-only RDATE on a timed event takes DTSTART's clock. With a 09:30 start,
            // 20250301 becomes 2025-03-01 09:30.
            if (at.is_date && !start.is_date) {
                at.is_date = 0;
                at.hour = start.hour;
                at.minute = start.minute;
                at.second = start.second;
            }
            keep(local(at, property));
        }
        QList<QDateTime> excluded;
        QList<QDate> excludedDays;
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
            const icaltimetype at = icalproperty_get_exdate(property);
            // A date-only EXDATE removes every start on that local date. A timed one removes only
            // an exact match.
            if (at.is_date)
                excludedDays << QDate(at.year, at.month, at.day);
            else
                excluded << local(at, property);
        }
        starts.erase(std::remove_if(starts.begin(), starts.end(),
                                    [&](const QDateTime &at) {
                                        return excluded.contains(at) || excludedDays.contains(at.date());
                                    }),
                     starts.end());
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        return starts;
    }

    // What an import may change of a schedule: its rule, time and text, not where it stands now.
    static QString content(const Schedule &schedule)
    {
        // For repeating schedules the comparison uses only the time, or the anchor date plus the
        // time, never the next due date. A daily 08:00 schedule imported again a week later
        // therefore counts as unchanged.
        const QString when = schedule.type == OnlyToday ? schedule.storedDateTimeText()
            : schedule.hasStart() ? schedule.anchor().toString(Qt::ISODate) + u' ' + schedule.time().toString()
                                  : schedule.time().toString();
        QString rule;
        if (schedule.rule) {
            // The zones' definitions aside: an export carries the system's own for its zone.
            static const QRegularExpression zones(u"BEGIN:VTIMEZONE.*?END:VTIMEZONE\\n"_s,
                                                  QRegularExpression::DotMatchesEverythingOption);
            rule = QString::number(schedule.rule->offset()) + u'\n'
                + QString::fromUtf8(schedule.rule->text()).remove(zones);
        }
        return QString::number(schedule.type) + u'\n' + when + u'\n' + schedule.description + u'\n' + rule;
    }

    // A new schedule, or the one of the same UID updated in place, or nothing when it is unchanged.
    void add(Schedule schedule, const QString &uid, const QString &description)
    {
        // The UID is recorded as seen before the comparison, so a later event with the same UID
        // counts as a duplicate whichever branch is taken.
        schedule.uid = uid;
        schedule.description = description;
        m_seen.insert(uid);
        const auto it = m_existing.constFind(uid);
        if (it == m_existing.cend()) {
            m_result->schedules << schedule;
        } else if (content(*it) == content(schedule)) {
            ++m_result->unchanged;
        } else {
            // The list's own UID, which an export derived, stays.
            schedule.uid = it->uid;
            // The list's id tells the caller which schedule to replace.
            m_result->updates << std::pair<int, Schedule>(it->id, schedule);
        }
    }

    static QString uidOf(icalcomponent *event)
    {
        icalproperty *property = icalcomponent_get_first_property(event, ICAL_UID_PROPERTY);
        // The UID is trimmed and passed through storedUid, so a long UID matches its stored
        // digest. A missing UID gives empty.
        return property ? storedUid(text(icalproperty_get_uid(property)).trimmed()) : QString();
    }

    // The rule of an event none of the types can say, as a CalendarRule schedule keeps it: the
    // event's DTSTART, DTEND, RRULE, RDATE and EXDATE, its cancelled occurrences as EXDATEs, its
    // moved ones as VEVENTs with RECURRENCE-ID, and the file's VTIMEZONEs they name.
    QByteArray ruleText(icalcomponent *event, const QString &uid) const
    {
        Component calendar(icalcomponent_new_vcalendar());
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        QList<QByteArray> zones;
        // Each copied property also records the TZID it names, so only the zones actually used are
        // carried.
        const auto copy = [&](icalcomponent *to, icalproperty *property) {
            icalcomponent_add_property(to, icalproperty_new_clone(property));
            if (const char *tzid = ICalendarZones::tzidOf(property); tzid && !zones.contains(tzid))
                zones << QByteArray(tzid);
        };
        const QByteArray uidBytes = uid.toUtf8();
        icalcomponent *master = icalcomponent_new_vevent();
        icalcomponent_add_property(master, icalproperty_new_uid(uidBytes.constData()));
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            switch (icalproperty_isa(property)) {
            case ICAL_DTSTART_PROPERTY:
            case ICAL_DTEND_PROPERTY:
            case ICAL_DURATION_PROPERTY:
            case ICAL_RRULE_PROPERTY:
            case ICAL_RDATE_PROPERTY:
            case ICAL_EXDATE_PROPERTY:
                copy(master, property);
                break;
            default:
                break;
            }
        }
        QList<icalcomponent *> moved;
        for (icalcomponent *other : m_overrides.value(uid)) {
            icalproperty *id = icalcomponent_get_first_property(other, ICAL_RECURRENCEID_PROPERTY);
            icalproperty *status = icalcomponent_get_first_property(other, ICAL_STATUS_PROPERTY);
            // A cancelled override becomes an EXDATE at its RECURRENCE-ID, in the same zone. id
            // exists because m_overrides holds only events that have one.
            if (status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED) {
                icalproperty *exdate = icalproperty_new_exdate(icalproperty_get_recurrenceid(id));
                if (const char *tzid = ICalendarZones::tzidOf(id))
                    icalproperty_add_parameter(exdate, icalparameter_new_tzid(tzid));
                copy(master, exdate);
                // copy adds a clone, so this temporary EXDATE is freed here.
                icalproperty_free(exdate);
                continue;
            }
            // A moved occurrence keeps only its UID, RECURRENCE-ID and times. Its summary and
            // alarms are not kept.
            icalcomponent *instance = icalcomponent_new_vevent();
            icalcomponent_add_property(instance, icalproperty_new_uid(uidBytes.constData()));
            copy(instance, id);
            for (const icalproperty_kind kind : {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY}) {
                if (icalproperty *property = icalcomponent_get_first_property(other, kind))
                    copy(instance, property);
            }
            moved << instance;
        }
        for (const QByteArray &tzid : std::as_const(zones)) {
            // A TZID with no VTIMEZONE in this calendar is left out.
            if (icaltimezone *zone = icalcomponent_get_timezone(m_calendar, tzid.constData()))
                icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(icaltimezone_get_component(zone)));
        }
        // The zones come first, then the master, then the moved occurrences. ruleEvents puts the
        // master first in any case.
        icalcomponent_add_component(calendar.get(), master);
        for (icalcomponent *instance : std::as_const(moved))
            icalcomponent_add_component(calendar.get(), instance);
        char *ical = icalcomponent_as_ical_string_r(calendar.get());
        QByteArray result(ical);
        icalmemory_free_buffer(ical);
        return result;
    }

    // Whether the event's rules are ones a CalendarRule schedule keeps: daily or slower (a rule
    // every few minutes is no reminder), and not more of them than real files have.
    static bool keepsAsRule(icalcomponent *event)
    {
        int rules = 0;
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(property);
            // More than four RRULEs, or any frequency outside the span from daily to yearly in
            // libical's order, refuses keeping. An event with only RDATEs passes.
            if (++rules > 4 || rule.freq < ICAL_DAILY_RECURRENCE || rule.freq > ICAL_YEARLY_RECURRENCE)
                return false;
        }
        return true;
    }

    // Events are tried in a fixed order: this program's own export, a single date, one mappable
    // rule, a kept rule, and finally expansion into single days.
    void readEvent(icalcomponent *event)
    {
        // A moved or cancelled single occurrence belongs to its series; a cancelled event is no plan.
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            return;
        if (icalproperty *status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY);
            status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED)
            return;

        QString uid = uidOf(event);
        if (uid.isEmpty()) {
            // Without a UID the event's text names it, so the same file still adds nothing twice.
            char *ical = icalcomponent_as_ical_string_r(event);
            // The SHA-1 of the event's text gives "<40 hex digits>@imported". The same file
            // imported again yields the same UIDs.
            uid = QString::fromLatin1(QCryptographicHash::hash(QByteArray(ical), QCryptographicHash::Sha1).toHex())
                + u"@imported"_s;
            icalmemory_free_buffer(ical);
        }
        if (m_seen.contains(uid)) {
            // The same UID twice in one file: the first counts.
            ++m_result->duplicates;
            return;
        }
        QString description;
        if (icalproperty *summary = icalcomponent_get_first_property(event, ICAL_SUMMARY_PROPERTY))
            description = text(icalproperty_get_summary(summary));
        // Line breaks and runs of whitespace collapse to single spaces before the length cut.
        description = description.simplified().left(Schedule::kMaxDescription);

        icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        const icaltimetype start = startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
        const QDateTime firstStart = startProperty ? local(start, startProperty) : QDateTime();
        if (!firstStart.isValid()) {
            ++m_result->unreadable;
            return;
        }
        // Without an alarm, an all-day event on 2025-05-01 reminds at 2025-05-01 09:00, and a
        // timed event reminds at its start.
        const qint64 offset = alarmOffset(event, firstStart).value_or(start.is_date ? kAllDayReminderSeconds : 0);
        const QDateTime firstReminder = firstStart.addSecs(offset);

        if (std::optional<Schedule> own = ownSchedule(event, firstReminder)) {
            if (own->type == OnlyToday && own->datetime <= m_now) {
                ++m_result->past;
                return;
            }
            // A repeating schedule already due is rearmed after now, so it is not reported as
            // missed at once.
            if (own->repeats() && own->datetime <= m_now)
                own->rearmAfter(m_now);
            ++m_result->mapped;
            add(*own, uid, description);
            return;
        }

        int rules = 0;
        icalrecurrencetype rule{};
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            // When several RRULEs are present only the last one's value is kept. rules > 1 then
            // stops any mapping.
            rule = icalproperty_get_rrule(property);
            ++rules;
        }
        const bool extraDates = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY)
            || icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
        if (rules == 0 && !extraDates) {
            if (firstReminder <= m_now) {
                ++m_result->past;
                return;
            }
            Schedule once;
            once.type = OnlyToday;
            once.setDateTime(firstReminder.date(), firstReminder.time());
            ++m_result->mapped;
            add(once, uid, description);
            return;
        }
        const bool hasOverrides = m_overrides.contains(uid);
        // Mapping needs exactly one rule, no extra dates and no overrides. Anything else would be
        // lost by a plain type.
        if (rules == 1 && !extraDates && !hasOverrides && rule.freq != ICAL_NO_RECURRENCE) {
            const QDate ownDate(start.year, start.month, start.day);
            const QList<Schedule> mapped = mapRule(rule, firstReminder, ownDate);
            if (!mapped.isEmpty()) {
                int added = 0;
                for (Schedule schedule : mapped) {
                    if (schedule.datetime <= m_now)
                        schedule.rearmAfter(m_now);
                    // MO,WE gives "uid/1" and "uid/3", so each weekly schedule is found again at
                    // the next import. mapped counts the event once.
                    const QString part = mapped.size() == 1
                        ? uid
                        : uid + u'/' + QString::number(schedule.anchor().dayOfWeek());
                    add(schedule, part, description);
                    ++added;
                }
                ++m_result->mapped;
                return;
            }
        }

        if (keepsAsRule(event)) {
            Schedule kept;
            kept.type = CalendarRule;
            // The rule keeps the alarm offset. nextAfter gives the next reminder after now. An
            // invalid result means no occurrence is left.
            kept.rule = ICalendarRule::fromText(ruleText(event, uid), offset);
            if (!kept.rule) {
                ++m_result->unreadable;
                return;
            }
            const QDateTime next = kept.rule->nextAfter(m_now);
            if (!next.isValid()) {
                ++m_result->past;
                return;
            }
            kept.datetime = next;
            ++m_result->kept;
            add(kept, uid, description);
            return;
        }

        // Faster-than-daily rules, or more than four, become single-day schedules within 366 days.
        const QList<QDateTime> starts = occurrences(event, startProperty, start, firstStart, offset,
                                                    m_now.addDays(kOccurrenceDays));
        if (starts.isEmpty()) {
            ++m_result->past;
            return;
        }
        int added = 0;
        for (const QDateTime &at : starts) {
            // starts is sorted, so the earliest 50 are kept.
            if (added >= kMaxOccurrences)
                break;
            const QDateTime reminder = at.addSecs(offset);
            // Each single day gets a UID such as "uid/20250301T093000" from its reminder, so that
            // the day matches again at the next import.
            const QString part = uid + u'/' + reminder.toString(u"yyyyMMdd'T'HHmmss"_s);
            Schedule once;
            once.type = OnlyToday;
            once.setDateTime(reminder.date(), reminder.time());
            add(once, part, description);
            ++added;
        }
        ++m_result->expanded;
        m_result->occurrences += added;
    }

    QDateTime m_now;
    ImportResult *m_result;
    // The list's schedules by the UID they export with.
    QHash<QString, Schedule> m_existing;
    // The UIDs this file gave already.
    QSet<QString> m_seen;
    // The pointers point into the tree that read() owns, and are valid only while it reads.
    QHash<QString, QList<icalcomponent *>> m_overrides;
    icalcomponent *m_calendar = nullptr;
    int m_budget = kIterationBudget;
    std::function<bool(int)> m_progress;
    bool m_stopped = false;
};

} // namespace

bool available()
{
    // This build links libical.
    return true;
}

QByteArray write(const QList<Schedule> &schedules, const QDateTime &now, QString *error, const Progress &progress)
{
    setUpLibical();
    const QByteArray text = Writer(now).write(schedules, progress);
    // The writer yields empty text only when it was stopped, or when libical's text does not end
    // as expected.
    if (text.isEmpty() && error)
        *error = QCoreApplication::translate("ICalendarFile", "导出已取消。");
    return text;
}

ImportResult read(const QByteArray &text, const QList<Schedule> &existing, const QDateTime &now,
                  const Progress &progress)
{
    ImportResult result;
    // The size is checked again here, because callers may pass bytes without going through
    // readFile.
    if (text.size() > kMaxFileBytes) {
        result.error = QCoreApplication::translate("ICalendarFile", "文件太大（超过 %n MB），不像是日历文件。", nullptr,
                                                   kMaxFileMegabytes);
        return result;
    }
    int events = 0;
    result.error = precheck(text, &events);
    if (!result.error.isEmpty())
        return result;
    setUpLibical();
    // libical reads up to the first NUL, and ends lines at LF only: a file with CR alone would be
    // one line of megabytes to it.
    QByteArray terminated = text;
    // CR LF must be replaced first. Replacing lone CR first would turn every CR LF into two line
    // ends, with an empty line between them.
    terminated.replace("\r\n", "\n").replace('\r', '\n');
    Component root(icalparser_parse_string(terminated.constData()));
    if (!root) {
        result.error = QCoreApplication::translate("ICalendarFile", "这不是日历文件（iCalendar）：内容无法读取。");
        return result;
    }
    Reader reader(existing, now, &result);
    reader.setProgress(progress);
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    // One calendar parses to a VCALENDAR. Several calendars in one text come back under an XROOT,
    // and each is read in turn.
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        reader.readCalendar(root.get());
    } else if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *calendar = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            reader.readCalendar(calendar);
        }
    } else {
        result.error = QCoreApplication::translate("ICalendarFile", "这不是日历文件（iCalendar）：内容无法读取。");
        return result;
    }
    // A cancelled import applies nothing. ok stays false and error stays empty.
    if (result.cancelled) {
        result.schedules.clear();
        result.updates.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ICalendarFile

namespace ICalendarZones {

void setUpLibical()
{
    // Gives ICalendarZones the same one-time setup and error reset.
    ICalendarFile::setUpLibical();
}

} // namespace ICalendarZones
