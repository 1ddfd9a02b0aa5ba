#!/usr/bin/env python3
"""Expands the events of an iCalendar file with recurring-ical-events (on python3-icalendar).

  ics_series.py FILE ZONE FROM UNTIL

Prints every occurrence starting in [FROM, UNTIL] (local times in ZONE) as
"SUMMARY<TAB>start in UTC", sorted, SUMMARY being that of the series' own event (a program may
write another UID for it). Moved occurrences (RECURRENCE-ID) count where they were moved to;
cancelled ones (STATUS:CANCELLED) do not count. An all-day occurrence starts at midnight in ZONE.
"""
import datetime
import sys
import zoneinfo

import recurring_ical_events
from icalendar import Calendar


def main():
    path, zone_name, start, until = sys.argv[1:5]
    zone = zoneinfo.ZoneInfo(zone_name)
    begin = datetime.datetime.fromisoformat(start).replace(tzinfo=zone)
    end = datetime.datetime.fromisoformat(until).replace(tzinfo=zone)
    calendar = Calendar.from_ical(open(path, 'rb').read())
    summaries = {str(event.get('uid')): str(event.get('summary'))
                 for event in calendar.walk('VEVENT') if event.get('recurrence-id') is None}
    lines = set()
    for event in recurring_ical_events.of(calendar).between(begin - datetime.timedelta(days=2), end):
        if str(event.get('status', '')).upper() == 'CANCELLED':
            continue
        when = event.get('dtstart').dt
        if not isinstance(when, datetime.datetime):
            when = datetime.datetime.combine(when, datetime.time(), zone)
        elif when.tzinfo is None:
            when = when.replace(tzinfo=zone)
        if not begin <= when <= end:
            continue
        utc = when.astimezone(datetime.timezone.utc)
        lines.add(f"{summaries[str(event.get('uid'))]}\t{utc:%Y-%m-%dT%H:%M:%SZ}")
    print('\n'.join(sorted(lines)))


if __name__ == '__main__':
    main()
