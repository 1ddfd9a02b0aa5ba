#!/usr/bin/env python3
"""Measures the recommendation page of the build as shipped (no maker's site) on this machine's
software catalogue, side by side with the same program on the empty page (the catalogue hidden,
so the page only says that there is none). Not a test: the figures depend on the machine and on
its catalogue (Debian: `apt-get install appstream`, then an `apt-get update` that fetches the
DEP-11 metadata). Needs root for the hidden catalogue (a private mount namespace).

Runs are interleaved: empty page, catalogue with its cache as the system left it, catalogue with
an empty cache (the first read ever, which builds it). Per run: the time from the click on the page
button ("recommendations asked" in the start-up trace) until the panels or the message have been
painted, the resident memory just before the click, 3 s after the paint, 15 s after the user went
back to the website page, and the peak. Usage:

    measure_recommendations.py --build BUILD_DIR [--build OTHER_BUILD] [--runs 5] [--artefacts DIR]

With two builds (an older one beside the new) every run takes both in turn. Where the package
sources fetch no catalogue, make_catalogue.py writes one.
"""

import argparse
import os
import re
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import Desktop, log, wait_until  # noqa: E402
from scenarios import PAGE_BUTTONS, PAGE_ROW_Y, show_main_window  # noqa: E402

CATALOGUE_FOLDERS = ['/usr/share/swcatalog', '/var/lib/swcatalog', '/var/cache/swcatalog',
                     '/usr/share/app-info', '/var/lib/app-info', '/var/cache/app-info']
PAINTED = ('recommendations painted', 'recommendation message painted')


def memory(pid):
    values = {}
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith(('VmRSS:', 'VmHWM:')):
                values[line.split(':')[0]] = int(line.split()[1]) // 1024
    return values


def marks(log_path):
    """(ms, milestone) of the last start in a program log."""
    found = []
    with open(log_path, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = re.match(r'qpa-startup: ([\d.]+) ms (.+) \(cpu [-\d.]+ ms\)$', line.strip())
            if m:
                if m.group(2) == 'main entered':
                    found = []
                found.append((float(m.group(1)), m.group(2)))
    return found


def wrapper(folder, program, hide):
    """A script that starts program with the given catalogue folders replaced by empty ones."""
    path = os.path.join(folder, 'QuorvikPcAssist')
    empty = tempfile.mkdtemp(prefix='qpa-empty-catalogue-')
    mounts = ' '.join(f'[ -d {d} ] && mount --bind $(mktemp -d -p {empty}) {d};' for d in hide)
    with open(path, 'w') as f:
        f.write(f"#!/bin/sh\nexec unshare --mount sh -c '{mounts} exec {program}'\n")
    os.chmod(path, 0o755)
    return path


def run(build, artefacts, name, hide, shot):
    program = os.path.join(os.path.abspath(build), 'bin', 'QuorvikPcAssist')
    endpoints = os.path.join(os.path.abspath(build), 'src', 'core', 'EndpointsConfig.h')
    with tempfile.TemporaryDirectory() as folder, Desktop(name, wrapper(folder, program, hide), endpoints,
                                                          artefacts) as d:
        d.start_app()
        wid = show_main_window(d)
        time.sleep(1.0)
        before = memory(d.app.pid)['VmRSS']
        d.click_in(wid, PAGE_BUTTONS['promotion'], PAGE_ROW_Y)
        log_path = os.path.join(d.artefacts, 'program.log')
        if not wait_until(lambda: any(m in PAINTED for _, m in marks(log_path)), 120):
            raise RuntimeError(f'{name}: the page painted nothing within 120 s')
        trace = marks(log_path)
        asked = next(ms for ms, m in trace if m == 'recommendations asked')
        painted, what = next((ms, m) for ms, m in trace if m in PAINTED)
        time.sleep(3.0)
        after = memory(d.app.pid)
        if shot:
            d.screenshot_window(wid, name)
        d.click_in(wid, PAGE_BUTTONS['wb'], PAGE_ROW_Y)
        time.sleep(15.0)
        left = memory(d.app.pid)
        with open(f'/proc/{d.app.pid}/maps', encoding='utf-8', errors='replace') as f:
            mapped = any('appstream' in line for line in f)
        return {'ms': painted - asked, 'what': what, 'before': before, 'after': after['VmRSS'],
                'left': left['VmRSS'], 'peak': left['VmHWM'], 'mapped': mapped}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True, action='append')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--artefacts', default=os.path.join(tempfile.gettempdir(), 'qpa-measure-recommendations'))
    args = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit('needs root: the empty page hides the catalogue in a private mount namespace')
    modes = {
        'empty page': CATALOGUE_FOLDERS,
        'catalogue, cache warm': [],
        'catalogue, cache cold': ['/var/cache/swcatalog', '/var/cache/app-info'],
    }
    results = {(build, mode): [] for build in args.build for mode in modes}
    for i in range(args.runs):
        for mode, hide in modes.items():
            for b, build in enumerate(args.build):
                name = f'{b}-' + mode.replace(', ', '-').replace(' ', '-')
                r = run(build, args.artefacts, name, hide, i == args.runs - 1)
                log(build, mode, r)
                results[(build, mode)].append(r)
    print('\n| Build | Page | Shown | Click to painted, ms (median, min–max) | RSS before click, MiB '
          '| RSS after, MiB | RSS 15 s after leaving, MiB | Peak RSS, MiB | maps libappstream |')
    print('|---|---|---|---|---|---|---|---|---|')
    for (build, mode), rs in results.items():
        ms = [r['ms'] for r in rs]
        med = lambda key: statistics.median(r[key] for r in rs)  # noqa: E731
        print(f'| {build} | {mode} | {rs[0]["what"]} | {statistics.median(ms):.0f} ({min(ms):.0f}–{max(ms):.0f}) | '
              f'{med("before"):.0f} | {med("after"):.0f} | {med("left"):.0f} | {med("peak"):.0f} | '
              f'{"yes" if any(r["mapped"] for r in rs) else "no"} |')


if __name__ == '__main__':
    main()
