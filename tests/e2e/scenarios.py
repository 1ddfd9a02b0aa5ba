#!/usr/bin/env python3
"""The end-to-end scenarios; each is one CTest test (tests/e2e/CMakeLists.txt)."""

import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import (FLOAT_TITLE, MAIN_TITLE, Failure, check, element_text, log, main,  # noqa: E402
                 parse_xml, wait_until)


def first_start(d):
    check(not os.path.exists(d.data_dir), 'the data directory exists before the first start')
    d.start_app()
    d.services.wait_report('login')
    doc = parse_xml(d.data_file('settings.dat'))
    check(doc.documentElement.tagName == 'torvel_settings', 'settings.dat has another root')
    values = {n: element_text(doc, n) for n in ('first_run', 'onlyHideWhenClose', 'showHideHotKey',
                                                   'showFloatingWindow')}
    check(values == {'first_run': '0', 'onlyHideWhenClose': '1', 'showHideHotKey': '16777267',
                     'showFloatingWindow': '1'}, f'first-run settings are {values}')
    check(not d.is_visible(MAIN_TITLE), 'the main window is visible after start')
    check(wait_until(lambda: tray_icon(d), 5), 'no tray icon in the tray host')
    wid = d.wait_window(FLOAT_TITLE)
    x, y, w, h = d.geometry(wid)
    check(abs(x - (d.size[0] - 150)) <= 2 and abs(y - d.size[1] // 2) <= 2,
          f'the floating window is at {x},{y}, not near the right edge half-way down')
    check(wait_until(lambda: d.services.asked('newrelease.html'), 5), 'no version check at start')
    check(wait_until(lambda: d.services.asked('websites.xml'), 5), 'the remote website list was not asked for')
    time.sleep(1.0)  # the first-run balloon
    d.screenshot('first-start')
    # A second start ends at once with 0 and leaves no trace.
    started = time.monotonic()
    rc = d.run_second_instance()
    took = time.monotonic() - started
    check(rc == 0, f'the second start returned {rc}')
    check(took < 3, f'the second start took {took:.1f} s')
    time.sleep(0.5)
    check(d.services.count('login') == 1, 'the second start reported "login" again')
    check(d.app.poll() is None, 'the first instance died')
    log(f'second instance ended with 0 after {took * 1000:.0f} ms')


# Page buttons: x of each button's centre and y of the row, relative to the main window.
PAGE_BUTTONS = {'wb': 89, 'program': 269, 'calendar': 449, 'weather': 629, 'promotion': 809}
PAGE_ROW_Y = 105


def tray_icon(d):
    """The program's icon docked in the tray host: its small window at the bottom of the screen."""
    out = d.xdotool('search', '--onlyvisible', '--class', 'QuorvikPcAssist')
    for wid in map(int, out.split()):
        x, y, w, h = d.geometry(wid)
        if w <= 48 and h <= 48 and y > d.size[1] - 60:
            return wid
    return None


def show_main_window(d):
    """A single click on the tray icon shows the hidden main window."""
    started = time.monotonic()
    icon = wait_until(lambda: tray_icon(d), 10)
    check(icon, 'no tray icon in the tray host')
    d.click_in(icon, 12, 12)
    wid = d.wait_window(MAIN_TITLE, 10)
    log(f'main window shown {time.monotonic() - started:.1f} s after looking for the tray icon')
    check(wid, 'a click on the tray icon did not show the main window')
    time.sleep(0.5)
    return wid


def open_page(d, wid, action):
    before = d.services.count(action)
    d.click_in(wid, PAGE_BUTTONS[action], PAGE_ROW_Y)
    d.services.wait_report(action, times=before + 1)


def pages(d):
    d.start_app()
    check(wait_until(lambda: d.services.asked('websites.xml'), 10), 'websites.xml was not asked for')
    # Only the first screen is made at start; the window waits for its first showing.
    check(wait_until(lambda: 'event loop entered' in d.trace(), 5), f'no start-up trace: {d.trace()}')
    started = d.trace()
    for milestone in ('settings read', 'tray shown', 'floating window shown'):
        check(milestone in started, f'"{milestone}" is missing from the start-up trace {started}')
    check('main window built' not in started, f'the main window was built at start: {started}')
    wid = show_main_window(d)
    built = [m for m in d.trace() if m.endswith(' built')]
    check(built == ['main window built', 'website page built'], f'built at the first showing: {built}')
    x, y, w, h = d.geometry(wid)
    check((w, h) == (900, 600), f'the main window is {w}x{h}')
    time.sleep(0.5)
    d.screenshot_window(wid, 'page-website')
    d.screenshot('desktop-main-window')
    # The first remote website is on screen: its menu copies its address.
    menu = right_click_menu(d, wid, 126, 189)
    d.click_in(menu, 40, 14 + 26 * 3)  # 复制链接地址
    copied = wait_until(lambda: d.clipboard() == 'http://www.news.example.cn/', 5)
    check(copied, f'the first remote website is not where expected (clipboard: {d.clipboard()!r})')
    open_page(d, wid, 'wb')
    open_page(d, wid, 'program')
    time.sleep(0.5)
    d.screenshot_window(wid, 'page-program')
    open_page(d, wid, 'calendar')
    time.sleep(0.5)
    d.screenshot_window(wid, 'page-calendar')
    open_page(d, wid, 'weather')
    check('weather page built' in d.trace(), 'the weather page was not built on its visit')
    # A build without a weather id and key uses the keyless services.
    check(wait_until(lambda: d.services.asked(forecast_address(d)), 15),
          f'no keyless forecast request; asked: {d.services.requests}')
    check(not d.services.weather_ok, 'the signed weather service was asked without an id and key')
    check(wait_until(lambda: os.path.exists(d.data_file('weather.dat')), 5), 'the weather was not saved')
    time.sleep(1.0)
    d.screenshot_window(wid, 'page-weather')
    open_page(d, wid, 'promotion')
    check(wait_until(lambda: len(d.services.asked('/promo/')) >= 4, 10),
          f'the recommendation pictures were not all fetched: {d.services.asked("/promo/")}')
    time.sleep(1.0)
    d.screenshot_window(wid, 'page-promotion')
    # A second visit fetches nothing again.
    open_page(d, wid, 'weather')
    open_page(d, wid, 'promotion')
    time.sleep(1.0)
    check(len(d.services.asked(d.services.ipapi.netloc)) == 1, 'the weather was fetched again on the second visit')
    check(len(d.services.asked('promotions.xml')) == 1, 'the recommendations were fetched again')
    # The web search opens the search engine with the words UTF-8 percent-encoded.
    d.click_in(wid, 632, 19)
    d.paste_text('天气 预报')
    d.click_in(wid, 730, 19)
    d.services.wait_report('search')
    wanted = d.endpoints['QPA_SEARCH_ENGINE_URL'] + 's?wd=%E5%A4%A9%E6%B0%94%20%E9%A2%84%E6%8A%A5'
    check(wait_until(lambda: wanted in d.opened(), 5), f'the search opened {d.opened()!r}, not {wanted}')
    counts = {a: d.services.count(a) for a in PAGE_BUTTONS}
    check(counts == {'wb': 1, 'program': 1, 'calendar': 1, 'weather': 2, 'promotion': 2},
          f'page reports: {counts}')
    # Dragged by its title strip, hidden and shown again, the window comes back where it was left.
    x0, y0, _, _ = d.geometry(wid)
    d.xdotool('mousemove', '--sync', x0 + 200, y0 + 30)
    d.xdotool('mousedown', 1)
    for step in range(1, 11):
        d.xdotool('mousemove', x0 + 200 - 12 * step, y0 + 30 + 6 * step)
        time.sleep(0.03)
    d.xdotool('mouseup', 1)
    moved = (x0 - 120, y0 + 60)
    check(wait_until(lambda: d.geometry(wid)[:2] == moved, 5),
          f'the title strip drag left the window at {d.geometry(wid)[:2]}, not {moved}')
    icon = tray_icon(d)
    d.click_in(icon, 12, 12)
    check(wait_until(lambda: not d.is_visible(MAIN_TITLE), 5), 'a tray click did not hide the window')
    d.click_in(icon, 12, 12)
    wid = d.wait_window(MAIN_TITLE, 10)
    check(wid, 'a second tray click did not show the window again')
    check(wait_until(lambda: d.geometry(wid)[:2] == moved, 5),
          f'the window came back at {d.geometry(wid)[:2]}, not where it was left ({moved})')
    check(d.app.poll() is None, 'the program died')


def forecast_address(d):
    return d.services.forecast.netloc + d.services.forecast.path + '?'


# Entries of the tray menu (and the floating window's menu), separators left out.
TRAY_MENU = ['打开网址导航', '打开常用软件', '打开日程日历', '打开天气预报', '打开好软推荐', 'floating',
             '屏幕截图', '设置', '备份数据…', '恢复数据…', '关于', '检查更新', '退出']


def app_windows(d):
    return set(map(int, d.xdotool('search', '--onlyvisible', '--class', 'QuorvikPcAssist').split()))


def right_click_menu(d, wid, x, y):
    """Right-clicks a point of a window and waits for the new pop-up menu to be shown."""
    before = app_windows(d)
    d.click_in(wid, x, y, button=3)
    new = wait_until(lambda: app_windows(d) - before, 5)
    check(new, f'no menu opened on a right click at {x},{y}')
    time.sleep(0.3)
    return max(new)


def open_menu_window(d):
    """The popped-up tray-style menu: a visible window of the program about 300 pixels high."""
    def find():
        for wid in map(int, d.xdotool('search', '--onlyvisible', '--class', 'QuorvikPcAssist').split()):
            try:
                x, y, w, h = d.geometry(wid)
            except Failure:
                continue
            if 60 <= w <= 260 and 250 <= h <= 360:
                return wid
        return None
    return wait_until(find, 5)


def choose_from_menu(d, entry, shot=None):
    """Clicks an entry of an open tray-style menu (rows of 26 pixels, separators of 7)."""
    menu = open_menu_window(d)
    check(menu, 'the menu did not open')
    time.sleep(0.3)
    if shot:
        d.screenshot(shot)
    index = TRAY_MENU.index(entry)
    separators = (index >= 5) + (index >= 11)
    d.click_in(menu, 40, 14 + 26 * index + 7 * separators)
    time.sleep(0.3)


def tray_menu(d, entry, shot=None):
    icon = wait_until(lambda: tray_icon(d), 10)
    check(icon, 'no tray icon in the tray host')
    d.click_in(icon, 12, 12, button=3)
    choose_from_menu(d, entry, shot)


def floating_menu(d, entry, shot=None):
    wid = d.wait_window(FLOAT_TITLE)
    check(wid, 'the floating window is not shown')
    d.click_in(wid, 40, 40, button=3)
    choose_from_menu(d, entry, shot)


def quit_from_tray(d):
    logouts = d.services.count('logout')
    # Under load a click can reach a menu that is mapped but not yet taking input; then the
    # menu closes unused and the user would simply choose again.
    for attempt in range(3):
        tray_menu(d, '退出')
        if wait_until(lambda: d.services.count('logout') > logouts or d.app.poll() is not None, 5):
            break
        log('退出 was not taken; choosing it again')
    check(wait_until(lambda: d.services.count('logout') > logouts, 3),
          f'the program quit (code {d.app.poll()}) but its "logout" report never reached the site')
    d.services.wait_report('logout', times=logouts + 1)
    rc = d.wait_exit(10)
    check(rc == 0, f'退出 ended the program with {rc}')
    check(wait_until(lambda: tray_icon(d) is None, 5), 'the tray icon stayed after 退出')


def quit_during_replies(d):
    """退出 while a newer version's reply is held: no window opens, a new start works at once, the
    process ends within its wait for the "logout" report."""
    d.services.release = '99.0.0.0 ' + d.services.site_url('download.html')
    d.services.hold('newrelease.html')
    d.services.hold('action=logout')
    d.start_app()
    check(wait_until(lambda: d.services.asked('newrelease.html'), 5), 'no version check at start')
    tray_menu(d, '退出')
    check(wait_until(lambda: d.services.asked('action=logout'), 10), '退出 sent no "logout" report')
    # The newer version arrives while the program waits for its report to leave; the next
    # start's check stays held, so any 系统消息 window would be the quitting program's.
    d.services.unhold('newrelease.html')
    d.services.hold('newrelease.html')
    quitting = d.app
    started = time.monotonic()
    # The lock is free already: a new start runs instead of ending at once.
    second = d.start_app(wait_float=False)
    d.app = quitting
    rc = d.wait_exit(10)
    took = time.monotonic() - started
    check(rc == 0, f'the quitting program ended with {rc}')
    check(not d.find_window(name='系统消息'), 'a window opened after 退出')
    log(f'the quitting program ended {took:.1f} s after the new start began')
    d.screenshot('quit-during-replies')
    d.services.unhold('action=logout')
    d.app = second
    check(second.poll() is None, 'the new start ended')
    quit_from_tray(d)
    d.services.unhold('newrelease.html')


def settings_values(d):
    doc = parse_xml(d.data_file('settings.dat'))
    return {n: element_text(doc, n) for n in ('first_run', 'onlyHideWhenClose', 'showHideHotKey',
                                               'showFloatingWindow')}


def quit_and_kill(d):
    d.start_app()
    quit_from_tray(d)
    log('退出 reported "logout" and ended with 0')
    # Killed in the middle of its work (right after a settings save), it starts again at once.
    d.start_app()
    floating_menu(d, 'floating')
    check(d.wait_window_gone(FLOAT_TITLE, 5), '隐藏浮窗 did not hide the floating window')
    d.app.kill()
    d.app.wait()
    check(settings_values(d)['showFloatingWindow'] == '0', 'settings.dat lost the floating-window change')
    d.start_app(wait_float=False)
    check(not d.wait_window(FLOAT_TITLE, 2), 'the floating window came back after kill -9 and restart')
    check(d.run_second_instance() == 0, 'a second start after the restart did not end with 0')
    check(d.app.poll() is None, 'the restarted program ended')
    check(wait_until(lambda: tray_icon(d), 5), 'no tray icon after the restart')
    d.screenshot('restarted-after-kill')
    quit_from_tray(d)


def toggles_with(d, key):
    """The hot key shows the hidden main window and hides it again."""
    d.key(key)
    shown = d.wait_window(MAIN_TITLE, 5)
    if not shown:
        return False
    d.key(key)
    return bool(d.wait_window_gone(MAIN_TITLE, 5))


# Points inside the settings dialog (640 x 480), from its top-left corner.
SETTINGS_QUIT_RADIO = (54, 149)
SETTINGS_HOTKEY_EDIT = (265, 177)
SETTINGS_CLOSE = (629, 9)
MAIN_CLOSE = (880, 18)


def hotkey_settings(d):
    d.start_app()
    d.key('F4')
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'F4 did not show the main window')
    d.key('F4')
    check(d.wait_window_gone(MAIN_TITLE, 5), 'F4 did not hide the main window again')
    floating_menu(d, 'floating', shot='floating-window-menu')
    check(d.wait_window_gone(FLOAT_TITLE, 5), '隐藏浮窗 did not hide the floating window')
    check(settings_values(d)['showFloatingWindow'] == '0', '隐藏浮窗 was not saved at once')

    tray_menu(d, '设置', shot='tray-menu')
    dialog = d.wait_window('设置', 5)
    check(dialog, '设置 did not open the settings dialog')
    d.click_in(dialog, *SETTINGS_QUIT_RADIO)
    d.click_in(dialog, *SETTINGS_HOTKEY_EDIT)
    d.key('F9')
    time.sleep(0.3)
    d.screenshot_window(dialog, 'settings-dialog')
    d.click_in(dialog, *SETTINGS_CLOSE)
    check(d.wait_window_gone('设置', 5), 'the close button did not close the settings dialog')
    values = settings_values(d)
    check(values['onlyHideWhenClose'] == '0' and values['showHideHotKey'] == str(16777264 + 8),
          f'the settings dialog saved {values}')
    check(toggles_with(d, 'F9'), 'the new hot key F9 does not toggle the main window')
    d.key('F4')
    check(not d.wait_window(MAIN_TITLE, 1.5), 'the old hot key F4 still shows the main window')

    quit_from_tray(d)
    d.start_app(wait_float=False)
    check(not d.wait_window(FLOAT_TITLE, 2), 'the floating window is back after the restart')
    d.key('F4')
    check(not d.wait_window(MAIN_TITLE, 1.5), 'F4 shows the main window after the restart')
    d.key('F9')
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'F9 does not show the main window after the restart')
    # With 退出程序 chosen, the close button quits.
    time.sleep(0.5)
    logouts = d.services.count('logout')
    d.click_in(wid, *MAIN_CLOSE)
    d.services.wait_report('logout', times=logouts + 1)
    check(d.wait_exit(10) == 0, 'the close button did not end the program with 0')


def today_cell(today):
    """Centre of today's cell in the calendar page (window coordinates). The grid starts on Monday
    and, like QCalendarWidget, shows the week before when the month begins on a Monday."""
    offset = today.replace(day=1).weekday()
    if offset < 1:
        offset += 7
    index = offset + today.day - 1
    return int((index % 7) * 900 / 7 + 64), 228 + (index // 7) * 62 + 31


def drop_file(d, path, wid, dx, dy):
    """Drags a file from the drag-source helper onto a point of a window, as a file manager would."""
    import subprocess
    source = subprocess.Popen([os.path.join(d.helpers, 'e2e_drag_source'), path], env=d.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    d.procs.append(source)
    sid = d.wait_window('e2e-drag-source', 10)
    check(sid, 'the drag source did not appear')
    time.sleep(0.3)
    sx, sy, _, _ = d.geometry(sid)
    tx, ty, _, _ = d.geometry(wid)
    tx, ty = tx + dx, ty + dy
    d.xdotool('mousemove', '--sync', sx + 60, sy + 30)
    d.xdotool('mousedown', 1)
    for step in range(1, 21):
        d.xdotool('mousemove', sx + 60 + (tx - sx - 60) * step // 20, sy + 30 + (ty - sy - 30) * step // 20)
        time.sleep(0.03)
    time.sleep(0.3)
    d.xdotool('mousemove', tx + 2, ty + 2)
    time.sleep(0.3)
    d.xdotool('mouseup', 1)
    # The source must stay up: the target fetches the dropped data from it after the release.
    result = source.stdout.readline().strip()
    time.sleep(1.0)
    source.kill()
    return result


def add_website(d, wid, name, url):
    right_click_menu(d, wid, 700, 150)  # the empty part of the personal block
    d.key('Down')
    d.key('Return')
    editor = wait_until(lambda: [w for w in map(int, d.xdotool('search', '--onlyvisible', '--class',
                                                                    'QuorvikPcAssist').split())
                                 if d.geometry(w)[2:] == (640, 150)], 5)
    check(editor, '添加 did not open the website editor')
    editor = editor[0]
    d.click_in(editor, 336, 48)
    d.paste_text(name)
    d.click_in(editor, 336, 82)
    d.type_text(url)
    d.screenshot_window(editor, 'website-editor')
    d.click_in(editor, 521, 81)


def add_schedule(d, wid, hhmm, description):
    import datetime
    open_page(d, wid, 'calendar')
    time.sleep(0.3)
    before = app_windows(d)
    d.click_in(wid, *today_cell(datetime.date.today()))
    check(wait_until(lambda: app_windows(d) - before, 5), 'a click on today opened no menu')
    time.sleep(0.3)
    d.screenshot('calendar-menu')
    d.key('Down')
    d.key('Return')
    dialog = d.wait_window('添加日程', 5)
    check(dialog, '新建日程 did not open the new-schedule dialog')
    # Digits typed wherever the click leaves the cursor replace the time, hour then minutes.
    d.click_in(dialog, 78, 64)  # on the hour digits (below the date line)
    for c in hhmm.replace(':', ''):
        d.key(c)
    d.click_in(dialog, 200, 101)
    d.paste_text(description)
    d.click_in(dialog, 150, 163)  # 每天
    d.screenshot_window(dialog, 'new-schedule')
    d.click_in(dialog, 361, 370)
    check(d.wait_window_gone('添加日程', 5), '确定 did not close the new-schedule dialog')


def schedules_in_file(d):
    doc = parse_xml(d.data_file('schedules.dat'))
    return [(e.getAttribute('type'), e.getAttribute('datetime'), e.getAttribute('description'))
            for e in doc.getElementsByTagName('schedule')]


def data_persistence(d):
    import datetime
    import xml.sax.saxutils
    d.start_app()
    wid = show_main_window(d)
    add_website(d, wid, 'e2e站点', 'http://e2e.example.cn/')
    check(wait_until(lambda: os.path.exists(d.data_file('luw.dat')), 5), 'luw.dat was not written')
    websites = [(e.getAttribute('text'), e.getAttribute('url'))
                for e in parse_xml(d.data_file('luw.dat')).getElementsByTagName('ws')]
    check(('e2e站点', 'http://e2e.example.cn/') in websites, f'luw.dat holds {websites}')

    tool = os.path.join(d.env['HOME'], 'e2e-tool.sh')
    with open(tool, 'w') as f:
        f.write('#!/bin/sh\nexit 0\n')
    os.chmod(tool, 0o755)
    open_page(d, wid, 'program')
    result = drop_file(d, tool, wid, 450, 350)
    log('drop:', result)
    programs = lambda: ([e.getAttribute('path') for e in parse_xml(d.data_file('lup.dat')).getElementsByTagName('p')]
                        if os.path.exists(d.data_file('lup.dat')) else [])
    check(wait_until(lambda: tool in programs(), 5), f'lup.dat holds {programs()} after the drop')
    d.screenshot_window(wid, 'program-dropped')

    add_schedule(d, wid, '23:59', '每天提醒e2e')
    check(wait_until(lambda: os.path.exists(d.data_file('schedules.dat')), 5), 'schedules.dat was not written')
    check([s for s in schedules_in_file(d) if s[0] == '2' and s[1].endswith(' 23:59:00') and s[2] == '每天提醒e2e'],
          f'schedules.dat holds {schedules_in_file(d)}')
    d.screenshot_window(wid, 'calendar-with-schedule')
    quit_from_tray(d)

    # A one-day schedule due a few seconds after the restart joins the file while the program is down.
    due = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=8)
    with open(d.data_file('schedules.dat'), encoding='utf-8') as f:
        body = f.read()
    one_day = (f'<schedule type="1" datetime="{due:%Y-%m-%d %H:%M:%S}" '
               f'description={xml.sax.saxutils.quoteattr("e2e一次提醒")}/>')
    with open(d.data_file('schedules.dat'), 'w', encoding='utf-8') as f:
        f.write(body.replace('</torvel>', one_day + '\n</torvel>'))

    d.start_app()
    reminder = d.wait_window('日程提醒', 20)
    check(reminder, 'the one-day schedule did not pop up its reminder')
    late = (datetime.datetime.now() - due).total_seconds()
    log(f'the reminder came {late:.1f} s after its time')
    check(late < 3, f'the reminder came {late:.1f} s late')
    # It opens in the tray's corner, clear of any dialog in the middle of the screen.
    rx, ry, rw, rh = d.geometry(reminder)
    check(d.size[0] - 60 <= rx + rw <= d.size[0] and d.size[1] - 90 <= ry + rh <= d.size[1],
          f'the reminder is at {rx},{ry} ({rw}x{rh}), not in the lower right corner')
    time.sleep(0.5)
    d.screenshot('schedule-reminder')
    # It stays in the file until the user has seen it.
    check(any(s[2] == 'e2e一次提醒' for s in schedules_in_file(d)), 'the shown one-day schedule left the file unseen')
    click_reminder_button(d, reminder, 'confirm')
    check(d.wait_window_gone('日程提醒', 5), '确定 did not close the reminder')
    wid = show_main_window(d)
    time.sleep(0.5)
    d.screenshot_window(wid, 'website-after-restart')
    open_page(d, wid, 'program')
    time.sleep(0.5)
    d.screenshot_window(wid, 'program-after-restart')
    check(tool in programs(), 'the program is gone from lup.dat after the restart')
    check(wait_until(lambda: all(s[2] != 'e2e一次提醒' for s in schedules_in_file(d)), 5),
          'the fired one-day schedule is still in schedules.dat')
    check(any(s[2] == '每天提醒e2e' for s in schedules_in_file(d)), 'the every-day schedule was lost')
    websites = [e.getAttribute('text') for e in parse_xml(d.data_file('luw.dat')).getElementsByTagName('ws')]
    check('e2e站点' in websites, f'the website is gone after the restart: {websites}')
    quit_from_tray(d)


# --- the program among other desktop programs ------------------------------------------------------

CAPTURE_TITLE = 'screen_capture_widget'
SETTINGS_HOTKEY_CONFLICT = (265, 205)  # the red message under the key field
SETTINGS_AUTOSTART = (58, 283)  # the dialog grows to its rows rather than squeezing them


def ask_channel(d, data):
    """Talks to the running instance's socket as a stranger would; returns what it answered."""
    import socket
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(5)
    s.connect(d.channel)
    answer = b''
    try:
        s.sendall(data)
        while True:
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
    except (BrokenPipeError, ConnectionResetError):
        pass  # refused and dropped before all was sent
    finally:
        s.close()
    return answer


def second_start(d):
    import socket
    import subprocess
    d.start_app()
    check(not d.is_visible(MAIN_TITLE), 'the main window is visible after start')
    # An abstract name: no file in the runtime folder for anyone to plant or remove (the instance
    # checks who connects; tst_app's abstractChannelRefusesOtherUsers tries another user).
    check(d.channel_bound(), 'nothing holds the channel\'s abstract name')
    check(not os.path.exists(os.path.join(d.env['XDG_RUNTIME_DIR'], 'torvel_tool_kit_mutex.socket')),
          'a socket file was made in the runtime folder')
    # Started again from the menu: the running instance shows its window; the new one ends with 0.
    started = time.monotonic()
    check(d.run_second_instance() == 0, 'the second start did not end with 0')
    took = time.monotonic() - started
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'a second start did not show the hidden main window')
    log(f'second start answered and ended after {took * 1000:.0f} ms')
    check(took < 3, f'the second start took {took:.1f} s')
    time.sleep(0.5)
    d.screenshot('second-start-shows-window')
    check(d.services.count('login') == 1, 'the second start reported "login" again')
    d.key('F4')
    check(d.wait_window_gone(MAIN_TITLE, 5), 'F4 did not hide the main window')

    # A desktop shortcut with --capture opens the overlay of the running instance.
    check(d.run_second_instance(args=['--capture']) == 0, '--capture did not end with 0')
    check(d.wait_window(CAPTURE_TITLE, 5), '--capture did not open the capture overlay')
    d.services.wait_report('screencut')
    time.sleep(0.5)
    # A selection, so that the picture shows the overlay and not just the desktop it photographed.
    d.xdotool('mousemove', '--sync', 300, 200)
    d.xdotool('mousedown', 1)
    d.xdotool('mousemove', '--sync', 700, 480)
    d.xdotool('mouseup', 1)
    time.sleep(0.5)
    d.screenshot('capture-from-second-start')
    check(not d.is_visible(MAIN_TITLE), '--capture showed the main window')
    d.key('Escape')
    check(d.wait_window_gone(CAPTURE_TITLE, 5), 'Escape did not close the overlay')

    # Strangers on the socket are refused without harm; two starts at once are both answered.
    check(ask_channel(d, b'hello\n') == b'refused\n', 'garbage was not refused')
    check(ask_channel(d, b'x' * 1000000) in (b'refused\n', b''), 'a megabyte was not refused')
    silent = socket.socket(socket.AF_UNIX)
    silent.connect(d.channel)  # and says nothing
    both = [subprocess.Popen([d.program], env=d.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(2)]
    check([p.wait(10) for p in both] == [0, 0], 'two starts at once did not both end with 0')
    check(d.wait_window(MAIN_TITLE, 5), 'two starts at once did not show the main window')
    silent.close()
    check(d.app.poll() is None, 'the running instance died')

    # Killed, its name goes with it; the next instance takes the channel.
    d.app.kill()
    d.app.wait()
    check(not d.channel_bound(), 'the killed instance\'s channel is still held')
    d.start_app()
    check(not d.is_visible(MAIN_TITLE), 'the main window is visible after the restart')
    check(d.run_second_instance() == 0, 'the second start after the restart did not end with 0')
    check(d.wait_window(MAIN_TITLE, 5), 'the restarted instance did not answer on the taken-over socket')
    quit_from_tray(d)
    check(not d.channel_bound(), 'the channel is still held after 退出')


def killed_starts(d):
    """Kills at random moments of start-up never lock the user out; capture requests in a flood
    raise the one overlay."""
    import random
    import subprocess
    rng = random.Random(52)
    for _ in range(20):
        p = subprocess.Popen([d.program], env=d.env, cwd=os.path.dirname(d.program),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, 0.6))
        p.kill()
        p.wait()
    # What a kill in the middle of taking over a dead guard leaves: the dead guard and an empty
    # removal lock beside it.
    lock = os.path.join(d.env['XDG_RUNTIME_DIR'], 'torvel_tool_kit_mutex.lock')
    if not os.path.exists(lock):
        with open(lock, 'w') as f:
            f.write('2147483646\nQuorvikPcAssist\nhost\n')
    open(lock + '.rmlock', 'w').close()
    started = time.monotonic()
    d.start_app()
    log(f'the start after 20 kills was up after {time.monotonic() - started:.1f} s')
    check(not os.path.exists(lock + '.rmlock'), 'the removal lock was left behind')
    check(d.run_second_instance() == 0, 'a second start after the kills did not end with 0')
    check(d.wait_window(MAIN_TITLE, 5), 'after the kills a start did not show the main window')
    d.key('F4')
    check(d.wait_window_gone(MAIN_TITLE, 5), 'F4 did not hide the main window')

    # Capture requests at once, also mixed with --show: one overlay, left with one Escape.
    flood = [subprocess.Popen([d.program, *args], env=d.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
             for args in (['--capture'], ['--capture'], ['--show', '--capture'], ['--capture'])]
    check([p.wait(15) for p in flood] == [0] * len(flood), 'a capture request did not end with 0')
    check(d.wait_window(CAPTURE_TITLE, 5), 'no capture overlay opened')
    time.sleep(1)
    overlays = d.xdotool('search', '--onlyvisible', '--name', f'^{CAPTURE_TITLE}$').split()
    check(len(overlays) == 1, f'{len(overlays)} capture overlays opened')
    d.screenshot('one-overlay-after-capture-flood')
    d.key('Escape')
    check(d.wait_window_gone(CAPTURE_TITLE, 5), 'one Escape did not close the capture')
    check(d.app.poll() is None, 'the running instance died')
    quit_from_tray(d)


def no_tray(d):
    # Without a tray host the window is the way in, and closing it quits.
    d.start_app()
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'without a tray the main window did not appear at start')
    check(d.is_visible(FLOAT_TITLE), 'the floating window is missing')
    time.sleep(0.5)
    d.screenshot('no-tray-start')
    logouts = d.services.count('logout')
    d.click_in(wid, *MAIN_CLOSE)
    d.services.wait_report('logout', times=logouts + 1)
    check(d.wait_exit(10) == 0, 'without a tray the close button did not end the program with 0')

    # A tray host that comes later gets the icon, and closing hides to it again.
    d.start_app()
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'the main window did not appear at the second start without a tray')
    d.start_tray()
    check(wait_until(lambda: tray_icon(d), 10), 'the icon did not move into the tray that came later')
    time.sleep(0.5)
    d.screenshot('tray-came-later')
    d.click_in(wid, *MAIN_CLOSE)
    check(d.wait_window_gone(MAIN_TITLE, 5), 'with the tray there the close button did not hide the window')
    check(d.app.poll() is None, 'the close button quit although a tray is there now')
    quit_from_tray(d)


no_tray.desktop = {'tray': False}


def red_pixels(path):
    """How many pixels of a screenshot are the warning red."""
    import subprocess
    raw = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], stdout=subprocess.PIPE, check=True).stdout
    return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i] > 170 and raw[i + 1] < 70 and raw[i + 2] < 70)


def hotkey_conflict(d):
    import subprocess
    grab = os.path.join(d.helpers, 'xgrabkey')
    if not os.path.exists(grab):
        print('SKIP: xgrabkey was not built', flush=True)
        sys.exit(77)
    holder = subprocess.Popen([grab, '0xffc1', '0'], env=d.env, stdout=subprocess.PIPE, text=True)
    d.procs.append(holder)
    check(holder.stdout.readline().strip() == 'grabbed', 'xgrabkey could not take F4')
    d.start_app()
    tray_menu(d, '设置')
    dialog = d.wait_window('设置', 5)
    check(dialog, '设置 did not open the settings dialog')
    time.sleep(0.5)
    shot = d.screenshot_window(dialog, 'hotkey-taken')
    check(red_pixels(shot) > 40, 'the settings dialog does not say that F4 is taken')
    # Another key at once: it registers, and the message goes.
    d.click_in(dialog, *SETTINGS_HOTKEY_EDIT)
    d.key('F9')
    time.sleep(0.5)
    shot = d.screenshot_window(dialog, 'hotkey-free')
    check(red_pixels(shot) < 5, 'the message stayed after F9 was taken')
    # Start at login, switched on from the dialog.
    entry = os.path.join(d.env['XDG_CONFIG_HOME'], 'autostart', 'quorvik-pc-assist.desktop')
    check(not os.path.exists(entry), 'an autostart entry exists before the switch')
    d.click_in(dialog, *SETTINGS_AUTOSTART)
    check(wait_until(lambda: os.path.exists(entry), 5), '开机时自动启动 wrote no autostart entry')
    with open(entry, encoding='utf-8') as f:
        text = f.read()
    check(f'Exec={d.program}\n' in text and 'Hidden' not in text, f'the autostart entry reads {text!r}')
    d.screenshot_window(dialog, 'autostart-on')
    d.click_in(dialog, *SETTINGS_CLOSE)
    check(d.wait_window_gone('设置', 5), 'the close button did not close the settings dialog')
    check(toggles_with(d, 'F9'), 'F9 does not toggle the main window')
    quit_from_tray(d)


def count_elements(path, name):
    return len(parse_xml(path).getElementsByTagName(name)) if os.path.exists(path) else 0


def keyless_services(d):
    """One online start fills the caches; an offline start shows them; 检查更新 answers offline."""
    d.start_app()
    check(wait_until(lambda: os.path.exists(d.data_file('websites.xml')), 10), 'the website list was not saved')
    wid = show_main_window(d)
    open_page(d, wid, 'weather')
    check(wait_until(lambda: d.services.asked(forecast_address(d)), 15), 'no keyless forecast request')
    check(wait_until(lambda: count_elements(d.data_file('weather.dat'), 'item') == 3, 5),
          'the weather with its three indices was not saved')
    ipapi = d.services.asked(d.services.ipapi.netloc)
    check(len(ipapi) == 1 and 'lang=zh-CN' in ipapi[0], f'the location lookups: {ipapi}')
    time.sleep(1.0)
    d.screenshot_window(wid, 'keyless-weather')
    open_page(d, wid, 'promotion')
    check(wait_until(lambda: count_elements(d.data_file('promotions.xml'), 'picture') == 4, 10),
          'the recommendations were not saved with their four pictures')
    time.sleep(0.5)
    d.screenshot_window(wid, 'online-promotion')

    # The city chosen on the weather page is geocoded once and kept in settings.dat.
    open_page(d, wid, 'weather')
    d.click_in(wid, 80, 160)  # the city name
    dialog = d.wait_window('选择天气城市', 5)
    check(dialog, 'a click on the city name did not open the city choice')
    d.paste_text('北京')
    time.sleep(0.5)
    d.screenshot('city-choice')
    d.key('Down')  # the first completion: 北京
    d.key('Return')
    if not d.wait_window_gone('选择天气城市', 1):
        d.key('Return')  # the completion was taken; now the dialog's 确定
    check(d.wait_window_gone('选择天气城市', 5), 'Return did not close the city choice')
    check(wait_until(lambda: d.services.asked(d.services.geocoding.netloc), 10), 'the chosen city was not geocoded')
    doc = lambda: parse_xml(d.data_file('settings.dat'))
    check(wait_until(lambda: element_text(doc(), 'weatherCity') == '101010100', 5),
          f'settings.dat does not hold the chosen city: {open(d.data_file("settings.dat")).read()}')
    city = doc().getElementsByTagName('weatherCity')[0]
    check(city.getAttribute('latitude').startswith('39.9'), 'the coordinates were not kept')
    check(wait_until(lambda: len(d.services.asked(forecast_address(d))) == 2, 10), 'no forecast for the city')
    time.sleep(1.0)
    d.screenshot_window(wid, 'chosen-city-weather')
    quit_from_tray(d)

    # Offline: the saved lists and weather are shown.
    d.services.offline = True
    d.start_app()
    wid = show_main_window(d)
    time.sleep(1.0)
    d.screenshot_window(wid, 'offline-website')
    menu = right_click_menu(d, wid, 126, 189)
    d.click_in(menu, 40, 14 + 26 * 3)  # 复制链接地址
    check(wait_until(lambda: d.clipboard() == 'http://www.news.example.cn/', 5),
          f'the saved website list is not shown offline (clipboard: {d.clipboard()!r})')
    saved_weather = open(d.data_file('weather.dat'), 'rb').read()
    open_page(d, wid, 'weather')
    check(wait_until(lambda: len(d.services.asked(forecast_address(d))) >= 3, 10),
          'the weather was not asked for offline')
    time.sleep(1.5)
    d.screenshot_window(wid, 'offline-weather')
    check(open(d.data_file('weather.dat'), 'rb').read() == saved_weather, 'a failed refresh changed weather.dat')
    open_page(d, wid, 'promotion')
    time.sleep(1.0)
    d.screenshot_window(wid, 'offline-promotion')
    check(len(d.services.asked('/promo/')) == 4, 'offline, the pictures were asked for again')

    # 检查更新 with a server that does not answer: an answer within ten seconds.
    d.services.hang_release = True
    started = time.monotonic()
    tray_menu(d, '检查更新')
    time.sleep(1.0)
    icon = wait_until(lambda: tray_icon(d), 5)
    d.click_in(icon, 12, 12, button=3)
    time.sleep(0.8)
    d.screenshot('version-check-running')
    d.key('Escape')
    box = d.wait_window('系统消息', 10 - (time.monotonic() - started))
    took = time.monotonic() - started
    check(box, f'检查更新 gave no answer within 10 s')
    log(f'检查更新 answered after {took:.1f} s')
    time.sleep(0.5)
    d.screenshot('version-check-unreachable')
    d.key('Return')
    check(d.wait_window_gone('系统消息', 5), 'the message did not close')
    quit_from_tray(d)


# --- reminders: one window, on top of dialogs, in the notification centre, snoozed -----------------

REMINDER_TITLE = '日程提醒'
# Inside the reminder window of one reminder (400 x 300) and of several (400 x 470): the buttons
# along the bottom edge, from its bottom-left and bottom-right corners.
REMINDER_SNOOZE_FROM_BOTTOM_LEFT = (50, 27)
REMINDER_CONFIRM_FROM_BOTTOM_RIGHT = (46, 27)


def session_bus(d):
    """A private session bus with a fake notification service on it; returns the Notify calls seen."""
    import json
    import shutil
    import subprocess
    import threading
    if not shutil.which('dbus-daemon'):
        log('SKIP: dbus-daemon is not installed')
        sys.exit(77)
    bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--nopidfile', '--print-address=1'],
                           env=d.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    d.procs.append(bus)
    address = bus.stdout.readline().decode().strip()
    check(address, 'dbus-daemon did not start')
    d.env['DBUS_SESSION_BUS_ADDRESS'] = address
    fake = subprocess.Popen([os.path.join(d.helpers, 'e2e_fake_notifications')], env=d.env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    d.procs.append(fake)
    check(fake.stdout.readline().decode().strip() == 'ready', 'the fake notification service did not start')
    calls = []

    def read():
        for line in fake.stdout:
            calls.append(json.loads(line))
    threading.Thread(target=read, daemon=True).start()
    return calls


def write_schedules(d, entries):
    import xml.sax.saxutils
    os.makedirs(d.data_dir, exist_ok=True)
    with open(d.data_file('schedules.dat'), 'w', encoding='utf-8') as f:
        f.write('<torvel>\n')
        for kind, when, text in entries:
            f.write(f'    <schedule type="{kind}" datetime="{when:%Y-%m-%d %H:%M:%S}" '
                    f'description={xml.sax.saxutils.quoteattr(text)}/>\n')
        f.write('</torvel>\n')


def click_reminder_button(d, wid, which):
    x, y, w, h = d.geometry(wid)
    if which == 'snooze':
        d.click(x + REMINDER_SNOOZE_FROM_BOTTOM_LEFT[0], y + h - REMINDER_SNOOZE_FROM_BOTTOM_LEFT[1])
    else:
        d.click(x + w - REMINDER_CONFIRM_FROM_BOTTOM_RIGHT[0], y + h - REMINDER_CONFIRM_FROM_BOTTOM_RIGHT[1])


def reminder_keeps_focus(d):
    """A reminder that comes while the user types in another program leaves the keyboard there:
    a Space meant for the text does not dismiss it (nor delete its one-day schedule unseen)."""
    import datetime
    import subprocess
    import threading
    due = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=14)
    write_schedules(d, [(1, due, 'e2e打字时的提醒')])
    d.start_app()
    editor = subprocess.Popen([os.path.join(d.helpers, 'e2e_text_window')], env=d.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    d.procs.append(editor)
    texts = []

    def read():
        for line in editor.stdout:
            texts.append(line.decode('utf-8', 'replace').rstrip('\n'))
    threading.Thread(target=read, daemon=True).start()
    text_window = d.wait_window('qpa-text-window', 10)
    check(text_window, 'the text window did not appear')
    d.click_in(text_window, 300, 200)
    check(wait_until(lambda: d.xdotool('getactivewindow', check_rc=False) == str(text_window), 5),
          'the text window did not get the focus')

    reminder = d.wait_window(REMINDER_TITLE, 30)
    check(reminder, 'the reminder did not come')
    time.sleep(1.0)
    active = d.xdotool('getactivewindow', check_rc=False)
    check(active == str(text_window), f'the reminder took the focus (active window {active}, text window {text_window})')
    d.key('space')
    d.type_text('ok')
    check(wait_until(lambda: texts and texts[-1].endswith(' ok'), 5), f'the typing did not reach the text window: {texts[-1:]}')
    check(d.is_visible(REMINDER_TITLE), 'a Space typed in another program dismissed the reminder')
    check(any(s[2] == 'e2e打字时的提醒' for s in schedules_in_file(d)),
          'the one-day schedule left the file unseen')
    time.sleep(0.3)
    d.screenshot('reminder-over-focused-text-window')

    # A click gives it the keyboard: a key then is meant for it (Escape closes it, seen).
    x, y, w, h = d.geometry(reminder)
    d.click(x + w // 2, y + 90)
    check(wait_until(lambda: d.xdotool('getactivewindow', check_rc=False) == str(reminder), 5),
          'a click did not give the reminder the focus')
    d.key('Escape')
    check(d.wait_window_gone(REMINDER_TITLE, 5), 'Escape after a click did not close the reminder')
    check(wait_until(lambda: all(s[2] != 'e2e打字时的提醒' for s in schedules_in_file(d)), 5),
          'the dismissed one-day schedule is still in schedules.dat')
    quit_from_tray(d)


def reminder_survives_quit(d):
    """A one-day reminder left open when the program ends, by 退出 or by SIGTERM (as a logout sends
    it), comes again at the next start, and its schedule stays in the file until it is answered."""
    import datetime
    import signal
    text = 'e2e退出时未答的提醒'
    due = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=8)
    write_schedules(d, [(1, due, text)])

    def kept():
        return any(s[2] == text for s in schedules_in_file(d))

    d.start_app()
    check(d.wait_window(REMINDER_TITLE, 25), 'the reminder did not come')
    d.screenshot('reminder-before-quit')
    quit_from_tray(d)
    check(kept(), '退出 deleted the unanswered one-day schedule from schedules.dat')
    d.start_app()
    check(d.wait_window(REMINDER_TITLE, 15), 'the reminder did not come again after 退出')
    d.screenshot('reminder-again-after-quit')
    d.app.send_signal(signal.SIGTERM)
    rc = d.wait_exit(10)
    log(f'SIGTERM ended the program with {rc}')
    check(kept(), 'SIGTERM deleted the unanswered one-day schedule from schedules.dat')
    d.start_app()
    wid = d.wait_window(REMINDER_TITLE, 15)
    check(wid, 'the reminder did not come again after SIGTERM')
    time.sleep(0.8)
    d.screenshot('reminder-again-after-sigterm')
    click_reminder_button(d, wid, 'confirm')
    check(d.wait_window_gone(REMINDER_TITLE, 5), '确定 did not close the reminder')
    check(wait_until(lambda: not kept(), 5), 'the answered one-day schedule is still in schedules.dat')
    quit_from_tray(d)


def reminders(d):
    import datetime
    calls = session_bus(d)
    now = datetime.datetime.now().replace(microsecond=0)
    together = now + datetime.timedelta(seconds=10)
    # Far enough behind the first two that a slow start under load still answers them first.
    later = now + datetime.timedelta(seconds=40)
    write_schedules(d, [(1, together, 'e2e会议一'), (1, together, 'e2e会议二'), (1, later, 'e2e设置中提醒'),
                        (2, now + datetime.timedelta(hours=2), 'e2e每天')])
    d.start_app()

    # Two due in the same second: one window, both listed, wholly on the screen, above the
    # floating window.
    wid = d.wait_window(REMINDER_TITLE, 25)
    check(wid, 'the two reminders did not pop up')
    time.sleep(0.8)
    windows = wait_until(lambda: d.xdotool('search', '--onlyvisible', '--name', REMINDER_TITLE,
                                           check_rc=False).split(), 3) or []
    check(len(windows) == 1, f'{len(windows)} reminder windows')
    x, y, w, h = d.geometry(wid)
    check(0 <= x and x + w <= d.size[0] and 0 <= y and y + h <= d.size[1] and h >= 400,
          f'the reminder window is at {x},{y} ({w}x{h})')
    d.screenshot('two-reminders-together')
    check(wait_until(lambda: calls, 5), 'no notification reached the notification service')
    body = calls[0]['body']
    check('e2e会议一' in body and 'e2e会议二' in body and calls[0]['summary'] == REMINDER_TITLE,
          f'the notification said {calls[0]}')
    check(calls[0]['hints'].get('sound-name') == 'message-new-instant', f'no sound asked for: {calls[0]}')
    check(len(calls) == 1, f'{len(calls)} notifications for one window')
    check(any(s[2] == 'e2e会议一' for s in schedules_in_file(d)), 'a shown reminder left the file before it was seen')

    # 稍后提醒 -> 5分钟后 for the first (selected) one, 确定 for the other.
    click_reminder_button(d, wid, 'snooze')
    time.sleep(0.4)
    d.screenshot('snooze-menu')
    d.key('Down')
    d.key('Return')
    time.sleep(0.5)
    x, y, w, h = d.geometry(wid)
    check(h < 400, f'the window still lists several reminders after the snooze ({w}x{h})')
    click_reminder_button(d, wid, 'confirm')
    check(d.wait_window_gone(REMINDER_TITLE, 5), '确定 did not close the reminder')
    in_file = schedules_in_file(d)
    snoozed = [s for s in in_file if s[2] in ('e2e会议一', 'e2e会议二')]
    check(len(snoozed) == 1 and snoozed[0][0] == '1', f'schedules.dat holds {in_file} after the snooze')
    due = datetime.datetime.strptime(snoozed[0][1], '%Y-%m-%d %H:%M:%S')
    check(abs((due - datetime.datetime.now()).total_seconds() - 300) < 20, f'snoozed to {due}')
    snoozed_text = snoozed[0][2]

    # Due while the settings dialog (modal) is open: shown above it and dismissed.
    tray_menu(d, '设置')
    settings = d.wait_window('设置', 5)
    check(settings, '设置 did not open the settings dialog')
    wid = d.wait_window(REMINDER_TITLE, 40)
    check(wid, 'the reminder did not come while the settings dialog was open')
    time.sleep(0.8)
    d.screenshot('reminder-over-settings')
    click_reminder_button(d, wid, 'confirm')
    check(d.wait_window_gone(REMINDER_TITLE, 5), 'the reminder could not be dismissed while settings was open')
    check(wait_until(lambda: all(s[2] != 'e2e设置中提醒' for s in schedules_in_file(d)), 5),
          'the dismissed reminder is still in schedules.dat')
    check(d.is_visible('设置'), 'the settings dialog went away')
    d.key('Escape')
    check(d.wait_window_gone('设置', 5), 'Escape did not close the settings dialog after the reminder went')
    quit_from_tray(d)

    # The five minutes pass while the program is down (the clock is not ours to move): the
    # snoozed reminder, kept in the file, comes again after the restart.
    with open(d.data_file('schedules.dat'), encoding='utf-8') as f:
        text = f.read()
    again = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=8)
    with open(d.data_file('schedules.dat'), 'w', encoding='utf-8') as f:
        f.write(text.replace(f'{due:%Y-%m-%d %H:%M:%S}', f'{again:%Y-%m-%d %H:%M:%S}'))
    # With the sound switched off in settings, the notification asks the desktop for silence.
    with open(d.data_file('settings.dat'), encoding='utf-8') as f:
        text = f.read()
    check('</common>' in text, 'settings.dat has no common element')
    with open(d.data_file('settings.dat'), 'w', encoding='utf-8') as f:
        f.write(text.replace('</common>', '<reminderSound>0</reminderSound></common>'))
    d.start_app()
    wid = d.wait_window(REMINDER_TITLE, 25)
    check(wid, 'the snoozed reminder did not come again')
    check(wait_until(lambda: any(snoozed_text in c['body'] for c in calls[1:]), 5),
          f'the snoozed reminder did not reach the notification service: {calls}')
    silent = [c for c in calls[1:] if snoozed_text in c['body']][0]['hints']
    check(silent.get('suppress-sound') == 'true' and 'sound-name' not in silent,
          f'the sound was switched off, yet the notification asked {silent}')
    d.screenshot('snoozed-again')
    click_reminder_button(d, wid, 'confirm')
    check(d.wait_window_gone(REMINDER_TITLE, 5), '确定 did not close the snoozed reminder')
    check(wait_until(lambda: [s[2] for s in schedules_in_file(d)] == ['e2e每天'], 5),
          f'schedules.dat holds {schedules_in_file(d)}')
    quit_from_tray(d)


# The weather page's 重试 (under the live block when a refresh failed with nothing saved) and the
# calendar's next-month arrow, relative to the main window.
RETRY_BUTTON = (370, 401)
NEXT_MONTH = (532, 158)


def public_holidays_cached(d):
    path = d.data_file('cn_holidays_public.tsv')
    return os.path.exists(path) and '2027-10-01\t国庆节\t0' in open(path, encoding='utf-8').read()


def living_data(d):
    """2027 from two agreeing fake sources reaches the grid; offline with nothing saved the weather
    page says so and 重试 fetches it, with the air quality."""
    import holidays2027
    d.services.chinese_days = holidays2027.chinese_days()
    d.services.holiday_calendar = {2027: holidays2027.holiday_calendar()}
    d.start_app()
    check(wait_until(lambda: public_holidays_cached(d), 15), 'the agreed 2027 arrangement was not kept')
    check(not d.services.asked('/CN/2026.json'), 'a shipped year was asked for')

    d.services.offline = True
    wid = show_main_window(d)
    open_page(d, wid, 'weather')
    check(wait_until(lambda: d.services.asked(d.services.ipapi.netloc), 10), 'the weather was not asked for')
    time.sleep(1.5)
    d.screenshot_window(wid, 'weather-offline-nothing-saved')
    d.services.offline = False
    d.click_in(wid, *RETRY_BUTTON)
    check(wait_until(lambda: d.services.asked(forecast_address(d)), 10), '重试 did not fetch the weather')
    check(wait_until(lambda: d.services.asked(d.services.air_quality.netloc), 10), 'no air quality request')
    check(wait_until(lambda: count_elements(d.data_file('weather.dat'), 'item') == 3, 5), 'the weather was not saved')
    time.sleep(1.0)
    d.screenshot_window(wid, 'weather-air-quality')

    open_page(d, wid, 'calendar')
    time.sleep(0.5)
    for _ in range((2027 - time.localtime().tm_year) * 12 + 1 - time.localtime().tm_mon):
        d.click_in(wid, *NEXT_MONTH)
        time.sleep(0.3)
    time.sleep(0.5)
    d.screenshot_window(wid, 'calendar-january-2027')
    quit_from_tray(d)


def holidays_disagree(d):
    """Two sources that differ on one working day change nothing."""
    import holidays2027
    d.services.chinese_days = holidays2027.chinese_days(skip=('2027-10-07',))
    d.services.holiday_calendar = {2027: holidays2027.holiday_calendar()}
    d.start_app()
    check(wait_until(lambda: d.services.asked('/CN/2027.json'), 15), 'holiday-calendar was not asked')
    check(wait_until(lambda: os.path.exists(d.data_file('cn_holidays_public.tsv')), 5), 'no time of asking kept')
    time.sleep(1.0)
    text = open(d.data_file('cn_holidays_public.tsv'), encoding='utf-8').read()
    check('2027-' not in text, f'a disagreeing pair was accepted: {text}')
    quit_from_tray(d)


def quick_search(d):
    """F4, a few letters and Enter open the user's own program or website; without a local match
    Enter searches the web as before."""
    marker = os.path.join(d.root, 'notepad-started')
    program = os.path.join(d.root, 'notepad.sh')
    with open(program, 'w') as f:
        f.write(f'#!/bin/sh\ntouch "{marker}"\n')
    os.chmod(program, 0o755)
    os.makedirs(d.data_dir, exist_ok=True)
    with open(d.data_file('lup.dat'), 'w', encoding='utf-8') as f:
        f.write(f'<root><program><p name="记事本" path="{program}"/></program></root>')
    with open(d.data_file('luw.dat'), 'w', encoding='utf-8') as f:
        f.write('<root><website><ws text="百度" url="https://www.baidu.com/" color="ff0000"/></website></root>')
    # Used before, so that it comes before a built-in 记事本 this machine may have.
    with open(d.data_file('usage.dat'), 'w', encoding='utf-8') as f:
        f.write(f'<root><usage><u key="program:{program}" count="3" last="{int(time.time())}"/></usage></root>')
    d.start_app()
    d.key('F4')
    wid = d.wait_window(MAIN_TITLE, 5)
    check(wid, 'F4 did not show the main window')
    time.sleep(0.5)
    # The search box has the focus: typing needs no click.
    d.type_text('jsb')
    time.sleep(0.5)
    d.screenshot_window(wid, 'quick-search-jsb')
    d.key('Return')
    check(wait_until(lambda: os.path.exists(marker), 10), '"jsb" and Enter did not start 记事本')
    check(d.services.count('search') == 0, 'opening 记事本 reported a web search')

    d.key('ctrl+a')
    d.type_text('bd')
    time.sleep(0.5)
    d.screenshot_window(wid, 'quick-search-bd')
    d.key('Return')
    check(wait_until(lambda: 'https://www.baidu.com/' in d.opened(), 10), '"bd" and Enter did not open 百度')
    check('wd=' not in d.opened(), '"bd" and Enter searched the web')

    d.key('ctrl+a')
    d.type_text('zzqqxx')
    time.sleep(0.5)
    d.screenshot_window(wid, 'quick-search-web-only')
    d.key('Return')
    d.services.wait_report('search')
    check(wait_until(lambda: 's?wd=zzqqxx' in d.opened(), 10), 'Enter without a result did not search the web')
    log('opened:', d.opened().strip().replace('\n', ' | '))


# What only the maker's site is asked for.
MAKER_PATHS = ('stat.aspx', 'websites.xml', 'promotions.xml', 'newrelease.html', 'cn_holidays.tsv', '/promo/')


def default_build_hosts(d):
    """The build as shipped names no maker's site: a minute with every page visited, 检查更新 and
    the recommendations asked, and no maker's-site path is asked of any host. The hosts it does
    ask are written to hosts.log."""
    if d.has_site:
        print('SKIP: this build names a maker\'s site', flush=True)
        sys.exit(77)
    started = time.monotonic()
    d.start_app()
    wid = show_main_window(d)
    for action in PAGE_BUTTONS:
        d.click_in(wid, PAGE_BUTTONS[action], PAGE_ROW_Y)
        time.sleep(2.0)
        d.screenshot_window(wid, f'default-{action}')
    # The recommendation page says there is no service instead of offering 重试 forever.
    # 检查更新 says that this build has no update service.
    tray_menu(d, '检查更新')
    box = d.wait_window('系统消息', 10)
    check(box, '检查更新 gave no answer')
    time.sleep(0.5)
    d.screenshot('default-version-check')
    d.key('Return')
    check(d.wait_window_gone('系统消息', 5), 'the message did not close')
    # The rest of the minute, going through the pages again.
    rounds = 0
    while time.monotonic() - started < 60:
        d.click_in(wid, list(PAGE_BUTTONS.values())[rounds % 5], PAGE_ROW_Y)
        rounds += 1
        time.sleep(2.0)
    check(d.app.poll() is None, 'the program died')
    with d.services.lock:
        requests, tunnels = list(d.services.requests), list(d.services.tunnels)
    hosts = sorted({urllib.parse.urlsplit(r).netloc for r in requests} | set(tunnels))
    with open(os.path.join(d.artefacts, 'hosts.log'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(['# hosts'] + hosts + ['# plain http requests'] + requests
                          + ['# https tunnels'] + tunnels) + '\n')
    log('hosts asked in a minute:', hosts)
    maker = [r for r in requests if any(p in r for p in MAKER_PATHS)]
    check(not maker, f'the build without a maker\'s site asked {maker}')
    check(not any('quorvik' in h for h in hosts), f'a maker\'s host was asked: {hosts}')


def untrusted_site(d):
    """The maker's site turns hostile: it redirects its list to plain http, names a picture on
    plain http and offers a release on another host. Nothing of it is asked, kept or opened."""
    site = d.services.site_url()
    plain = 'http://' + site[len('https://'):]
    d.services.overrides = {
        'websites.xml': lambda raw: (302, b'', 'text/plain', {'Location': plain + 'websites.xml'}),
        'promotions.xml': lambda raw: (200, f'<promotions><item name="x" icon="{plain}promo/icon_zip.png" '
                                            f'images="{site}promo/preview_zip.png" url="{plain}setup.exe"/>'
                                            '</promotions>'.encode(), 'text/xml'),
    }
    d.services.release = '99.0.0.0 https://downloads.example.net/setup.exe'
    d.start_app()
    check(wait_until(lambda: d.services.asked('websites.xml'), 10), 'websites.xml was not asked for')
    check(wait_until(lambda: d.services.asked('newrelease.html'), 10), 'no version check at start')
    wid = show_main_window(d)
    open_page(d, wid, 'promotion')
    check(wait_until(lambda: d.services.asked('preview_zip.png'), 10), 'the https picture was not fetched')
    time.sleep(1.5)
    d.screenshot_window(wid, 'untrusted-promotion')
    # The offer on another host: the start-up check says nothing; 检查更新 says it was not trusted.
    check(not d.find_window(name='系统消息'), 'the offer on another host was shown at start')
    tray_menu(d, '检查更新')
    box = d.wait_window('系统消息', 10)
    check(box, '检查更新 gave no answer')
    time.sleep(0.5)
    d.screenshot('untrusted-release')
    d.key('Return')
    check(d.wait_window_gone('系统消息', 5), 'the message did not close')
    with d.services.lock:
        requests = list(d.services.requests)
    insecure = [r for r in requests if r.startswith(plain)]
    check(not insecure, f'asked the maker\'s site over plain http: {insecure}')
    check(not os.path.exists(d.data_file('websites.xml')), 'a list reached over a redirect to http was kept')
    check('downloads.example.net' not in d.opened(), f'the offer on another host was opened: {d.opened()!r}')
    quit_from_tray(d)


# The download button of each of three panels side by side on the recommendation page.
PANEL_BUTTONS = [(250, 180), (550, 180), (850, 180)]


def catalogue_recommendations(d):
    """The build as shipped on a desktop with a software catalogue (the test's: three programs with
    Chinese names and icons; the browser's menu entry installed): three panels, the installed one
    says 已安装 and does nothing, 安装 hands appstream://<id> to the desktop's opener."""
    if d.has_site:
        print('SKIP: this build names a maker\'s site', flush=True)
        sys.exit(77)
    applications = os.path.join(d.env['XDG_DATA_HOME'], 'applications')
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, 'firefox.desktop'), 'w', encoding='utf-8') as f:
        f.write('[Desktop Entry]\nType=Application\nName=Firefox\nExec=true\n')
    d.start_app()
    wid = show_main_window(d)
    d.click_in(wid, PAGE_BUTTONS['promotion'], PAGE_ROW_Y)
    time.sleep(2.0)
    d.screenshot_window(wid, 'catalogue-promotion')
    for x, y in PANEL_BUTTONS:
        d.click_in(wid, x, y)
        time.sleep(0.5)
    wanted = 'appstream://org.libreoffice.LibreOffice\nappstream://org.fcitx.Fcitx5\n'
    check(wait_until(lambda: d.opened() == wanted, 5),
          f'the 安装 buttons handed {d.opened()!r} to the opener, not {wanted!r}')
    check(d.app.poll() is None, 'the program died')
    # The catalogue was read by the helper process: nothing of libappstream (or the GLib it brings)
    # ever enters the program.
    with open(f'/proc/{d.app.pid}/maps', encoding='utf-8', errors='replace') as f:
        mapped = sorted({line.split()[-1] for line in f if 'appstream' in line or 'libxmlb' in line})
    check(not mapped, f'the program maps the catalogue library: {mapped}')


# What each language calls the program's help line and windows (translations/*.ts).
LANGUAGES = {
    'zh_TW': {'help': '顯示這份說明後結束。', 'main': 'Quorvik電腦助手', 'settings': '設定', 'reminder': '行程提醒'},
    'en': {'help': 'Show this help and exit.', 'main': 'Quorvik Desktop Assistant', 'settings': 'Settings',
           'reminder': 'Reminder'},
}


def languages(d):
    """The program started under zh_TW and English locales: its help, window titles and a tour of
    its windows in that language (screenshots for the user guide)."""
    import datetime
    import subprocess

    # xdotool's --name pattern fails on Chinese under a locale this machine does not have.
    def titled(title, size=None):
        for wid in app_windows(d):
            try:
                if d.xdotool('getwindowname', wid) == title and (not size or d.geometry(wid)[2:] == size):
                    return wid
            except Failure:
                pass
        return None

    for lang, names in LANGUAGES.items():
        d.env.update(LANG=f'{lang}.UTF-8', LC_ALL=f'{lang}.UTF-8', LANGUAGE='')
        shown = subprocess.run([d.program, '--help'], env=d.env, capture_output=True, text=True, timeout=20)
        check(names['help'] in shown.stdout, f'--help under {lang} reads {shown.stdout!r}')
        due = datetime.datetime.now().replace(microsecond=0) + datetime.timedelta(seconds=25)
        write_schedules(d, [(1, due, 'e2e ' + lang)])
        d.start_app(wait_float=False)
        icon = wait_until(lambda: tray_icon(d), 10)
        check(icon, 'no tray icon in the tray host')
        d.click_in(icon, 12, 12)

        wid = wait_until(lambda: titled(names['main'], (900, 600)), 10)
        check(wid, f'no main window titled {names["main"]!r} under {lang}')
        for page in PAGE_BUTTONS:
            d.click_in(wid, PAGE_BUTTONS[page], PAGE_ROW_Y)
            time.sleep(1.0)
            d.screenshot_window(wid, f'{lang}-page-{page}')
        tray_menu(d, '设置')
        dialog = wait_until(lambda: titled(names['settings']), 5)
        check(dialog, f'no settings dialog titled {names["settings"]!r} under {lang}')
        time.sleep(0.5)
        d.screenshot_window(dialog, f'{lang}-settings')
        d.click_in(dialog, *SETTINGS_CLOSE)
        check(wait_until(lambda: not titled(names['settings']), 5), 'the settings dialog did not close')
        reminder = wait_until(lambda: titled(names['reminder']), 40)
        check(reminder, f'no reminder titled {names["reminder"]!r} under {lang}')
        time.sleep(0.5)
        d.screenshot_window(reminder, f'{lang}-reminder')
        check(d.run_second_instance(args=['--capture']) == 0, '--capture did not end with 0')
        check(d.wait_window(CAPTURE_TITLE, 5), '--capture did not open the capture overlay')
        time.sleep(0.5)
        d.xdotool('mousemove', '--sync', 300, 200)
        d.xdotool('mousedown', 1)
        d.xdotool('mousemove', '--sync', 700, 500)
        d.xdotool('mouseup', 1)
        time.sleep(0.5)
        d.xdotool('mousemove', '--sync', 690, 520)
        time.sleep(1.5)
        d.screenshot(f'{lang}-capture-toolbar')
        d.key('Escape')
        check(d.wait_window_gone(CAPTURE_TITLE, 5), 'Escape did not close the capture overlay')
        d.app.terminate()
        check(d.wait_exit(10) is not None, f'the program under {lang} did not end when asked')


SCENARIOS = {
    'languages': languages,
    'catalogue_recommendations': catalogue_recommendations,
    'untrusted_site': untrusted_site,
    'default_build_hosts': default_build_hosts,
    'living_data': living_data,
    'holidays_disagree': holidays_disagree,
    'second_start': second_start,
    'killed_starts': killed_starts,
    'no_tray': no_tray,
    'hotkey_conflict': hotkey_conflict,
    'first_start': first_start,
    'pages': pages,
    'quit_and_kill': quit_and_kill,
    'quit_during_replies': quit_during_replies,
    'hotkey_settings': hotkey_settings,
    'data_persistence': data_persistence,
    'keyless_services': keyless_services,
    'reminders': reminders,
    'reminder_keeps_focus': reminder_keeps_focus,
    'reminder_survives_quit': reminder_survives_quit,
    'quick_search': quick_search,
}

if __name__ == '__main__':
    sys.exit(main(SCENARIOS))
