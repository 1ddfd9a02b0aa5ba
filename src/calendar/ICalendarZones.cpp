/*
 * Turns iCalendar times into local QDateTimes and strips VTIMEZONEs that fail its checks.
 * tameTimezones removes each VTIMEZONE whose observances use a non-yearly rule, exceed
 * kMaxObservances, or start outside years 1000 to 2200. zone resolves a TZID first in the
 * calendar's own VTIMEZONEs, then, after dropping a known prefix, as UTC or a libical built-in.
 * toLocal uses that zone, else Qt's zone database, else treats the time as local wall-clock. The
 * built-in and Qt name sets are each built once, on first use.
 */
#include "ICalendarZones.h"

#include <QSet>
#include <QTimeZone>

#include "Schedule.h"

namespace ICalendarZones {

namespace {

// toLocal returns an invalid time for any year outside 1800 to 2200.
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 2200;
// The prefixes libical and older Evolution files put before a zone's name.
constexpr const char *kPrefixes[] = {"/freeassociation.sourceforge.net/Tzfile/", "/freeassociation.sourceforge.net/",
                                     "/citadel.org/"};

// libical's built-in zones by name: looked up only when the name is one of them, since for any
// other name libical opens <zone folder>/<name> as a file.
const QSet<QByteArray> &builtinNames()
{
    // A function-local static, so the set is built once even when first reached from several
    // threads.
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> set;
        icalarray *zones = icaltimezone_get_builtin_timezones();
        for (size_t i = 0; zones && i < zones->num_elements; ++i) {
            auto *zone = static_cast<icaltimezone *>(icalarray_element_at(zones, i));
            if (const char *location = icaltimezone_get_location(zone))
                set.insert(QByteArray(location));
        }
        return set;
    }();
    return names;
}

// Rejects a zone with more than kMaxObservances sub-components, more than kMaxObservances RDATEs
// in one observance, any RRULE that is not yearly or has an interval above 1, or a DTSTART year
// outside 1000 to 2200.
bool yearlyOnly(icalcomponent *vtimezone)
{
    int observances = 0;
    for (icalcomponent *part = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        if (++observances > kMaxObservances)
            return false;
        int rdates = 0;
        for (icalproperty *property = icalcomponent_get_first_property(part, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(part, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(property);
            if (kind == ICAL_RRULE_PROPERTY) {
                const icalrecurrencetype rule = icalproperty_get_rrule(property);
                if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1)
                    return false;
            } else if (kind == ICAL_RDATE_PROPERTY && ++rdates > kMaxObservances) {
                return false;
            } else if (kind == ICAL_DTSTART_PROPERTY) {
                const icaltimetype start = icalproperty_get_dtstart(property);
                if (start.year < 1000 || start.year > kLastYear)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

void tameTimezones(icalcomponent *calendar)
{
    // Zones are collected during the walk and removed only afterwards, so no component is removed
    // from the list being walked.
    QList<icalcomponent *> unsafe;
    for (icalcomponent *zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        if (!yearlyOnly(zone))
            unsafe << zone;
    }
    for (icalcomponent *zone : std::as_const(unsafe)) {
        // After removal the calendar no longer owns the zone, so it must be freed here.
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
}

icaltimezone *zone(icalcomponent *calendar, const char *tzid)
{
    if (!tzid || !*tzid)
        return nullptr;
    if (calendar) {
        // A VTIMEZONE in the calendar takes precedence, matched by the full TZID with any prefix
        // still on it.
        if (icaltimezone *own = icalcomponent_get_timezone(calendar, tzid))
            return own;
    }
    QByteArray name(tzid);
    // Only the first matching prefix is stripped. The Tzfile prefix is listed before the shorter
    // prefix it begins with, so it comes off whole; for example,
    // "/freeassociation.sourceforge.net/Tzfile/Europe/Paris" becomes "Europe/Paris".
    for (const char *prefix : kPrefixes) {
        if (name.startsWith(prefix)) {
            name = name.mid(qsizetype(qstrlen(prefix)));
            break;
        }
    }
    // UTC is answered directly rather than through the built-in name set.
    if (name == "UTC")
        return icaltimezone_get_utc_timezone();
    if (!builtinNames().contains(name))
        return nullptr;
    return icaltimezone_get_builtin_timezone(name.constData());
}

bool qtKnows(const QByteArray &tzid)
{
    static const QSet<QByteArray> names = [] {
        const QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(ids.cbegin(), ids.cend());
    }();
    return names.contains(tzid);
}

const char *tzidOf(icalproperty *property)
{
    if (!property)
        return nullptr;
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter ? icalparameter_get_tzid(parameter) : nullptr;
}

QDateTime toLocal(icaltimetype time, icalproperty *property, icalcomponent *calendar)
{
    // Null, invalid or out-of-range times give an invalid QDateTime, which place turns into
    // kNever.
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time) || time.year < kFirstYear || time.year > kLastYear)
        return {};
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return {};
    // A date-only value means local midnight of that date.
    if (time.is_date)
        return QDateTime(date, QTime(0, 0));
    // A leap second of 60 is clamped to 59 so the QTime is valid.
    const QTime clock(time.hour, time.minute, std::min(time.second, 59));
    if (!clock.isValid())
        return {};
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC).toLocalTime();
    if (const char *tzid = tzidOf(property); tzid && *tzid) {
        if (icaltimezone *named = zone(calendar, tzid)) {
            // The zone is cleared so that libical converts with named rather than with any zone
            // the time already carries.
            time.zone = nullptr;
            return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(time, named));
        }
        // Reached when neither the calendar nor libical knows the TZID but Qt's database does.
        if (qtKnows(QByteArray(tzid)))
            return QDateTime(date, clock, QTimeZone(QByteArray(tzid))).toLocalTime();
    }
    // Floating, or a zone nobody knows: the wall-clock time here.
    return localDateTime(date, clock);
}

} // namespace ICalendarZones
