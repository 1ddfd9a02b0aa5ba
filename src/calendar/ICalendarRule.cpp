/*
 * Parses an iCalendar text with libical into a Parsed record for its master event: the start, its
 * recurrence rules, extra dates, excluded dates and moved occurrences. It then answers occurrence
 * questions from that record. fromText parses at once and rejects bad text. fromStored keeps only
 * the text, and parsed() parses it on first use under a mutex, remembering a failure so it is
 * never retried. reminders, nextAfter and remindsOn shift their window back by the offset into
 * occurrence starts, ask Parsed::starts, and shift the answers forward again; remindsOn also
 * caches one year's days. describe puts the first RRULE into a short translated phrase.
 */
#include "ICalendarRule.h"

#include "ICalendarZones.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Deleter that lets a unique_ptr free a whole libical component tree.
struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};

// Deleter that lets a unique_ptr free a libical recurrence iterator.
struct IteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorFree>;

// Marks a time that toLocal could not place. Every filter below drops it, so an unplaceable
// occurrence is never reported.
constexpr qint64 kNever = std::numeric_limits<qint64>::max();

// One occurrence: when it starts, and its date where the event's dates are reckoned (for EXDATEs
// that are dates).
struct Start
{
    // Seconds since the epoch of the start, converted through its zone; kNever when it could not
    // be converted.
    qint64 at = 0;
    // Taken from the time's raw fields with no zone conversion, so a date-only EXDATE matches by
    // the event's own calendar date.
    QDate day;
};

} // namespace

// Owns the parsed calendar. event and startProperty point into that tree, so they are valid only
// while calendar holds it.
struct ICalendarRule::Parsed
{
    std::unique_ptr<icalcomponent, ComponentFree> calendar;
    icalcomponent *event = nullptr;
    icalproperty *startProperty = nullptr;
    icaltimetype start{};
    // Only RRULEs with a frequency are kept; more than one may be present, and each is expanded.
    QList<icalrecurrencetype> rules;
    QList<Start> rdates;
    // Timed EXDATEs: an occurrence is dropped only when its start matches to the second.
    QSet<qint64> exdates;
    QSet<QDate> exdays;
    QSet<qint64> moved; // the RECURRENCE-IDs of moved and cancelled occurrences
    QList<Start> movedStarts; // where the moved ones went

    // Converts a libical time through ICalendarZones::toLocal, using property's TZID and the
    // calendar's own VTIMEZONEs. at falls back to kNever when that fails, while day is always
    // filled.
    Start place(icaltimetype time, icalproperty *property) const
    {
        const QDateTime local = ICalendarZones::toLocal(time, property, calendar.get());
        return {local.isValid() ? local.toSecsSinceEpoch() : kNever, QDate(time.year, time.month, time.day)};
    }

    // The starts in [from, to], ascending, at most limit of them (within the steps).
    QList<qint64> starts(qint64 from, qint64 to, int limit) const
    {
        // Collects DTSTART, the rule occurrences and the RDATEs before any exclusion is applied.
        QList<Start> found;
        // Used for DTSTART and RDATEs, which are kept only if they fall inside the window.
        const auto keep = [&](const Start &start) {
            if (start.at >= from && start.at <= to && start.at != kNever)
                found << start;
        };
        // DTSTART counts as an occurrence even when no rule would produce it. When the iterator
        // also yields it, the duplicate is removed after sorting.
        keep(place(start, startProperty));
        // A rule may yield excluded occurrences first: enough to still find limit after them.
        const qsizetype wanted = qsizetype(limit) + exdates.size() + exdays.size() + moved.size();
        // One budget is shared by all rules. Once an earlier rule spends it, later rules are not
        // expanded at all.
        int steps = ICalendarRule::kMaxSteps;
        for (const icalrecurrencetype &rule : rules) {
            // Seeded with the start as adjusted in parse. A rule that libical will not iterate is
            // skipped.
            Iterator iterator(icalrecur_iterator_new(rule, start));
            if (!iterator)
                continue;
            qsizetype taken = 0;
            // Occurrences before from still cost a step each. A window far after DTSTART therefore
            // spends much of the budget just reaching it.
            while (steps-- > 0 && taken < wanted) {
                const icaltimetype next = icalrecur_iterator_next(iterator.get());
                if (icaltime_is_null_time(next))
                    break;
                const Start at = place(next, startProperty);
                // Since the iterator yields ascending times, the first one past to, or the first
                // unplaceable one, ends this rule.
                if (at.at == kNever || at.at > to)
                    break;
                if (at.at >= from) {
                    found << at;
                    ++taken;
                }
            }
        }
        // RDATEs are filtered to the window but are neither counted against wanted nor limited by
        // steps.
        for (const Start &date : rdates)
            keep(date);
        QList<qint64> result;
        // Rule occurrences, DTSTART and RDATEs are all subject to the same three exclusions: exact
        // second, raw date, and moved RECURRENCE-ID.
        for (const Start &at : std::as_const(found)) {
            if (!exdates.contains(at.at) && !exdays.contains(at.day) && !moved.contains(at.at))
                result << at.at;
        }
        // Added after the exclusions, so a moved occurrence appears at its new time even if that
        // time is excluded. Cancelled ones never entered movedStarts.
        for (const Start &date : movedStarts) {
            if (date.at >= from && date.at <= to)
                result << date.at;
        }
        std::sort(result.begin(), result.end());
        // After sorting, this removes duplicates such as DTSTART yielded again by a rule, or an
        // RDATE equal to a rule occurrence.
        result.erase(std::unique(result.begin(), result.end()), result.end());
        // The limit is applied after merging. For example, with limit 1, a rule start at 10:00 and
        // an RDATE at 09:00 in the window give 09:00.
        if (result.size() > limit)
            result.resize(limit);
        return result;
    }
};

// Defined here, where Parsed is complete, so that the unique_ptr member can destroy it.
ICalendarRule::~ICalendarRule() = default;

// Returns null when the text is not a VCALENDAR, has no VEVENT without RECURRENCE-ID, has no
// DTSTART, has a start toLocal cannot place, or has more than kMaxDates dates.
std::unique_ptr<ICalendarRule::Parsed> ICalendarRule::parse(const QByteArray &text)
{
    // Prepares libical before any parsing is done.
    ICalendarZones::setUpLibical();
    std::unique_ptr<icalcomponent, ComponentFree> calendar(icalparser_parse_string(text.constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    // Removes VTIMEZONEs that fail the yearly-only checks before any time is converted through
    // them.
    ICalendarZones::tameTimezones(calendar.get());
    auto parsed = std::make_unique<Parsed>();
    int dates = 0;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        // The first VEVENT without RECURRENCE-ID is the master; any later ones are ignored.
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) && !parsed->event)
            parsed->event = event;
    }
    if (!parsed->event)
        return nullptr;
    // Ownership moves only after a master is found. Earlier returns free the tree through the
    // local pointer, and event stays valid because the tree itself does not move.
    parsed->calendar = std::move(calendar);
    icalcomponent *event = parsed->event;
    parsed->startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!parsed->startProperty)
        return nullptr;
    parsed->start = icalproperty_get_dtstart(parsed->startProperty);
    // The iterator hands the start's zone on: UTC stays UTC, a TZID is the property's to say.
    if (!icaltime_is_utc(parsed->start))
        parsed->start.zone = nullptr;
    // Rejects a start outside the years toLocal accepts, or one that is otherwise invalid, so
    // every later step has a real first start.
    if (parsed->place(parsed->start, parsed->startProperty).at == kNever)
        return nullptr;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(property)) {
        case ICAL_RRULE_PROPERTY: {
            const icalrecurrencetype rule = icalproperty_get_rrule(property);
            if (rule.freq != ICAL_NO_RECURRENCE)
                parsed->rules << rule;
            break;
        }
        case ICAL_RDATE_PROPERTY: {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
            // An RDATE given as a PERIOD contributes its start.
            icaltimetype at = icaltime_is_null_time(value.time) ? value.period.start : value.time;
            // A date-only RDATE on a timed event takes DTSTART's clock time. For example, RDATE
            // 2024-05-01 with DTSTART at 09:30 becomes 09:30 on May 1, placed by the RDATE's own
            // TZID.
            if (at.is_date && !parsed->start.is_date) {
                at.is_date = 0;
                at.hour = parsed->start.hour;
                at.minute = parsed->start.minute;
                at.second = parsed->start.second;
            }
            parsed->rdates << parsed->place(at, property);
            // Counts RDATEs, EXDATEs and moved occurrences alike toward kMaxDates.
            ++dates;
            break;
        }
        case ICAL_EXDATE_PROPERTY: {
            const icaltimetype at = icalproperty_get_exdate(property);
            // A date-only EXDATE removes every occurrence on that raw date, whatever its time.
            if (at.is_date)
                parsed->exdays.insert(QDate(at.year, at.month, at.day));
            else
                parsed->exdates.insert(parsed->place(at, property).at);
            ++dates;
            break;
        }
        default:
            break;
        }
    }
    // A second pass over all VEVENTs; the master is skipped because it has no RECURRENCE-ID.
    for (icalcomponent *other = icalcomponent_get_first_component(parsed->calendar.get(), ICAL_VEVENT_COMPONENT); other;
         other = icalcomponent_get_next_component(parsed->calendar.get(), ICAL_VEVENT_COMPONENT)) {
        icalproperty *id = icalcomponent_get_first_property(other, ICAL_RECURRENCEID_PROPERTY);
        if (!id)
            continue;
        // An unplaceable RECURRENCE-ID inserts kNever, which matches nothing, because kNever is
        // never collected.
        parsed->moved.insert(parsed->place(icalproperty_get_recurrenceid(id), id).at);
        icalproperty *status = icalcomponent_get_first_property(other, ICAL_STATUS_PROPERTY);
        icalproperty *start = icalcomponent_get_first_property(other, ICAL_DTSTART_PROPERTY);
        // A cancelled occurrence, or one without DTSTART, only removes its original start.
        if (start && !(status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED))
            parsed->movedStarts << parsed->place(icalproperty_get_dtstart(start), start);
        ++dates;
    }
    // Checked after everything is collected, so a calendar with too many dates fails as a whole.
    if (dates > kMaxDates)
        return nullptr;
    return parsed;
}

QByteArray ICalendarRule::normalized(const QByteArray &text)
{
    // As schedules.dat gives it back (XML reads every line end as LF), so that it compares equal.
    QByteArray result = text;
    // CRLF is replaced first so it becomes one LF, not two. For example, "a\r\nb\rc" becomes
    // "a\nb\nc".
    result.replace("\r\n", "\n").replace('\r', '\n');
    return result;
}

std::shared_ptr<const ICalendarRule> ICalendarRule::fromText(const QByteArray &text, qint64 offsetSecs)
{
    // Parses the text as given; only the stored copy is normalized.
    std::unique_ptr<Parsed> parsed = parse(text);
    if (!parsed)
        return nullptr;
    std::shared_ptr<ICalendarRule> rule(new ICalendarRule);
    rule->m_text = normalized(text);
    rule->m_offset = offsetSecs;
    rule->m_parsed = std::move(parsed);
    // Marks the parse as done, so parsed() never parses this text again.
    rule->m_parseTried = true;
    return rule;
}

std::shared_ptr<const ICalendarRule> ICalendarRule::fromStored(const QByteArray &text, qint64 offsetSecs)
{
    // Nothing is parsed here; the first call to parsed() does it.
    std::shared_ptr<ICalendarRule> rule(new ICalendarRule);
    rule->m_text = normalized(text);
    rule->m_offset = offsetSecs;
    return rule;
}

const ICalendarRule::Parsed *ICalendarRule::parsed() const
{
    // The mutex makes concurrent first calls parse only once. A failure leaves m_parsed null with
    // m_parseTried set, so later calls return null without retrying.
    QMutexLocker locker(&m_parseMutex);
    if (!m_parseTried) {
        m_parseTried = true;
        m_parsed = parse(m_text);
    }
    return m_parsed.get();
}

QList<QDateTime> ICalendarRule::reminders(const QDateTime &from, const QDateTime &to, int limit) const
{
    QList<QDateTime> result;
    const Parsed *rule = parsed();
    if (!rule || !from.isValid() || !to.isValid())
        return result;
    // A reminder is start plus offset, so the window is shifted back. For example, with offset
    // -900 a reminder window from 08:00 asks for starts from 08:15.
    const QList<qint64> starts = rule->starts(from.toSecsSinceEpoch() - m_offset, to.toSecsSinceEpoch() - m_offset,
                                              limit);
    for (const qint64 start : starts)
        result << QDateTime::fromSecsSinceEpoch(start + m_offset);
    return result;
}

QDateTime ICalendarRule::nextAfter(const QDateTime &now) const
{
    const Parsed *rule = parsed();
    if (!rule || !now.isValid())
        return {};
    // The +1 makes the answer strictly after now. Using kNever - 1 as the end leaves the search
    // bounded only by the step budget.
    const QList<qint64> starts = rule->starts(now.toSecsSinceEpoch() - m_offset + 1, kNever - 1, 1);
    return starts.isEmpty() ? QDateTime() : QDateTime::fromSecsSinceEpoch(starts.first() + m_offset);
}

bool ICalendarRule::remindsOn(const QDate &date) const
{
    QMutexLocker locker(&m_cacheMutex);
    // Only one year is cached, so asking about dates in alternating years recomputes each time.
    if (m_cachedYear != date.year()) {
        m_cachedYear = date.year();
        m_cachedDays.clear();
        // At most 10000 reminders are gathered, so days after the 10000th reminder of a year are
        // not marked.
        const QList<QDateTime> year = reminders(QDateTime(QDate(date.year(), 1, 1), QTime(0, 0)),
                                                QDateTime(QDate(date.year(), 12, 31), QTime(23, 59, 59)), 10000);
        for (const QDateTime &at : year)
            m_cachedDays << at.date();
    }
    return m_cachedDays.contains(date);
}

namespace {

// Indexed 0 for Sunday through 6 for Saturday, which is libical's day-of-week minus one. The names
// are marked for translation here and translated where used.
const char *const kWeekdays[7] = {
    QT_TRANSLATE_NOOP("ICalendarRule", "周日"), QT_TRANSLATE_NOOP("ICalendarRule", "周一"),
    QT_TRANSLATE_NOOP("ICalendarRule", "周二"), QT_TRANSLATE_NOOP("ICalendarRule", "周三"),
    QT_TRANSLATE_NOOP("ICalendarRule", "周四"), QT_TRANSLATE_NOOP("ICalendarRule", "周五"),
    QT_TRANSLATE_NOOP("ICalendarRule", "周六"),
};

// "最后一个周二", "第2个周二": day in its place in the month.
QString ordinal(int position, const QString &day)
{
    // -1 means the last; other negatives count from the end, and positives count from the start.
    if (position == -1)
        return ICalendarRule::tr("最后一个%1").arg(day);
    if (position < 0)
        return ICalendarRule::tr("倒数第%2个%1").arg(day).arg(-position);
    return ICalendarRule::tr("第%2个%1").arg(day).arg(position);
}

// "每月" and "最后一天" in one text: "每月最后一天".
QString joined(const QString &every, const QString &days)
{
    // The disambiguation lets a translator reorder the repeat and its days.
    return ICalendarRule::tr("%1%2", "a repeat and its days").arg(every, days);
}

// shift: days from the event's own date to the reminder's date here (a meeting on Wednesday
// evening in New York reminds on Thursday morning in Shanghai).
QStringList weekdays(const icalrecurrencetype &rule, bool withPositions, int shift = 0)
{
    QStringList days;
    // Reads until ICAL_RECURRENCE_ARRAY_MAX ends the array, or until the array's full size is
    // reached.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int day = int(icalrecurrencetype_day_day_of_week(rule.by_day[i])); // 1 Sunday
        const int position = icalrecurrencetype_day_position(rule.by_day[i]);
        if (day < 1 || day > 7)
            continue;
        // The double modulo keeps a negative shift within 0..6. For example, Sunday (day 1) with
        // shift -1 gives ((0-1)%7+7)%7 = 6, Saturday; Wednesday (day 4) with shift 1 gives 4,
        // Thursday.
        const QString name = ICalendarRule::tr(kWeekdays[((day - 1 + shift) % 7 + 7) % 7]);
        // Without withPositions the positions are dropped, so describe can compare both lists to
        // tell whether any day carries one.
        days << (withPositions && position != 0 ? ordinal(position, name) : name);
    }
    return days;
}

QList<int> values(const short *array, int size)
{
    QList<int> list;
    // Copies a libical short array up to its ICAL_RECURRENCE_ARRAY_MAX end marker.
    for (int i = 0; i < size && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        list << array[i];
    return list;
}

QString monthDays(const QList<int> &days)
{
    QStringList names;
    for (const int day : days)
        names << (day == -1     ? ICalendarRule::tr("最后一天")
                      : day < 0 ? ICalendarRule::tr("倒数第%1天").arg(-day)
                                : ICalendarRule::tr("%1日").arg(day));
    return names.join(ICalendarRule::tr("、"));
}

} // namespace

QString ICalendarRule::describe() const
{
    const Parsed *parsedRule = parsed();
    // Only the first RRULE is described. An event with no rule, or one that will not parse, gets a
    // generic text.
    if (!parsedRule || parsedRule->rules.isEmpty())
        return tr("按日历文件的日期");
    const icalrecurrencetype &rule = parsedRule->rules.first();
    // An interval of 0 reads as 1.
    const int interval = std::max<int>(1, rule.interval);
    const QList<int> setPositions = values(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    const QList<int> days = values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const QList<int> months = values(rule.by_month, ICAL_BY_MONTH_SIZE);
    const QStringList plainDays = weekdays(rule, false);
    const QDate ownDate(parsedRule->start.year, parsedRule->start.month, parsedRule->start.day);
    const qint64 firstStart = parsedRule->place(parsedRule->start, parsedRule->startProperty).at;
    // Days between DTSTART's own date and the local date of its first reminder. For example, an
    // offset of -86400 on a Monday event gives -1, so the weekday named is Sunday. firstStart is
    // never kNever, because parse rejected that.
    const int shift = int(ownDate.daysTo(QDateTime::fromSecsSinceEpoch(firstStart + m_offset).date()));
    QString text;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        text = interval == 1 ? tr("每天") : tr("每%1天").arg(interval);
        break;
    case ICAL_WEEKLY_RECURRENCE: {
        // The weekdays of the reminders here.
        const QString every = interval == 1 ? tr("每周") : interval == 2 ? tr("每两周") : tr("每%1周").arg(interval);
        // With no BYDAY, the weekday of DTSTART is used. Qt counts Monday 1 through Sunday 7, and
        // 7 % 7 lands on index 0, Sunday.
        const QStringList names = plainDays.isEmpty()
            ? QStringList{tr(kWeekdays[((ownDate.dayOfWeek() + shift) % 7 + 7) % 7])}
            : weekdays(rule, false, shift);
        text = tr("%1的%2", "every n weeks on days").arg(every, names.join(tr("、")));
        break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
        const QString every = interval == 1 ? tr("每月") : tr("每%1个月").arg(interval);
        // The branches are tried in order. BYMONTHDAY without BYSETPOS comes first. Next is one
        // BYSETPOS over five positionless weekday names, none of them Sunday or Saturday, then one
        // BYSETPOS over any weekdays, then BYSETPOS -1 with BYMONTHDAY, then positioned weekdays.
        // Otherwise DTSTART's day is used.
        if (!days.isEmpty() && setPositions.isEmpty())
            text = joined(every, monthDays(days));
        else if (setPositions.size() == 1 && plainDays.size() == 5 && weekdays(rule, true) == plainDays
                 && !plainDays.contains(tr(kWeekdays[0])) && !plainDays.contains(tr(kWeekdays[6])))
            text = joined(every, ordinal(setPositions.first(), tr("工作日（周一至周五）")));
        else if (setPositions.size() == 1 && !plainDays.isEmpty())
            text = joined(every, ordinal(setPositions.first(), plainDays.join(tr("或"))));
        else if (setPositions == QList<int>{-1} && !days.isEmpty())
            text = joined(every, tr("最后一天"));
        else if (!plainDays.isEmpty())
            text = joined(every, weekdays(rule, true).join(tr("、")));
        else
            text = joined(every, tr("%1日").arg(parsedRule->start.day));
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        const QString every = interval == 1 ? tr("每年") : tr("每%1年").arg(interval);
        // Only the first BYMONTH is named.
        const int month = months.isEmpty() ? parsedRule->start.month : months.first();
        if (days.size() <= 1 && plainDays.isEmpty())
            text = joined(every, tr("%1月%2日").arg(month).arg(days.isEmpty() ? parsedRule->start.day : days.first()));
        else if (!plainDays.isEmpty())
            text = joined(every, tr("%1月的%2").arg(month).arg(weekdays(rule, true).join(tr("、"))));
        else
            text = joined(every, tr("%1月的%2").arg(month).arg(monthDays(days)));
        break;
    }
    default:
        return tr("按日历文件的规则");
    }
    // COUNT takes precedence over UNTIL. UNTIL is shown as its raw date, with no zone conversion.
    if (rule.count > 0)
        text += tr("，共%n次", nullptr, rule.count);
    else if (!icaltime_is_null_time(rule.until))
        text
            += tr("，到%1为止").arg(QDate(rule.until.year, rule.until.month, rule.until.day).toString(u"yyyy-MM-dd"_s));
    return text;
}
