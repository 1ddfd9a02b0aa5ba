#!/usr/bin/env python3
"""Measures the capture overlay: the time from the request (a later start with --capture) until the
overlay is viewable, interleaved with a peer capture tool when one is installed (flameshot: its
daemon running, "flameshot gui" as the request), and the program's resident memory before, during
and after a capture. Not a test: the figures depend on the machine. Usage:

    measure_capture.py --build BUILD_DIR [--runs 7] [--sizes 1920x1080,7680x2160]

One X screen per size (Xvfb); 7680x2160 holds the pixels of two 4K screens side by side.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import MAIN_TITLE, Desktop, log, wait_until  # noqa: E402
from measure_performance import memory_kib  # noqa: E402

OURS = 'screen_capture_widget'
PEER = 'flameshot'


def timed(desk, waiter, title, argv):
    """Milliseconds from spawning argv until a window titled title is viewable; None on timeout."""
    watch = subprocess.Popen([waiter, title, '10000'], env=desk.env, stdout=subprocess.PIPE, text=True)
    # The watcher is connected and looking before the request, so that it costs nothing then.
    if watch.stdout.readline().strip() != 'ready':
        return None
    start = time.monotonic()
    subprocess.Popen(argv, env=desk.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out, _ = watch.communicate(timeout=15)
    if watch.returncode != 0 or not out.strip():
        return None
    return (float(out.split()[0]) - start) * 1000


def close(desk, title):
    desk.xdotool('key', 'Escape', check_rc=False)
    if not desk.wait_window_gone(title, 5):
        desk.xdotool('search', '--name', title, 'windowkill', check_rc=False)
        desk.wait_window_gone(title, 5)
    time.sleep(0.5)


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return '–'
    return f'{statistics.median(values):.0f} ms ({min(values):.0f}–{max(values):.0f} ms)'


def measure(args, size, program, waiter, endpoints):
    w, h = (int(v) for v in size.split('x'))
    ours, peer, rss = [], [], {'before': [], 'during': [], 'after': []}
    with Desktop(f'capture-{size}', program, endpoints, os.path.join(args.build, 'e2e-artefacts'),
                 size=(w, h), tray=False) as desk:
        if os.path.isdir('/dev/shm'):
            desk.env['XDG_RUNTIME_DIR'] = tempfile.mkdtemp(prefix='qpa-capture-run-', dir='/dev/shm')
        app = desk.start_app()
        # Without a tray the main window shows at start; capture would hide it and let the screen
        # settle first. Measured is the usual case: the hot key with the main window hidden.
        wid = desk.wait_window(MAIN_TITLE, 5)
        if wid:
            desk.xdotool('windowactivate', '--sync', wid, 'key', 'Escape', check_rc=False)
            desk.wait_window_gone(MAIN_TITLE, 5)
        has_peer = shutil.which('flameshot') is not None
        if has_peer:
            desk.spawn(['flameshot'])
            time.sleep(2)
        # One unmeasured round of each fills the caches.
        for i in range(args.runs + 1):
            log(f'{size}: round {i} of {args.runs}')
            before = memory_kib(app.pid)['VmRSS']
            t = timed(desk, waiter, OURS, [program, '--capture'])
            time.sleep(0.5)
            during = memory_kib(app.pid)['VmRSS']
            close(desk, OURS)
            after = memory_kib(app.pid)['VmRSS']
            if i:
                ours.append(t)
                rss['before'].append(before)
                rss['during'].append(during)
                rss['after'].append(after)
            if has_peer:
                t = timed(desk, waiter, PEER, ['flameshot', 'gui'])
                close(desk, PEER)
                if i:
                    peer.append(t)
        if desk.env['XDG_RUNTIME_DIR'].startswith('/dev/shm/'):
            shutil.rmtree(desk.env['XDG_RUNTIME_DIR'], ignore_errors=True)
    mib = lambda kib: f'{statistics.median(kib) / 1024:.1f} MiB'  # noqa: E731
    print(f'\n{size}, {args.runs} interleaved rounds, load {os.getloadavg()[0]:.1f}')
    print(f'  request -> overlay viewable, QuorvikPcAssist --capture: {spread(ours)}  {ours}')
    print(f'  request -> overlay viewable, flameshot gui:             {spread(peer)}  {peer}')
    print(f'  RSS before {mib(rss["before"])}, during {mib(rss["during"])}, after {mib(rss["after"])}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--sizes', default='1920x1080,7680x2160')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    bindir = os.path.join(args.build, 'bin')
    program = os.path.join(bindir, 'QuorvikPcAssist')
    waiter = os.path.join(bindir, 'e2e_wait_window')
    endpoints = os.path.join(args.build, 'src', 'core', 'EndpointsConfig.h')
    for size in args.sizes.split(','):
        measure(args, size, program, waiter, endpoints)


if __name__ == '__main__':
    main()
