#!/usr/bin/env python3
"""Measures the program side by side with a bare Qt Widgets program on the same private desktop and
runs the benchmark programs; writes a Markdown report. Not a test: the figures depend on the machine.

Start-ups are interleaved (bare, program, bare, program, ...) so that drift in the machine's load
hits both alike; medians with min and max are reported. Per start: the first window (spawn until a
window of the process is viewable), the start-up CPU (user + system time from spawn until it stops
growing for 150 ms, read from /proc every 5 ms), the resident memory 3 s after the first window,
and for the program its start-up trace (QPA_STARTUP_TRACE) and the first showing of its main
window, which is built on demand. Usage:

    measure_performance.py --build BUILD_DIR [--out docs/performance.md] [--idle 60] [--runs 7]
"""

import argparse
import datetime
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import FLOAT_TITLE, Desktop, log, wait_until  # noqa: E402

CLK_TCK = os.sysconf('SC_CLK_TCK')
SAMPLE_S = 0.005
QUIET_S = 0.150
RSS_AFTER_S = 3.0
BARE_TITLE = 'qpa-bare-window'


def cpu_seconds(pid):
    with open(f'/proc/{pid}/stat') as f:
        fields = f.read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime + stime


def memory_kib(pid):
    values = {}
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith(('VmRSS:', 'RssAnon:', 'RssFile:')):
                values[line.split(':')[0]] = int(line.split()[1])
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for line in f:
                if line.startswith('Pss:'):
                    values['Pss'] = int(line.split()[1])
    except OSError:
        pass
    return values


def shared_objects(pid):
    libs = set()
    with open(f'/proc/{pid}/maps') as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 6 and '.so' in os.path.basename(parts[-1]):
                libs.add(parts[-1])
    return len(libs)


def read_trace(path):
    """(ms, milestone, cpu ms) of a QPA_STARTUP_TRACE log."""
    out = []
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                m = re.match(r'qpa-startup: ([\d.]+) ms (.+) \(cpu ([-\d.]+) ms\)$', line.strip())
                if m:
                    out.append((float(m.group(1)), m.group(2), float(m.group(3))))
    except OSError:
        pass
    return out


def milestone(trace, name, cpu=False):
    return next((c if cpu else ms for ms, m, c in trace if m == name), None)


class Run:
    """One start of a program, measured from its spawn."""

    def __init__(self, desk, argv, title, waiter, trace_path=None):
        env = {k: v for k, v in desk.env.items() if k != 'QPA_STARTUP_TRACE'}
        self._stderr = None
        if trace_path:
            env['QPA_STARTUP_TRACE'] = '1'
            self._stderr = open(trace_path, 'wb')
        # The window watcher is connected and ready before the spawn, so that it costs nothing then.
        watcher = subprocess.Popen([waiter, title, '30000'], env=desk.env, stdout=subprocess.PIPE, text=True)
        watcher.stdout.readline()
        self.spawned = time.monotonic()
        self.proc = subprocess.Popen(argv, env=env, cwd=os.path.dirname(argv[0]), stdout=subprocess.DEVNULL,
                                     stderr=self._stderr or subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        pid = self.proc.pid
        shown_at = None
        last_cpu, last_change = 0.0, self.spawned
        while True:
            now = time.monotonic()
            try:
                cpu = cpu_seconds(pid)
            except OSError:
                raise RuntimeError(f'{argv[0]} ended at start')
            if cpu != last_cpu:
                last_cpu, last_change = cpu, now
            if shown_at is None and watcher.poll() is not None:
                line = watcher.stdout.read().strip()
                if watcher.returncode != 0 or not line:
                    self.proc.kill()
                    raise RuntimeError(f'{argv[0]} showed no window "{title}"')
                shown_at = float(line)
            if shown_at is not None and now - last_change >= QUIET_S:
                break
            if now - self.spawned > 30:
                self.proc.kill()
                raise RuntimeError(f'{argv[0]} did not settle within 30 s')
            time.sleep(SAMPLE_S)
        self.first_window_ms = (shown_at - self.spawned) * 1000
        self.startup_cpu_ms = last_cpu * 1000
        time.sleep(max(0.0, shown_at + RSS_AFTER_S - time.monotonic()))
        self.mem = memory_kib(pid)
        self.libs = shared_objects(pid)

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        if self._stderr:
            self._stderr.close()


# Qt programs that rest in the tray as this one does, measured beside it when installed.
TRAY_PEERS = (('flameshot', ['flameshot']), ('CopyQ', ['copyq']))


def peer_rss(desk, argv):
    """A tray peer's resident memory (KiB) 3 s after its tray icon can be up (it shows no window)."""
    proc = subprocess.Popen(argv, env=desk.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL)
    time.sleep(0.2 + RSS_AFTER_S)
    try:
        return memory_kib(proc.pid).get('VmRSS')
    except OSError:
        return None
    finally:
        proc.kill()
        proc.wait()


def show_main_window(desk, program, trace_path):
    """Asks the running program for its main window, as a later start does; returns the trace."""
    subprocess.run([program], env=desk.env, cwd=os.path.dirname(program), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=20)
    if not wait_until(lambda: milestone(read_trace(trace_path), 'main window painted'), 10, 0.05):
        raise RuntimeError('the main window was not painted after a later start asked for it')
    return read_trace(trace_path)


def loader_cycles(desk, argv):
    """The dynamic loader's own count of its start-up work (LD_DEBUG=statistics), in cycles."""
    env = dict(desk.env, LD_DEBUG='statistics')
    with tempfile.TemporaryFile() as err:
        p = subprocess.Popen(argv, env=env, cwd=os.path.dirname(argv[0]), stdout=subprocess.DEVNULL,
                             stderr=err, stdin=subprocess.DEVNULL)
        pattern = re.compile(rb'total startup time in dynamic loader:\s*([\d,]+)')
        found = None

        def look():
            err.seek(0)
            return pattern.search(err.read())
        found = wait_until(look, 10, 0.05)
        p.kill()
        p.wait()
    return int(found.group(1).replace(b',', b'')) if found else None


def cpu_mhz():
    try:
        with open('/proc/cpuinfo') as f:
            for line in f:
                if line.startswith('cpu MHz'):
                    return float(line.split(':', 1)[1])
    except (OSError, ValueError):
        pass
    return None


def idle_cpu(desk, argv, title, waiter, idle):
    run = Run(desk, argv, title, waiter)
    time.sleep(2)  # replies and first paints settle
    cpu0, t0 = cpu_seconds(run.proc.pid), time.monotonic()
    time.sleep(idle)
    cpu1, t1 = cpu_seconds(run.proc.pid), time.monotonic()
    run.stop()
    return cpu1 - cpu0, t1 - t0


def run_benchmarks(bindir):
    results = []
    for name in ('bench_lunar', 'bench_calendar', 'bench_json'):
        exe = os.path.join(bindir, name)
        if not os.access(exe, os.X_OK):
            continue
        log('running', name)
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        out = subprocess.run([exe, '--benchmark_format=json', '--benchmark_min_time=0.2'], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=600)
        try:
            data = json.loads(out.stdout)
        except json.JSONDecodeError:
            continue
        for b in data.get('benchmarks', []):
            if b.get('run_type', 'iteration') != 'iteration':
                continue
            label = f" ({b['label']})" if b.get('label') else ''
            results.append((name, b['name'] + label, b['real_time'], b['cpu_time'], b['time_unit'],
                            b.get('items_per_second')))
    return results


def fmt_time(value, unit):
    ns = value * {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[unit]
    if ns < 1e3:
        return f'{ns:.0f} ns'
    if ns < 1e6:
        return f'{ns / 1e3:.1f} µs'
    return f'{ns / 1e6:.2f} ms'


def cpu_model():
    try:
        with open('/proc/cpuinfo') as f:
            for line in f:
                if line.startswith('model name'):
                    return line.split(':', 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or '?'


def spread(values, fmt):
    return f'{fmt(statistics.median(values))} ({fmt(min(values))}–{fmt(max(values))})'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', required=True)
    parser.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', '..', 'docs',
                                                      'performance.md'))
    parser.add_argument('--idle', type=float, default=60)
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--no-benchmarks', action='store_true')
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    bindir = os.path.join(args.build, 'bin')
    program = os.path.join(bindir, 'QuorvikPcAssist')
    bare = os.path.join(bindir, 'e2e_bare_window')
    waiter = os.path.join(bindir, 'e2e_wait_window')
    endpoints = os.path.join(args.build, 'src', 'core', 'EndpointsConfig.h')
    load_before = os.getloadavg()
    bare_runs, prog_runs, traces = [], [], []
    peers = [(name, argv) for name, argv in TRAY_PEERS if shutil.which(argv[0])]
    peer_runs = {name: [] for name, _ in peers}
    with Desktop('performance', program, endpoints, os.path.join(args.build, 'e2e-artefacts')) as desk:
        # A login session keeps its runtime folder in memory (/run/user/UID); on a disk the
        # single-instance lock file's fdatasync alone can cost tens of milliseconds under load.
        if os.path.isdir('/dev/shm'):
            desk.env['XDG_RUNTIME_DIR'] = tempfile.mkdtemp(prefix='qpa-perf-run-', dir='/dev/shm')
        trace_path = os.path.join(desk.artefacts, 'startup-trace.log')
        # One unmeasured start of each fills the page cache and writes the first-run files.
        for argv, title in (([bare], BARE_TITLE), ([program], FLOAT_TITLE)):
            run = Run(desk, argv, title, waiter)
            time.sleep(1)
            run.stop()
        for i in range(args.runs):
            log(f'round {i + 1} of {args.runs}')
            run = Run(desk, [bare], BARE_TITLE, waiter)
            run.stop()
            bare_runs.append(run)
            time.sleep(0.5)
            run = Run(desk, [program], FLOAT_TITLE, waiter, trace_path)
            traces.append(show_main_window(desk, program, trace_path))
            run.stop()
            prog_runs.append(run)
            time.sleep(0.5)
            for name, argv in peers:
                value = peer_rss(desk, argv)
                if value:
                    peer_runs[name].append(value)
                time.sleep(0.5)
        loader = {'bare': loader_cycles(desk, [bare]), 'program': loader_cycles(desk, [program])}
        log('idle CPU')
        bare_idle = idle_cpu(desk, [bare], BARE_TITLE, waiter, args.idle)
        prog_idle = idle_cpu(desk, [program], FLOAT_TITLE, waiter, args.idle)
        if desk.env['XDG_RUNTIME_DIR'].startswith('/dev/shm/'):
            shutil.rmtree(desk.env['XDG_RUNTIME_DIR'], ignore_errors=True)
    load_after = os.getloadavg()
    benches = [] if args.no_benchmarks else run_benchmarks(bindir)

    def med(runs, key):
        return statistics.median(key(r) for r in runs)

    def ratio(a, b):
        return f'{a / b:.2f}×' if b else '–'

    ms = lambda v: f'{v:.0f} ms'  # noqa: E731
    mib = lambda v: f'{v / 1024:.1f} MiB'  # noqa: E731
    first_b = [r.first_window_ms for r in bare_runs]
    first_p = [r.first_window_ms for r in prog_runs]
    cpu_b = [r.startup_cpu_ms for r in bare_runs]
    cpu_p = [r.startup_cpu_ms for r in prog_runs]
    rss_b = [r.mem['VmRSS'] for r in bare_runs]
    rss_p = [r.mem['VmRSS'] for r in prog_runs]
    built = [milestone(t, 'main window painted') - milestone(t, 'main window requested') for t in traces]
    built_cpu = [milestone(t, 'main window painted', True) - milestone(t, 'main window requested', True)
                 for t in traces]
    rows = [
        (f'First window, median (min–max) of {args.runs}', spread(first_b, ms), spread(first_p, ms),
         ratio(statistics.median(first_p), statistics.median(first_b)), 'within 1.2×'),
        ('Start-up CPU (user + system until it stops growing for 150 ms)', spread(cpu_b, ms),
         spread(cpu_p, ms), '', 'at most 50 ms'),
        ('Resident memory (RSS) 3 s after the first window', spread(rss_b, mib), spread(rss_p, mib),
         ratio(statistics.median(rss_p), statistics.median(rss_b)), 'within 1.2×'),
        ('  of it private (RssAnon), median', mib(med(bare_runs, lambda r: r.mem.get('RssAnon', 0))),
         mib(med(prog_runs, lambda r: r.mem.get('RssAnon', 0))), '', ''),
        ('Proportional set size (PSS), median', mib(med(bare_runs, lambda r: r.mem.get('Pss', 0))),
         mib(med(prog_runs, lambda r: r.mem.get('Pss', 0))), '', ''),
        ('Shared libraries mapped (incl. plug-ins)', str(bare_runs[0].libs), str(prog_runs[0].libs), '', ''),
        (f'CPU time in {prog_idle[1]:.0f} idle seconds',
         f'{bare_idle[0] * 1000:.0f} ms ({100 * bare_idle[0] / bare_idle[1]:.3f} %)',
         f'{prog_idle[0] * 1000:.0f} ms ({100 * prog_idle[0] / prog_idle[1]:.3f} %)', '', 'under 0.1 %'),
        ('Main window built on demand and painted, first showing', '–', spread(built, ms), '',
         'well under 100 ms'),
        ('  of it CPU time of the program', '–', spread(built_cpu, ms), '', ''),
    ]
    if all(loader.values()):
        mhz = cpu_mhz()
        extra = [f"{(loader[k] / (mhz * 1e3)):.1f} ms" if mhz else '' for k in ('bare', 'program')]
        rows.append(('Dynamic loader (LD_DEBUG=statistics)', f"{loader['bare'] / 1e6:.1f} M cycles {extra[0]}",
                     f"{loader['program'] / 1e6:.1f} M cycles {extra[1]}", '', ''))

    median_run = sorted(range(len(traces)), key=lambda i: prog_runs[i].first_window_ms)[len(traces) // 2]
    goals = [
        ('start-up CPU', statistics.median(cpu_p) <= 50, f'{statistics.median(cpu_p):.0f} ms against at most 50 ms'),
        ('first window', statistics.median(first_p) <= 1.2 * statistics.median(first_b),
         f'{statistics.median(first_p) / statistics.median(first_b):.2f}× the bare program against within 1.2×'),
        ('resident memory', statistics.median(rss_p) <= 1.2 * statistics.median(rss_b),
         f'{statistics.median(rss_p) / statistics.median(rss_b):.2f}× against within 1.2×'),
    ]
    lines = [
        '# Performance figures',
        '',
        f'Measured {datetime.date.today().isoformat()} by `tests/e2e/measure_performance.py --build <build folder>` '
        f'on {os.cpu_count()} cores ({cpu_model()}), {platform.system()} {platform.release()}, '
        'under Xvfb with openbox and tint2 (the end-to-end desktop), with the fake remote services of '
        'the end-to-end tests answering at once, and the runtime folder (XDG_RUNTIME_DIR, where the '
        'single-instance lock lives) in memory as a login session has it. The build was RelWithDebInfo. '
        'These are figures to '
        'compare, not tests: CI does not fail on them. The machine was shared with other builds '
        f'(load average {load_before[0]:.1f} before, {load_after[0]:.1f} after), so single starts vary; '
        'the starts were interleaved (bare, program, bare, program, …) so that the load hit both alike, '
        'and the table gives medians with the lowest and highest value.',
        '',
        'The baseline is `e2e_bare_window`, a Qt Widgets program that shows one 900 × 600 window. '
        '"First window" is the time from spawn until a window of the process is viewable (the floating '
        'window for the program; the main window stays hidden and unbuilt), watched by `e2e_wait_window`, '
        'which walks the window tree every millisecond. "Start-up CPU" is the process\'s user + system '
        'time from spawn until it has not grown for 150 ms, read from `/proc` every 5 ms (in clock '
        'ticks of 10 ms). Memory is read 3 s after the first window, when the start-up requests '
        '(version, website list, holidays, "login") have been answered. Idle CPU is the user + system '
        'time over the idle period, with the floating window and tray icon shown and the once-a-second '
        'schedule check running. The on-demand figure is the program\'s own trace from "main window '
        'requested" (a later start asks the running one for its window) to "main window painted" '
        '(the first frame handed to the window system).',
        '',
        '| Figure | Bare Qt program | QuorvikPcAssist | Ratio | Goal |',
        '|---|---|---|---|---|',
    ]
    lines += [f'| {a} | {b} | {c} | {d} | {e} |' for a, b, c, d, e in rows]
    if any(peer_runs.values()):
        lines += ['', 'Qt programs that rest in the tray too, started in the same rounds (each shows its tray '
                  'icon and no window; its memory read 3 s after the start):', '',
                  '| Program | Resident memory (RSS), median (min–max) | Ratio to the bare program |', '|---|---|---|',
                  f'| QuorvikPcAssist | {spread(rss_p, mib)} | {ratio(statistics.median(rss_p), statistics.median(rss_b))} |']
        for name, values in peer_runs.items():
            if values:
                share = ratio(statistics.median(values), statistics.median(rss_b))
                lines.append(f'| {name} | {spread(values, mib)} | {share} |')
    lines += ['', 'Against the goals: ' + '; '.join(
        f"{name} {text} ({'met' if ok else 'missed'})" for name, ok, text in goals) + '.']
    lines += ['', '## Where the time goes', '',
              'Before `main` the dynamic loader maps and relocates the shared libraries; by its own count '
              '(`LD_DEBUG=statistics`, in the table) that is about a millisecond more for the program than '
              'for the bare one, not the gap. The gap is the program\'s own start-up work, which the '
              'start-up trace shows: `QPA_STARTUP_TRACE=1` prints each milestone in milliseconds since the '
              'process started, with the CPU time used so far beside it. Before the first window only the '
              'settings, the floating window (the first window) and the hot key are made; the tray icon, the '
              'start-up requests, the schedules and Qt\'s translation follow at the first event-loop turn. '
              'The application\'s style sheet is set when the first widget that needs it is polished (the '
              'main window\'s first showing, a menu, a dialog). '
              'The main window\'s widgets are built when it is first shown, each page on its first visit, '
              'and background pictures are decoded when first shown. The trace of the median start of this '
              'run (the main window asked for by a later start):', '', '```']
    lines += [f'{ms_:8.1f} ms  (CPU {cpu:6.1f} ms)  {name}' for ms_, name, cpu in traces[median_run]]
    lines += ['```', '', 'Single values, in order of the runs: first window (ms) bare ' +
              ', '.join(f'{v:.0f}' for v in first_b) + '; program ' + ', '.join(f'{v:.0f}' for v in first_p) +
              '. Start-up CPU (ms) bare ' + ', '.join(f'{v:.0f}' for v in cpu_b) + '; program ' +
              ', '.join(f'{v:.0f}' for v in cpu_p) + '. Main window on demand (ms) ' +
              ', '.join(f'{v:.0f}' for v in built) + '.', '']
    if benches:
        lines += ['## Benchmarks', '',
                  'Google Benchmark programs of the build (`bin/bench_*`), run with '
                  '`--benchmark_min_time=0.2`.', '',
                  '| Program | Benchmark | Time | CPU | Throughput |', '|---|---|---|---|---|']
        for exe, name, real, cpu, unit, ips in benches:
            through = f'{ips / 1e6:.2f} M items/s' if ips and ips >= 1e6 else (f'{ips:,.0f} items/s' if ips else '')
            lines.append(f'| {exe} | `{name}` | {fmt_time(real, unit)} | {fmt_time(cpu, unit)} | {through} |')
        lines.append('')
    out = os.path.abspath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))
    print('\n'.join(lines))
    log('wrote', out)


if __name__ == '__main__':
    main()
