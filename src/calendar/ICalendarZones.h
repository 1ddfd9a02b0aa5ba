// Time zones of calendar files through libical, safely: a TZID is only ever a name, looked up in
// the file's own VTIMEZONEs, libical's built-in zones or Qt's, never opened as a path; and a
// VTIMEZONE whose observances are not yearly (one "every second since 1601") is not used, since
// libical expands every change of a zone up to the year asked for.
#pragma once

#include <QDateTime>

#include <libical/ical.h>

namespace ICalendarZones {

// Observances one VTIMEZONE may hold (real ones have two to a few dozen).
constexpr int kMaxObservances = 200;

// Makes libical's errors non-fatal (and, where the system has no zone files, points it at the
// program's own); once per process, then clears the error state.
void setUpLibical();

// Removes the calendar's VTIMEZONEs that are unsafe to expand; their TZIDs are then looked up by
// name like any other.
void tameTimezones(icalcomponent *calendar);

// The zone TZID names: the calendar's own VTIMEZONE (calendar may be null), else libical's
// built-in zone of that name; null when neither knows the name.
icaltimezone *zone(icalcomponent *calendar, const char *tzid);

// Whether Qt knows the zone by that exact name (from the system's list, not by opening a file).
bool qtKnows(const QByteArray &tzid);

// time as the local date-time it means: UTC, TZID through zone() or Qt, floating and dates as the
// wall-clock time here. Invalid when it cannot be placed or lies outside the years 1800-2200.
QDateTime toLocal(icaltimetype time, icalproperty *property, icalcomponent *calendar);

// The TZID parameter of property, or null.
const char *tzidOf(icalproperty *property);

} // namespace ICalendarZones
