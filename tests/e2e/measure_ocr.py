#!/usr/bin/env python3
"""Measures text recognition beside the capture overlay's latency (measure_capture.py): selections
of 600 x 100 logical pixels of 15-pixel Chinese/English/digit text, shown on an Xvfb screen at ratio
1 and 1.5 and taken back from it, read through the 文字识别 window (ocr_measure). Prints the share of
characters read right (NFKC, white space ignored) and the time from the request to the window shown
and to its text, the first round's engine start apart. Not a test: the figures depend on the machine.

    measure_ocr.py --build BUILD_DIR [--rounds 3] [--ratios 1,1.5]
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

LINE = re.compile(r'round (\d+) selection \d+: (\d+) of (\d+) characters right, shown (\d+) ms, '
                  r'text (\d+) ms, cpu (\d+) ms')


def xvfb(size):
    """An Xvfb server on a free display; returns (process, display)."""
    r, w = os.pipe()
    proc = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', size, '-nolisten', 'tcp'],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    return proc, ':' + display


def spread(values):
    if not values:
        return '–'
    return f'{statistics.median(values):.0f} ms ({min(values)}–{max(values)} ms)'


def measure(program, ratio, rounds):
    server, display = xvfb('1920x1200x24' if float(ratio) <= 1 else '2880x1800x24')
    env = {k: v for k, v in os.environ.items() if not k.startswith('QT_')}
    env.update(DISPLAY=display, QT_QPA_PLATFORM='xcb', QT_SCALE_FACTOR=ratio, LANG='C.UTF-8',
               LC_ALL='C.UTF-8', HOME=tempfile.mkdtemp(prefix='qpa-ocr-measure-'))
    try:
        out = subprocess.run([program, str(rounds)], env=env, capture_output=True, text=True, timeout=600)
    finally:
        server.terminate()
        server.wait()
    right = total = 0
    shown, text, cpu, first = [], [], [], None
    resident = {}
    for line in out.stdout.splitlines():
        if line.startswith('resident '):
            resident[line.split()[1]] = line.split(' ', 2)[2]
            continue
        m = LINE.match(line)
        if not m:
            if line.startswith('  read:') or line.startswith('  resident around'):
                print(f'  {line.strip()}')
            continue
        rnd, ok, count, s, t, c = (int(v) for v in m.groups())
        right += ok
        total += count
        if first is None:
            first = (s, t, c)
            continue
        shown.append(s)
        text.append(t)
        cpu.append(c)
    if not total:
        print(out.stdout, out.stderr, file=sys.stderr)
        return
    print(f'ratio {ratio}: {right} of {total} characters right ({100.0 * right / total:.1f} %), '
          f'load {os.getloadavg()[0]:.1f}')
    print(f'  first request (engine start): window shown {first[0]} ms, text {first[1]} ms, CPU {first[2]} ms')
    print(f'  later requests: window shown {spread(shown)}, text {spread(text)}, CPU {spread(cpu)}')
    print(f'  resident memory before the first request {resident.get("before")}, '
          f'after the last (the engine kept) {resident.get("after")}, engine released {resident.get("released")}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--ratios', default='1,1.5')
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build), 'bin', 'ocr_measure')
    for ratio in args.ratios.split(','):
        measure(program, ratio, args.rounds)


if __name__ == '__main__':
    main()
