#!/usr/bin/env python3
"""Measures how long the capture overlay takes to open on a desktop of many windows: from the
request (a later start with --capture) until the overlay is viewable, and from the program's trace
until it was painted and until the windows under the pointer were read. Not a test: the figures
depend on the machine. Usage:

    measure_many_windows.py --build BUILD_DIR [--program BIN] [--windows 0,3500] [--runs 5]

--program measures another build of the program (an older one, for a before and after) with this
build's helpers. The windows come from capture_many_windows, on Xvfb without a window manager
(openbox takes minutes to frame thousands of windows): the helper lists them as one would.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'e2e'))
from e2e import MAIN_TITLE, Desktop, log  # noqa: E402
from measure_capture import OURS, close, timed  # noqa: E402

MILESTONE = re.compile(r'qpa-startup: ([\d.]+) ms (.+) \(cpu [-\d.]+ ms\)$')


def milestones(desk):
    """The last capture's milestones: name -> ms since the program started."""
    with open(os.path.join(desk.artefacts, 'program.log'), encoding='utf-8', errors='replace') as f:
        found = [(float(m.group(1)), m.group(2)) for m in (MILESTONE.match(line.strip()) for line in f) if m]
    start = max((i for i, (_, name) in enumerate(found) if name == 'capture requested'), default=None)
    if start is None:
        return {}
    return {name: t - found[start][0] for t, name in found[start:]}


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return '–'
    return f'{statistics.median(values):.0f} ms ({min(values):.0f}–{max(values):.0f})'


def measure(args, count):
    viewable, painted, listed = [], [], []
    with Desktop(f'many-windows-{count}', args.program, args.endpoints, os.path.join(args.build, 'e2e-artefacts'),
                 tray=False) as desk:
        for proc in desk.procs:
            if proc.args[0] == 'openbox':
                proc.terminate()
                proc.wait()
        if count:
            many = subprocess.Popen([args.many, str(count)], env=desk.env, stdout=subprocess.PIPE, text=True)
            desk.procs.append(many)
            if many.stdout.readline().strip() != 'ready':
                raise SystemExit('the windows did not open')
        desk.start_app()
        wid = desk.wait_window(MAIN_TITLE, 5)
        if wid:
            desk.xdotool('windowactivate', '--sync', wid, 'key', 'Escape', check_rc=False)
            desk.wait_window_gone(MAIN_TITLE, 5)
        for i in range(args.runs + 1):
            log(f'{count} windows: round {i} of {args.runs}')
            t = timed(desk, args.waiter, OURS, [args.program, '--capture'])
            # The list is read after the first paint; wait for it before closing.
            deadline = time.monotonic() + 60
            while args.listed and time.monotonic() < deadline and 'capture windows listed' not in milestones(desk):
                time.sleep(0.1)
            marks = milestones(desk)
            close(desk, OURS)
            if i:
                viewable.append(t)
                painted.append(marks.get('capture overlay painted'))
                listed.append(marks.get('capture windows listed'))
    print(f'\n{count} windows, {args.runs} rounds, load {os.getloadavg()[0]:.1f}, {args.program}')
    print(f'  request -> overlay viewable:   {spread(viewable)}  {[round(v) for v in viewable if v]}')
    print(f'  requested -> painted (trace):  {spread(painted)}')
    print(f'  requested -> windows listed:   {spread(listed)}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--program')
    parser.add_argument('--windows', default='0,3500')
    parser.add_argument('--runs', type=int, default=5)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    bindir = os.path.join(args.build, 'bin')
    args.program = os.path.abspath(args.program or os.path.join(bindir, 'QuorvikPcAssist'))
    args.waiter = os.path.join(bindir, 'e2e_wait_window')
    args.many = os.path.join(bindir, 'capture_many_windows')
    args.endpoints = os.path.join(args.build, 'src', 'core', 'EndpointsConfig.h')
    # An older build reads the list before it paints and marks no "windows listed".
    with open(args.program, 'rb') as f:
        args.listed = b'capture windows listed' in f.read()
    for count in args.windows.split(','):
        measure(args, int(count))


if __name__ == '__main__':
    main()
