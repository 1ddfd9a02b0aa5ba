#!/usr/bin/env python3
"""Resident memory of the real program over many weather refreshes (更新天气 clicked, each refresh
answered by the fake keyless services). Not a test: prints RSS every --every refreshes, so a leak
shows as a line that keeps rising. Usage (from the build folder):

    measure_weather_memory.py --program bin/QuorvikPcAssist_e2e \\
        --endpoints tests/e2e/endpoints/EndpointsConfig.h --artefacts e2e-artefacts [--refreshes 400]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import Desktop, log, wait_until  # noqa: E402
from scenarios import forecast_address, open_page, show_main_window  # noqa: E402

# The 更新天气 button, relative to the main window.
REFRESH_BUTTON = (831, 161)


def rss_kib(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--endpoints', required=True)
    parser.add_argument('--artefacts', required=True)
    parser.add_argument('--refreshes', type=int, default=400)
    parser.add_argument('--every', type=int, default=50)
    parser.add_argument('--offline', action='store_true', help='every service answers 502')
    args = parser.parse_args()
    with Desktop('weather_memory', args.program, args.endpoints, args.artefacts) as d:
        d.start_app()
        wid = show_main_window(d)
        open_page(d, wid, 'weather')
        address = forecast_address(d)
        check = wait_until(lambda: d.services.asked(address), 15)
        if not check:
            log('no forecast request')
            return 1
        d.services.offline = args.offline
        time.sleep(1.0)
        d.screenshot_window(wid, 'weather-before')
        samples = [(0, rss_kib(d.app.pid))]
        for n in range(1, args.refreshes + 1):
            asked = len(d.services.asked(address))
            # Two points of the button in turn: a pointer already in place makes mousemove --sync wait.
            d.click_in(wid, REFRESH_BUTTON[0] + n % 2, REFRESH_BUTTON[1])
            if not wait_until(lambda: len(d.services.asked(address)) > asked, 10, 0.02):
                log(f'refresh {n} asked nothing')
                d.screenshot_window(wid, 'weather-stuck')
                return 1
            time.sleep(0.15)  # the reply is read and shown
            if n % args.every == 0:
                samples.append((n, rss_kib(d.app.pid)))
                log(f'{n:4d} refreshes: RSS {samples[-1][1] / 1024:.1f} MiB')
        d.screenshot_window(wid, 'weather-after')
        first, last = samples[1][1], samples[-1][1]
        per = (last - first) / max(1, samples[-1][0] - samples[1][0])
        print(f'RSS after {samples[1][0]} refreshes {first / 1024:.1f} MiB, after {samples[-1][0]} '
              f'{last / 1024:.1f} MiB: {per:.2f} KiB a refresh')
        return 0


if __name__ == '__main__':
    sys.exit(main())
