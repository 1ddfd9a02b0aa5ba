#!/usr/bin/env python3
"""Measures what a user's day leaves in the program: it starts on a private desktop (Xvfb, its own
HOME, the fake remote services of the end-to-end tests), rests 3 s, then goes through the five
pages, four captures with annotations (the last one pinned), five text recognitions (the helper
process reads the text of a text window), an export of the calendar and its import, a backup and a
restore of the data, and the settings dialog; then everything is hidden or closed and the program
is left alone for 60 s. Prints its resident memory before the day, after each phase and at the
end, with where it lies (/proc/PID/smaps: heap, other private memory, X shared memory, libraries),
and the bare Qt program's on the same screen. Not a test: the figures depend on the machine.

    measure_day.py --build BUILD_DIR [--runs 1] [--screen 1920x1080] [--idle 60] [--artefacts DIR]
"""

import argparse
import datetime
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import MAIN_TITLE, Desktop, check, log, wait_until  # noqa: E402
from scenarios import (CAPTURE_TITLE, PAGE_BUTTONS, PAGE_ROW_Y, show_main_window, tray_icon,  # noqa: E402
                       tray_menu, write_schedules)
from measure_tour import bare, rss  # noqa: E402

TEXT_TITLE = 'qpa-text-window'
PIN_TITLE = '贴图'
OCR_TITLE = '文字识别'
KINDS = ('heap', 'other private', 'X shared memory', 'libraries', 'program', 'fonts', 'other files')


def where(pid):
    """Resident MiB by kind of mapping."""
    kinds = dict.fromkeys(KINDS, 0.0)
    program = os.path.realpath(f'/proc/{pid}/exe')
    name = None
    with open(f'/proc/{pid}/smaps') as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and '-' in fields[0] and not fields[0].endswith(':'):
                name = ' '.join(fields[5:]) if len(fields) > 5 else ''
            elif fields and fields[0] == 'Rss:':
                kb = int(fields[1])
                if name == '[heap]':
                    kind = 'heap'
                elif name.startswith('/memfd:xorg') or name.startswith('/SYSV') or 'xshmfence' in name:
                    kind = 'X shared memory'
                elif name == '' or name.startswith('['):
                    kind = 'other private'  # large pictures (mmap'ed by malloc), thread stacks
                elif name == program:
                    kind = 'program'
                elif '.so' in os.path.basename(name):
                    kind = 'libraries'
                elif name.endswith(('.ttf', '.ttc', '.otf', '.pcf.gz')):
                    kind = 'fonts'
                else:
                    kind = 'other files'
                kinds[kind] += kb / 1024
    return kinds


def drag(d, x0, y0, x1, y1):
    d.xdotool('mousemove', '--sync', x0, y0)
    d.xdotool('mousedown', 1)
    d.xdotool('mousemove', '--sync', (x0 + x1) // 2, (y0 + y1) // 2)
    d.xdotool('mousemove', '--sync', x1, y1)
    d.xdotool('mouseup', 1)
    time.sleep(0.2)


def open_capture(d):
    check(d.run_second_instance(args=['--capture']) == 0, '--capture did not end with 0')
    if not d.wait_window(CAPTURE_TITLE, 5):
        d.screenshot('no-overlay')
        check(False, '--capture did not open the capture overlay')
    time.sleep(0.8)


def close_window(d, title):
    """Closes every window titled so with Escape (the pin and the text recognition window take it)."""
    for wid in d.xdotool('search', '--onlyvisible', '--name', f'^{title}$', check_rc=False).split():
        d.xdotool('windowactivate', '--sync', wid, check_rc=False)
        time.sleep(0.2)
        d.key('Escape')
    check(d.wait_window_gone(title, 5), f'"{title}" did not close')


def captures(d, count=4):
    for i in range(count):
        open_capture(d)
        x, y = 200 + 60 * i, 150 + 40 * i
        drag(d, x, y, x + 500, y + 320)
        # A rectangle (1), an arrow (2) and a pen stroke (4) on the selection.
        for key, (a, b, c, e) in (('1', (30, 30, 200, 150)), ('2', (250, 40, 420, 200)),
                                  ('4', (60, 220, 300, 280))):
            d.key(key)
            drag(d, x + a, y + b, x + c, y + e)
        d.key('ctrl+p' if i == count - 1 else 'Return')
        check(d.wait_window_gone(CAPTURE_TITLE, 5), 'the capture overlay did not close')
        time.sleep(0.5)
    check(d.wait_window(PIN_TITLE, 5), 'the pin did not show')


def recognitions(d, text_window, count=5):
    x, y, w, h = d.geometry(text_window)
    for i in range(count):
        d.xdotool('windowactivate', '--sync', text_window, check_rc=False)
        time.sleep(0.3)
        open_capture(d)
        drag(d, x + 5, y + 5, x + min(w, 420), y + 60 + 10 * i)
        d.key('ctrl+t')
        check(d.wait_window_gone(CAPTURE_TITLE, 5), 'the capture overlay did not close for text recognition')
        check(d.wait_window(OCR_TITLE, 10), 'the text recognition window did not show')
        time.sleep(2.5)  # the helper reads and answers
        close_window(d, OCR_TITLE)


def exchange(d):
    """The schedules written out as an iCalendar file (a start with --export-calendar, which reads
    what the running program saved) and read back by the running program (--import-calendar)."""
    path = os.path.join(d.root, 'schedules.ics')
    out = subprocess.run([d.program, '--export-calendar', path], env=d.env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, timeout=30)
    check(out.returncode == 0 and os.path.getsize(path) > 0, f'the export failed: {out.stdout!r}')
    check(d.run_second_instance(args=['--import-calendar', path], timeout=20) == 0, 'the import request failed')
    wid = d.wait_window(MAIN_TITLE, 10)
    check(wid, 'the import did not show the main window')
    time.sleep(2.0)
    # The import tells what it did in a message box; Return takes its one button.
    d.key('Return')
    time.sleep(1.0)


def file_dialog(d, title, path):
    """Types path into the file dialog titled title and takes it."""
    wid = d.wait_window(title, 10)
    check(wid, f'no file dialog "{title}"')
    time.sleep(0.8)
    d.xdotool('windowactivate', '--sync', wid, check_rc=False)
    d.key('ctrl+a')
    d.xdotool('type', '--delay', '5', path)
    d.key('Return')


def backup_and_restore(d):
    archive = os.path.join(d.root, 'day-backup.zip')
    tray_menu(d, '备份数据…')
    file_dialog(d, '备份数据', archive)
    check(wait_until(lambda: os.path.exists(archive), 10), 'the backup archive was not written')
    time.sleep(1.0)
    d.key('Return')  # "backed up to ..."
    time.sleep(0.5)
    tray_menu(d, '恢复数据…')
    file_dialog(d, '恢复数据', archive)
    time.sleep(1.5)
    d.key('Return')  # the question: 恢复 is its default button
    kept = os.path.join(d.data_dir, 'backups')
    check(wait_until(lambda: os.path.isdir(kept) and os.listdir(kept), 10), 'the restore did not run')
    time.sleep(1.0)
    d.key('Return')  # "restored ..."
    time.sleep(0.5)


def settings(d):
    tray_menu(d, '设置')
    time.sleep(1.5)
    d.key('Escape')
    time.sleep(0.5)


def hide_everything(d, text_window):
    close_window(d, PIN_TITLE)
    close_window(d, OCR_TITLE)
    if d.is_visible(MAIN_TITLE):
        icon = tray_icon(d)
        d.click_in(icon, 12, 12)
        wait_until(lambda: not d.is_visible(MAIN_TITLE), 5)
    text_window.terminate()


def day(build, artefacts, size, idle):
    program = os.path.join(build, 'bin', 'QuorvikPcAssist')
    endpoints = os.path.join(build, 'src', 'core', 'EndpointsConfig.h')
    rows = []
    with Desktop('day-program', program, endpoints, artefacts, size=size) as d:
        # Schedules in the coming month (none due during the day), for the calendar, the export and
        # the import to carry.
        now = datetime.datetime.now().replace(microsecond=0)
        write_schedules(d, [(1, now + datetime.timedelta(days=k, hours=3), f'日程 {k}') for k in range(1, 31)])
        # A first start writes the first-run files; the day begins with the second, as most do.
        d.start_app()
        time.sleep(2.0)
        d.app.terminate()
        d.app.wait(10)
        d.start_app()
        time.sleep(3.0)
        pid = d.app.pid

        def note(phase):
            time.sleep(1.0)
            rows.append((phase, rss(pid), where(pid)))
            log(f'{phase}: {rows[-1][1]:.1f} MiB')

        note('before the day (3 s after start)')
        wid = show_main_window(d)
        for page in ('program', 'calendar', 'weather', 'promotion', 'wb'):
            d.click_in(wid, PAGE_BUTTONS[page], PAGE_ROW_Y)
            time.sleep(2.0)
        note('five pages')
        captures(d)
        note('four captures, annotated, one pinned')
        text_window = d.spawn([os.path.join(build, 'bin', 'e2e_text_window')])
        text_wid = d.wait_window(TEXT_TITLE, 10)
        check(text_wid, 'the text window did not show')
        d.xdotool('windowmove', '--sync', text_wid, 100, 100, check_rc=False)
        d.xdotool('windowactivate', '--sync', text_wid, check_rc=False)
        d.xdotool('type', '--delay', '5', ' Meeting notes 2026-12-14: budget 12,500 and schedule.')
        time.sleep(0.5)
        recognitions(d, text_wid)
        note('five text recognitions')
        exchange(d)
        note('calendar export and import')
        backup_and_restore(d)
        note('backup and restore')
        settings(d)
        note('settings dialog')
        hide_everything(d, text_window)
        time.sleep(idle)
        note(f'everything hidden, {idle:.0f} s later')
        d.screenshot('day-end')
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--runs', type=int, default=1)
    parser.add_argument('--screen', default='1920x1080')
    parser.add_argument('--idle', type=float, default=60)
    parser.add_argument('--artefacts', default=os.path.join(tempfile.gettempdir(), 'qpa-measure-day'))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    size = tuple(int(v) for v in args.screen.split('x'))
    bares, days = [], []
    for _ in range(args.runs):
        bares.append(bare(build, args.artefacts, size, 'day-bare'))
        days.append(day(build, args.artefacts, size, args.idle))
    phases = [phase for phase, _, _ in days[0]]
    first = statistics.median(run[0][1] for run in days)
    print(f'\nScreen {args.screen}, {args.runs} run(s), medians; bare Qt window 3 s after start: '
          f'{statistics.median(bares):.1f} MiB\n')
    print('| Phase | RSS, MiB | Above before the day | ' + ' | '.join(KINDS) + ' |')
    print('|---|---|---|' + '---|' * len(KINDS))
    for i, phase in enumerate(phases):
        value = statistics.median(run[i][1] for run in days)
        kinds = [statistics.median(run[i][2][k] for run in days) for k in KINDS]
        print(f'| {phase} | {value:.1f} | {value - first:+.1f} | ' + ' | '.join(f'{k:.1f}' for k in kinds) + ' |')


if __name__ == '__main__':
    main()
