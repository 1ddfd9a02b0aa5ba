#!/usr/bin/env python3
"""The real program in a real headless Wayland session (sway), with the desktop portal.

A private session bus, pipewire, xdg-desktop-portal with the wlroots backend and a fake backend
for what Debian's wlroots portal lacks (consent, global shortcuts), grim to see the screen, wtype
to press keys. Every process runs as an unprivileged user (sway refuses root).

Usage: wayland_e2e.py --program BIN --fake FAKE --bare BARE [--artefacts DIR]
Exit 77 with the reason when a tool is missing.
"""
import argparse
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOOLS = ['sway', 'swaymsg', 'grim', 'wtype', 'Xwayland', 'dbus-daemon', 'dbus-monitor', 'pipewire', 'gdbus',
         'setpriv']
PORTAL = '/usr/libexec/xdg-desktop-portal'
PORTAL_WLR = '/usr/libexec/xdg-desktop-portal-wlr'
VEIL = 1 - 110 / 255  # the overlay darkens the picture by its veil
REFUSED = '无法截取屏幕：桌面拒绝了截图请求'


def skip(reason):
    print('SKIP: ' + reason)
    sys.exit(77)


def fail(message):
    raise AssertionError(message)


def wait_for(what, check, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            fail('timed out waiting for ' + what)
        time.sleep(0.1)


class Session:
    def __init__(self, args):
        self.args = args
        self.procs = []
        self.root = tempfile.mkdtemp(prefix='qpa-wayland-')
        os.chmod(self.root, 0o755)
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam('nobody')
        self.run = self.mkdir('run', 0o700)
        self.home = self.mkdir('home', 0o755)
        self.portals = self.mkdir('portals', 0o755)
        self.shots = self.mkdir('shots', 0o755)
        self.env = {
            'PATH': '/usr/local/bin:/usr/bin:/bin',
            'HOME': self.home,
            'XDG_RUNTIME_DIR': self.run,
            'DBUS_SESSION_BUS_ADDRESS': 'unix:path=' + os.path.join(self.run, 'bus'),
            'XDG_CURRENT_DESKTOP': 'sway',
            'XDG_SESSION_TYPE': 'wayland',
            'LANG': 'C.UTF-8',
            'LC_ALL': 'C.UTF-8',
            'WLR_BACKENDS': 'headless',
            'WLR_RENDERER': 'pixman',
            'WLR_LIBINPUT_NO_DEVICES': '1',
            'XDG_DESKTOP_PORTAL_DIR': self.portals,
        }

    def reachable(self):
        """The programs where the unprivileged user can run them: a build under root's home is
        copied (with the pictures beside the program) into the session's folder."""
        paths = (self.args.program, self.args.fake, self.args.bare)
        if not self.user or all(self.call(['test', '-x', p], check=False).returncode == 0 for p in paths):
            return
        bin = self.mkdir('bin', 0o755)
        for p in paths:
            shutil.copy(p, bin)
        resources = os.path.join(os.path.dirname(self.args.program), 'Resources')
        if os.path.isdir(resources):
            shutil.copytree(resources, os.path.join(bin, 'Resources'))
        self.args.program, self.args.fake, self.args.bare = (os.path.join(bin, os.path.basename(p)) for p in paths)

    def mkdir(self, name, mode):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        os.chmod(path, mode)
        if self.user:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def command(self, argv):
        if self.user:
            return ['setpriv', '--reuid=%d' % self.user.pw_uid, '--regid=%d' % self.user.pw_gid,
                    '--clear-groups', '--'] + argv
        return argv

    def start(self, argv, log, env=None, stdout=None):
        out = stdout or open(os.path.join(self.root, log + '.log'), 'w')
        proc = subprocess.Popen(self.command(argv), env=dict(self.env, **(env or {})), stdout=out,
                                stderr=subprocess.STDOUT if stdout is None else None,
                                cwd=self.home, text=True)
        self.procs.append(proc)
        return proc

    def call(self, argv, env=None, check=True):
        done = subprocess.run(self.command(argv), env=dict(self.env, **(env or {})), capture_output=True,
                              text=True, timeout=30, cwd=self.home)
        if check and done.returncode != 0:
            fail('%s: %s %s' % (' '.join(argv), done.stdout, done.stderr))
        return done

    def bus_names(self):
        done = self.call(['gdbus', 'call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path',
                          '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.ListNames'], check=False)
        return done.stdout

    def wait_name(self, name):
        wait_for(name + ' on the bus', lambda: "'%s'" % name in self.bus_names())

    def up(self):
        self.reachable()
        # No activation: every service of this session is one started here, with its environment.
        busconfig = os.path.join(self.root, 'bus.conf')
        with open(busconfig, 'w') as f:
            f.write('<busconfig><type>session</type><listen>unix:path=%s</listen>'
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n'
                    % os.path.join(self.run, 'bus'))
        bus = self.start(['dbus-daemon', '--config-file=' + busconfig, '--nofork', '--print-address=1'], 'dbus',
                         stdout=subprocess.PIPE)
        if not bus.stdout.readline().strip():
            fail('the session bus did not start')
        config = os.path.join(self.root, 'sway.config')
        with open(config, 'w') as f:
            f.write('output HEADLESS-1 resolution 1280x800 position 0 0 bg #203040 solid_color\n'
                    'xwayland force\n'
                    'bindsym Mod4+Shift+s exec %s --capture\n' % self.args.program)
        self.start(['sway', '-c', config], 'sway')
        wait_for('the Wayland socket', lambda: os.path.exists(os.path.join(self.run, 'wayland-1')))
        self.env['WAYLAND_DISPLAY'] = 'wayland-1'
        self.env['SWAYSOCK'] = wait_for('sway ipc', lambda: next(
            (os.path.join(self.run, n) for n in os.listdir(self.run) if n.startswith('sway-ipc')), None))
        # XWayland's display, as sway hands it to the programs it starts.
        envfile = os.path.join(self.run, 'sway.env')

        def display():
            self.call(['swaymsg', 'exec', 'env > %s' % envfile], check=False)
            time.sleep(0.2)
            try:
                with open(envfile) as f:
                    return next((l.split('=', 1)[1].strip() for l in f if l.startswith('DISPLAY=')), None)
            except OSError:
                return None
        self.env['DISPLAY'] = wait_for('XWayland', display)
        self.start(['pipewire'], 'pipewire')
        # The wlroots backend exits without pipewire, and the portal then drops screenshots for good.
        wait_for('pipewire', lambda: os.path.exists(os.path.join(self.run, 'pipewire-0')))
        shutil.copy('/usr/share/xdg-desktop-portal/portals/wlr.portal', self.portals)
        with open(os.path.join(self.portals, 'quorvikfake.portal'), 'w') as f:
            f.write('[portal]\nDBusName=org.freedesktop.impl.portal.desktop.quorvikfake\n'
                    'Interfaces=org.freedesktop.impl.portal.Access;org.freedesktop.impl.portal.GlobalShortcuts;\n'
                    'UseIn=sway\n')
        self.fake = self.start([self.args.fake], 'fake-portal')
        self.wait_name('org.freedesktop.impl.portal.desktop.quorvikfake')
        self.wlr = self.start([PORTAL_WLR, '-l', 'INFO'], 'portal-wlr')
        self.wait_name('org.freedesktop.impl.portal.desktop.wlr')
        # Which screenshots the portal asked its backend for.
        self.start(['dbus-monitor', '--session',
                    "type='method_call',interface='org.freedesktop.impl.portal.Screenshot'"], 'screenshots')
        self.start([PORTAL, '-v'], 'portal')
        self.wait_name('org.freedesktop.portal.Desktop')

    def down(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    def log(self, name):
        with open(os.path.join(self.root, name + '.log'), errors='replace') as f:
            return f.read()

    # --- what the desktop shows -------------------------------------------------------------
    def windows(self):
        tree = json.loads(self.call(['swaymsg', '-t', 'get_tree', '-r']).stdout)
        found = []

        def walk(node):
            if node.get('pid') and node.get('visible') is not False:
                found.append(node)
            for child in node.get('nodes', []) + node.get('floating_nodes', []):
                walk(child)
        walk(tree)
        return found

    def window(self, name, pid=None):
        return next((w for w in self.windows() if w.get('name') == name and (pid is None or w['pid'] == pid)), None)

    def screen(self, name):
        path = os.path.join(self.shots, name + '.ppm')
        self.call(['grim', '-t', 'ppm', path])
        if self.args.artefacts:
            self.call(['grim', os.path.join(self.shots, name + '.png')])
            shutil.copy(os.path.join(self.shots, name + '.png'), self.args.artefacts)
        return Picture(path)

    def tray_click(self, label):
        """Clicks an entry of the tray icon's menu through com.canonical.dbusmenu."""
        item = next(l[5:] for l in self.log('watcher').splitlines() if l.startswith('item '))
        gdbus = ['gdbus', 'call', '--session', '--dest', item, '--object-path', '/MenuBar', '--method']
        layout = self.call(gdbus + ['com.canonical.dbusmenu.GetLayout', '0', '@i -1', '@as []']).stdout
        entry = re.search(r"\((\d+), \{[^}]*'label': <'%s'>" % label, layout)
        if not entry:
            fail('no %s in the tray menu: %s' % (label, layout))
        self.call(gdbus + ['com.canonical.dbusmenu.Event', entry.group(1), 'clicked', '<@i 0>', '@u 0'])

    def screenshots(self):
        return self.log('screenshots').count('member=Screenshot')

    def press(self, title, pid, key, focus=True):
        """Presses key for the window. With focus, gives it the keyboard first (sway does not
        focus every XWayland window it maps); without, the window must have taken the keyboard."""
        if focus:
            self.call(['swaymsg', '[pid=%d title="%s"] focus' % (pid, title)])
        else:
            wait_for('the keyboard on ' + title, lambda: (self.window(title, pid) or {}).get('focused'), 5)
        # Every wtype is a new virtual keyboard, and XWayland drops the first press of a new one
        # now and then whatever window has the keyboard (xev, an X window of its own focused by
        # sway: 4 of 6 `wtype -k Escape` arrived as a lone KeyRelease); after a pause it does not.
        self.call(['wtype', '-s', '300', '-k', key, '-s', '100'])

    def fake_control(self, method, *args):
        self.call(['gdbus', 'call', '--session', '--dest', 'org.freedesktop.impl.portal.desktop.quorvikfake',
                   '--object-path', '/org/freedesktop/portal/desktop', '--method',
                   'cn.quorvik.FakePortal.' + method] + list(args))


class Picture:
    def __init__(self, path):
        with open(path, 'rb') as f:
            data = f.read()
        parts = data.split(maxsplit=4)
        if parts[0] != b'P6':
            fail('not a PPM picture')
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4] if len(parts[4]) == self.width * self.height * 3 else data[-self.width * self.height * 3:]

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


def centre(window):
    r = window['rect']
    return r['x'] + r['width'] // 2, r['y'] + r['height'] // 2


def check_overlay_shows(before, during, points):
    """The overlay shows the desktop as it was (under its veil), not a black picture."""
    for x, y in points:
        was, now = before.at(x, y), during.at(x, y)
        if max(now) < 16:
            fail('the overlay is black at (%d, %d): %s, the desktop was %s' % (x, y, now, was))
        for a, b in zip(was, now):
            if abs(a * VEIL - b) > 12:
                fail('the overlay at (%d, %d) is %s, the desktop under the veil was %s' % (x, y, now, was))


def run(session, args):
    with open(os.path.join(session.root, 'blue.qss'), 'w') as f:
        f.write('QWidget { background: #3090e0; }')
    # A native Wayland window: an X11 grab under XWayland shows it black.
    session.start([args.bare, '-stylesheet', os.path.join(session.root, 'blue.qss')], 'bare',
                  env={'QT_QPA_PLATFORM': 'wayland'})
    bare = wait_for('the native window', lambda: session.window('qpa-bare-window'))
    if bare.get('shell') != 'xdg_shell':
        fail('the bare window is not native: %s' % bare.get('shell'))

    # --- on XWayland, chosen by the program itself --------------------------------------------
    # As on GNOME, the first capture from the main window asks with the window still up; the
    # picture shown is the one taken after it is hidden.
    program = session.start([args.program], 'program', env={'QT_LOGGING_RULES': 'qt.qpa.tray*=true',
                                                              'XDG_CURRENT_DESKTOP': 'GNOME'})
    main = wait_for('the main window (no tray yet)', lambda: session.window('Quorvik电脑助手', program.pid))
    if main.get('shell') != 'xwayland':
        fail('the program runs on %s, not XWayland' % main.get('shell'))
    print('program on XWayland, main window shown without a tray')

    # The tray: a StatusNotifierWatcher that appears after the program gets its icon.
    watcher = session.start([args.fake, '--watcher'], 'watcher')
    wait_for('the icon registered with a late tray', lambda: 'item ' in session.log('watcher'))
    print('tray icon registered once the watcher appeared')

    # The desktop binds the keys through its GlobalShortcuts portal, the stored ones preferred.
    wait_for('the shortcuts bound', lambda: 'bind ' in session.log('fake-portal'))
    bound = next(l for l in session.log('fake-portal').splitlines() if l.startswith('bind '))
    if bound != 'bind show-hide=F4 capture=':
        fail('bound as ' + bound)
    session.fake_control('Trigger', 'show-hide')
    wait_for('the main window hidden by the desktop key', lambda: not session.window('Quorvik电脑助手', program.pid))
    session.fake_control('Trigger', 'show-hide')
    wait_for('the main window shown by the desktop key', lambda: session.window('Quorvik电脑助手', program.pid))
    session.fake_control('Trigger', 'capture')
    wait_for('the overlay opened by the desktop key', lambda: session.window('screen_capture_widget', program.pid), 30)
    # The first capture, from the visible main window: once with it up, once without.
    wait_for('the screenshots seen on the bus', lambda: session.screenshots() >= 2)
    if session.screenshots() != 2:
        fail('the first capture did not ask with the window up: %d screenshots' % session.screenshots())
    session.press('screen_capture_widget', program.pid, 'Escape', focus=False)
    wait_for('the overlay closed', lambda: not session.window('screen_capture_widget', program.pid))
    wait_for('the main window back', lambda: session.window('Quorvik电脑助手', program.pid))
    print('desktop keys (GlobalShortcuts): ' + bound + '; show/hide and capture triggered')

    # From the tray menu, clicked through its D-Bus menu as the panel does: the overlay holds the
    # desktop, a native Wayland window included, under its veil.
    before = session.screen('wayland-desktop')
    x, y = centre(bare)
    points = [(bare['rect']['x'] + 20, bare['rect']['y'] + 20), (x, y)]
    points = [p for p in points if not any(
        w['pid'] == program.pid and w['rect']['x'] <= p[0] < w['rect']['x'] + w['rect']['width']
        and w['rect']['y'] <= p[1] < w['rect']['y'] + w['rect']['height'] for w in session.windows())]
    if not points:
        points = [(bare['rect']['x'] + 5, bare['rect']['y'] + 5)]
    main = session.window('Quorvik电脑助手', program.pid)
    inside_main = (main['rect']['x'] + 10, main['rect']['y'] + main['rect']['height'] - 10)
    session.tray_click('屏幕截图')
    wait_for('the capture overlay', lambda: session.window('screen_capture_widget', program.pid), 30)
    time.sleep(0.5)  # grim reads what sway composed; the overlay's first frame must be in
    during = session.screen('wayland-overlay')
    check_overlay_shows(before, during, points)
    # The main window the capture started from is not in the picture: the bare window is.
    blue = before.at(*points[0])
    shown = during.at(*inside_main)
    if any(abs(a * VEIL - b) > 12 for a, b in zip(blue, shown)):
        fail('the main window is in the picture at %s: %s' % (inside_main, shown))
    wait_for('the screenshot seen on the bus', lambda: session.screenshots() >= 3)
    if session.screenshots() != 3:
        fail('a later capture asked twice: %d screenshots' % session.screenshots())
    # The desktop's file (the wlroots backend's fixed one) is gone once read.
    if os.path.exists('/tmp/out.png'):
        fail('the picture file of the desktop was left behind')
    print('capture from the tray menu through the portal: the overlay shows the desktop')
    session.press('screen_capture_widget', program.pid, 'Escape', focus=False)
    wait_for('the overlay closed', lambda: not session.window('screen_capture_widget', program.pid))

    # A desktop key binding running `QuorvikPcAssist --capture` (sway bindsym, wtype), pressed while
    # a native Wayland window has the keyboard: the overlay must take it, or no key leaves it.
    session.call(['swaymsg', '[title="qpa-bare-window"] focus'])
    wait_for('the keyboard on the native window', lambda: (session.window('qpa-bare-window') or {}).get('focused'), 5)
    session.call(['wtype', '-M', 'logo', '-M', 'shift', 's', '-m', 'shift', '-m', 'logo'])
    overlay = wait_for('the capture overlay (key binding)', lambda: session.window('screen_capture_widget', program.pid), 30)
    # A window the compositor manages (an override-redirect one would not be in its tree at all).
    if overlay.get('shell') != 'xwayland':
        fail('the overlay is not a managed XWayland window: %s' % overlay.get('shell'))
    print('capture from a sway key binding running QuorvikPcAssist --capture')
    session.press('screen_capture_widget', program.pid, 'Escape', focus=False)
    wait_for('the overlay closed', lambda: not session.window('screen_capture_widget', program.pid))

    # A second start from outside the desktop (a terminal, a script), the native window holding the
    # keyboard and the main window hidden: the overlay takes the keyboard as from the menu and keys.
    if session.window('Quorvik电脑助手', program.pid):
        session.press('Quorvik电脑助手', program.pid, 'Escape')
        wait_for('the main window hidden', lambda: not session.window('Quorvik电脑助手', program.pid))
    session.call(['swaymsg', '[title="qpa-bare-window"] focus'])
    wait_for('the keyboard on the native window', lambda: (session.window('qpa-bare-window') or {}).get('focused'), 5)
    session.call([args.program, '--capture'])
    wait_for('the capture overlay (second start)', lambda: session.window('screen_capture_widget', program.pid), 30)
    session.press('screen_capture_widget', program.pid, 'Escape', focus=False)
    wait_for('the overlay closed (second start)', lambda: not session.window('screen_capture_widget', program.pid))
    print('capture from a second start: the overlay took the keyboard, Escape closed it')

    # The desktop gives no picture (its screenshot backend is gone): said in words, no black overlay.
    session.wlr.terminate()
    session.wlr.wait(10)
    session.call([args.program, '--capture'])
    box = wait_for('the refusal message', lambda: session.window('系统消息', program.pid), 30)
    if session.window('screen_capture_widget', program.pid):
        fail('an overlay opened although the desktop refused')
    session.screen('wayland-refused')
    session.press('系统消息', program.pid, 'Return')
    wait_for('the message closed', lambda: not session.window('系统消息', program.pid))
    print('refusal told in a message box: ' + box['name'])

    program.terminate()
    program.wait(10)
    watcher.terminate()

    # --- on the native Wayland plugin, when the user asks for it ------------------------------
    session.wlr = session.start([PORTAL_WLR, '-l', 'INFO'], 'portal-wlr-again')
    session.wait_name('org.freedesktop.impl.portal.desktop.wlr')
    native = session.start([args.program, '--show'], 'program-native', env={'QT_QPA_PLATFORM': 'wayland'})
    main = wait_for('the main window (native)', lambda: session.window('Quorvik电脑助手', native.pid))
    if main.get('shell') != 'xdg_shell':
        fail('QT_QPA_PLATFORM=wayland was not kept: %s' % main.get('shell'))
    session.call([args.program, '--capture'], env={'QT_QPA_PLATFORM': 'wayland'})
    wait_for('the capture overlay (native)', lambda: session.window('screen_capture_widget', native.pid), 30)
    print('native plugin: starts and captures through the portal')
    # Desktops ask the user about each new shortcut: a later start binds nothing the desktop holds.
    wait_for('the held shortcuts listed', lambda: 'list 2' in session.log('fake-portal'))
    if session.log('fake-portal').count('bind ') != 1:
        fail('a later start bound the shortcuts again: ' + session.log('fake-portal'))
    native.terminate()
    native.wait(10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--fake', required=True)
    parser.add_argument('--bare', required=True)
    parser.add_argument('--artefacts')
    args = parser.parse_args()
    missing = [t for t in TOOLS if not shutil.which(t)] + [p for p in (PORTAL, PORTAL_WLR) if not os.path.exists(p)]
    if missing:
        skip('missing ' + ', '.join(missing))
    if os.geteuid() == 0:
        try:
            pwd.getpwnam('nobody')
        except KeyError:
            skip('no unprivileged user to run sway as')
    if args.artefacts:
        os.makedirs(args.artefacts, exist_ok=True)
    session = Session(args)
    try:
        session.up()
        run(session, args)
    except AssertionError as error:
        print('FAIL: %s' % error)
        for name in ('program', 'portal', 'portal-wlr', 'fake-portal'):
            try:
                print('--- %s log ---\n%s' % (name, session.log(name)[-3000:]))
            except OSError:
                pass
        if os.environ.get('QPA_KEEP_SESSION'):
            time.sleep(float(os.environ['QPA_KEEP_SESSION']))
        return 1
    finally:
        session.down()
        if not os.environ.get('QPA_KEEP_SESSION'):
            shutil.rmtree(session.root, ignore_errors=True)
    print('PASS')
    return 0


if __name__ == '__main__':
    signal.signal(signal.SIGTERM, lambda *a: sys.exit(1))
    sys.exit(main())
