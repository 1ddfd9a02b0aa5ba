"""The made-up but plausible 2027 arrangement of tests/support/Holidays2027.h, as the two public
data sets would publish it."""

import datetime
import json

# date, our name, make-up day, the data sets' Chinese name
DAYS = [
    ('2027-01-01', '元旦节', False, '元旦'), ('2027-01-02', '元旦节', False, '元旦'),
    ('2027-01-03', '元旦节', False, '元旦'), ('2027-01-31', '春节', True, '春节'),
] + [(f'2027-02-{d:02d}', '春节', False, '春节') for d in range(5, 13)] + [
    ('2027-02-13', '春节', True, '春节'),
    ('2027-04-03', '清明节', False, '清明'), ('2027-04-04', '清明节', False, '清明'),
    ('2027-04-05', '清明节', False, '清明'), ('2027-04-25', '劳动节', True, '劳动节'),
] + [(f'2027-05-{d:02d}', '劳动节', False, '劳动节') for d in range(1, 6)] + [
    ('2027-05-08', '劳动节', True, '劳动节'), ('2027-06-09', '端午节', False, '端午'),
    ('2027-09-15', '中秋节', False, '中秋'), ('2027-09-26', '国庆节', True, '国庆节'),
] + [(f'2027-10-{d:02d}', '国庆节', False, '国庆节') for d in range(1, 8)] + [
    ('2027-10-09', '国庆节', True, '国庆节'),
]


def chinese_days(skip=()):
    holidays = {'2026-10-01': 'National Day,国庆节,3'}
    workdays = {}
    for date, _, make_up, source in DAYS:
        if date not in skip:
            (workdays if make_up else holidays)[date] = f'Holiday,{source},1'
    return json.dumps({'holidays': holidays, 'workdays': workdays, 'inLieuDays': {}},
                      ensure_ascii=False).encode()


def holiday_calendar(year=2027, skip=()):
    dates = []
    for date, _, make_up, source in DAYS:
        weekend = datetime.date.fromisoformat(date).weekday() >= 5
        if date in skip or (not make_up and weekend and not date.endswith('-01')):
            continue  # holiday-calendar leaves weekend days inside a holiday out
        dates.append({'date': date, 'name_cn': source + ('补班' if make_up else ''),
                      'type': 'transfer_workday' if make_up else 'public_holiday'})
    return json.dumps({'year': year, 'region': 'CN', 'dates': dates}, ensure_ascii=False).encode()
