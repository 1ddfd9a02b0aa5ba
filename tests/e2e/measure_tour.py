#!/usr/bin/env python3
"""Measures what the program keeps after a tour, beside the bare Qt program: resident memory at
rest (3 s after the first window), then every page, the settings and about dialogs, the catalogue
page, a capture of the whole desktop (two 4K monitors side by side by default) closed again, the
main window hidden, and the memory 60 s later. Not a test: the figures depend on the machine.
The catalogue is the one the build names (the e2e build: tests/e2e/catalogue). Usage:

    measure_tour.py --build BUILD_DIR [--runs 3] [--screen 7680x2160] [--artefacts DIR]
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import Desktop, log, wait_until  # noqa: E402
from scenarios import PAGE_BUTTONS, PAGE_ROW_Y, MAIN_TITLE, show_main_window, tray_icon, tray_menu  # noqa: E402


def rss(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1]) / 1024
    return 0.0


def largest_mappings(pid, count=8):
    """The mappings holding most resident memory (heap, anonymous, shared memory, libraries)."""
    sizes = {}
    name = None
    with open(f'/proc/{pid}/smaps') as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and '-' in fields[0] and not fields[0].endswith(':'):
                name = fields[5] if len(fields) > 5 else '[anonymous]'
            elif fields and fields[0] == 'Rss:':
                sizes[name] = sizes.get(name, 0) + int(fields[1])
    top = sorted(sizes.items(), key=lambda item: -item[1])[:count]
    return ', '.join(f'{os.path.basename(n)} {kb / 1024:.1f}' for n, kb in top)


def bare(build, artefacts, size, name='tour-bare'):
    program = os.path.join(build, 'bin', 'e2e_bare_window')
    endpoints = os.path.join(build, 'src', 'core', 'EndpointsConfig.h')
    with Desktop(name, program, endpoints, artefacts, size=size) as d:
        p = d.spawn([program])
        time.sleep(3.0)
        return rss(p.pid)


def tour(build, artefacts, size):
    program = os.path.join(build, 'bin', 'QuorvikPcAssist')
    endpoints = os.path.join(build, 'src', 'core', 'EndpointsConfig.h')
    with Desktop('tour-program', program, endpoints, artefacts, size=size) as d:
        d.start_app()
        time.sleep(3.0)
        rest = rss(d.app.pid)
        log('largest mappings at rest (MiB):', largest_mappings(d.app.pid))
        wid = show_main_window(d)
        for page in ('program', 'calendar', 'weather', 'promotion', 'wb'):
            d.click_in(wid, PAGE_BUTTONS[page], PAGE_ROW_Y)
            time.sleep(2.0)
        for dialog in ('设置', '关于'):
            tray_menu(d, dialog)
            time.sleep(1.0)
            d.xdotool('key', 'Escape')
            time.sleep(0.5)
        d.run_second_instance(args=('--capture',))
        time.sleep(2.0)
        toured = rss(d.app.pid)
        d.xdotool('key', 'Escape')
        time.sleep(1.0)
        icon = tray_icon(d)
        if d.is_visible(MAIN_TITLE):
            d.click_in(icon, 12, 12)
        wait_until(lambda: not d.is_visible(MAIN_TITLE), 5)
        time.sleep(60.0)
        log('largest mappings after the tour (MiB):', largest_mappings(d.app.pid))
        return rest, toured, rss(d.app.pid)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--screen', default='7680x2160')
    parser.add_argument('--artefacts', default=os.path.join(tempfile.gettempdir(), 'qpa-measure-tour'))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    size = tuple(int(v) for v in args.screen.split('x'))
    rows = {'bare': [], 'rest': [], 'toured': [], 'after': []}
    for _ in range(args.runs):
        rows['bare'].append(bare(build, args.artefacts, size))
        rest, toured, after = tour(build, args.artefacts, size)
        rows['rest'].append(rest)
        rows['toured'].append(toured)
        rows['after'].append(after)
        log({k: v[-1] for k, v in rows.items()})
    print('\n| | RSS, MiB (median, min–max) |')
    print('|---|---|')
    names = {'bare': 'bare Qt window, 3 s after start', 'rest': 'program at rest, 3 s after start',
             'toured': 'program during the tour (capture overlay open)',
             'after': 'program 60 s after the tour, window hidden'}
    for key, values in rows.items():
        print(f'| {names[key]} | {statistics.median(values):.1f} ({min(values):.1f}–{max(values):.1f}) |')


if __name__ == '__main__':
    main()
