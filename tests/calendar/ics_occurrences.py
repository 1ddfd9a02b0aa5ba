#!/usr/bin/env python3
"""Expands the events of an iCalendar file with a reader independent of the program.

  ics_occurrences.py FILE ZONE FROM UNTIL

Reads FILE with python3-icalendar, expands RRULE, RDATE and EXDATE with python3-dateutil (DTSTART
counting as the first occurrence, as RFC 5545 says), and prints every occurrence in [FROM, UNTIL]
(local times "yyyy-MM-dd HH:mm:ss" in ZONE) as "UID<TAB>local time", sorted.
"""
import datetime
import sys
import zoneinfo

from dateutil.rrule import rruleset, rrulestr
from icalendar import Calendar


def as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


def main():
    path, zone_name, start, until = sys.argv[1:5]
    zone = zoneinfo.ZoneInfo(zone_name)
    begin = datetime.datetime.fromisoformat(start).replace(tzinfo=zone)
    end = datetime.datetime.fromisoformat(until).replace(tzinfo=zone)
    calendar = Calendar.from_ical(open(path, 'rb').read())
    lines = []
    for event in calendar.walk('VEVENT'):
        uid = str(event.get('uid'))
        dtstart = event.get('dtstart').dt
        if dtstart.tzinfo is None:
            sys.exit(f'{uid}: DTSTART without a zone')
        dtstart = dtstart.astimezone(zone)
        occurrences = rruleset()
        occurrences.rdate(dtstart)
        if event.get('rrule') is not None:
            rule = event.get('rrule').to_ical().decode()
            occurrences.rrule(rrulestr(rule, dtstart=dtstart))
        for prop in as_list(event.get('rdate')):
            for value in prop.dts:
                occurrences.rdate(value.dt.astimezone(zone))
        for prop in as_list(event.get('exdate')):
            for value in prop.dts:
                occurrences.exdate(value.dt.astimezone(zone))
        if not event.walk('VALARM'):
            sys.exit(f'{uid}: no VALARM')
        for when in occurrences.between(begin, end, inc=True):
            lines.append(f'{uid}\t{when.astimezone(zone):%Y-%m-%d %H:%M:%S}')
    print('\n'.join(sorted(lines)))


if __name__ == '__main__':
    main()
