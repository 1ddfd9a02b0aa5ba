#!/bin/sh
# End to end: the Windows installer (tools/windows/build.sh OUT) and the program it installs, under
# Wine on a private Xvfb with openbox and a tint2 tray. The unattended install must lay out the
# program, its Start-menu entry and the autostart value; the program must start, put its icon in
# the tray and show the floating window, toggle the main window with the hot key F4
# (RegisterHotKey through Wine), write its settings to the roaming application-data folder, and a
# second start must end at once with 0; the uninstaller must remove the program and leave the data
# folder. Screenshots go to OUT/wine-e2e/. Exit 77 (skipped) without a Windows build, Wine or Xvfb.
set -u
out=${1:?usage: wine_e2e.sh WINDOWS_OUT}
wine=${QPA_WINE:-/usr/lib/wine/wine64}
setup=$(ls "$out"/QuorvikPcAssist-*-setup.exe 2>/dev/null | head -n 1)
for tool in Xvfb xdotool xwininfo xclip openbox tint2 import identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
[ -x "$wine" ] || { echo "SKIPPED: $wine is missing (Debian package wine64)"; exit 77; }
[ -n "$setup" ] || { echo "SKIPPED: no Windows installer in $out (see windows_build)"; exit 77; }

shots=$out/wine-e2e
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine is asked to use no proxy so that nothing leaves the machine: requests go to a closed port.
export http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 no_proxy=
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
xvfb= wm= tray= prog=
cleanup() {
    "${wine%/*}/wineserver" -k >/dev/null 2>&1
    for p in $prog $tray $wm $xvfb; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fails=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; fails=$((fails + 1)); }
# wait_for SECONDS COMMAND...: polls COMMAND every 0.2 s.
wait_for() {
    n=$(($1 * 5))
    shift
    while [ $n -gt 0 ]; do
        "$@" && return 0
        sleep 0.2
        n=$((n - 1))
    done
    return 1
}
shot() { import -display "$DISPLAY" -window root "$shots/$1.png" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 10 test -s "$work/display" || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")
openbox >/dev/null 2>&1 &
wm=$!
# A panel at the bottom with a tray (S) and a clock, as on the Linux e2e desktop.
printf '%s\n' 'panel_items = TSC' 'panel_position = bottom right horizontal' 'panel_size = 40% 32' \
    'systray_icon_size = 24' 'background_color = #2b3a4a 100' >"$work/tint2rc"
tint2 -c "$work/tint2rc" >"$work/tint2.log" 2>&1 &
tray=$!
# The tray must own its selection before the program starts, or the icon has no host.
tray_owner() { grep -q Systray "$work/tint2.log"; }
wait_for 10 tray_owner || fail "tint2 tray host starts"

# Wine's desktop process (which also hosts the tray) takes the display it is started with, so the
# prefix is made once the X server runs.
mkdir -p "$WINEPREFIX"
"${wine%/*}/wineserver" -p </dev/null >/dev/null 2>&1
sh "$(dirname "$0")/../../tools/windows/wine-prefix.sh" "$wine"
# Unit tests that need the Windows platform on a desktop: the input method around the hot-key
# fields, and the hot key while a native file dialog runs its own loop. First, on the fresh desktop:
# after the checks below, a window of theirs could keep Wine's keyboard focus from the test's dialog.
# Qt is the first of the prefixes (the libraries built beside it follow).
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$out/build/CMakeCache.txt")
qt=${qt%%;*}
for test in inputmethod_win hotkey_win; do
    testexe=$(find "$out/build" -name "tst_$test.exe" | head -n 1)
    if [ -n "$testexe" ] && QT_QPA_PLATFORM=windows sh "$(dirname "$0")/../../tools/windows/wine-run.sh" "$qt" "$testexe" \
        >"$work/$test.log" 2>&1 && ! grep -q '^SKIP' "$work/$test.log"; then
        pass "$test on the Windows platform"
    else
        fail "$test on the Windows platform"
        cat "$work/$test.log"
    fi
done
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData 2>/dev/null | grep -v /Public/ | head -n 1)
[ -n "$profile" ] || { echo "FAIL: Wine prefix has no user profile"; exit 1; }
settings=$profile/Roaming/QuorvikPcAssist/settings.dat
installed=$profile/Local/Programs/QuorvikPcAssist
exe=$installed/QuorvikPcAssist.exe
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# The checks below name the windows by their Simplified titles: the program is told its language,
# whatever Wine makes of this machine's locale.
mkdir -p "${settings%/*}"
printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<torvel_settings><common><interfaceLanguage>zh_CN</interfaceLanguage></common></torvel_settings>' >"$settings"

# Unattended install with autostart.
"$wine" "$setup" /S /AUTOSTART </dev/null >/dev/null 2>&1
if [ -f "$exe" ] && [ -f "$installed/platforms/qwindows.dll" ] && [ -f "$installed/Qt6Widgets.dll" ] \
   && [ -d "$installed/Resources" ]; then
    pass "installer lays out the program folder"
else
    fail "installer lays out the program folder"
fi
# The entry is named in the installer's language, which follows Wine's.
start_entries() { ls "$profile/Roaming/Microsoft/Windows/Start Menu/Programs/" 2>/dev/null | grep -c '^Quorvik.*\.lnk$'; }
if [ "$(start_entries)" = 1 ]; then
    pass "Start-menu entry"
else
    fail "Start-menu entry"
fi
if "$wine" reg query "$run_key" /v QuorvikPcAssist 2>/dev/null | grep -q 'QuorvikPcAssist.exe'; then
    pass "autostart value"
else
    fail "autostart value"
fi

# Windows of the program: Wine names the X window after the Windows title (the floating window's
# is the short product name).
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
floating_shown() { [ -n "$(window_named 'Quorvik桌面助手')" ]; }
main_shown() { [ -n "$(window_named 'Quorvik电脑助手')" ]; }
main_hidden() { ! main_shown; }
# Wine docks a tray icon as a small X window of its own, which tint2 embeds in a window of its panel.
# Wine may place it at a wrong offset inside that window for a while (its root position negated),
# so the check asks where it is in the window tree, not where it shows.
tray_icon() {
    for panel in $(xdotool search --class '^tint2$' 2>/dev/null); do
        xwininfo -tree -id "$panel" 2>/dev/null | grep -Eq '"(explorer\.exe|quorvikpcassist\.exe)"' && return 0
    done
    return 1
}

"$wine" "$exe" >"$work/first.log" 2>&1 &
prog=$!
if wait_for 60 floating_shown; then pass "starts and shows the floating window"; else fail "floating window shown"; fi
if wait_for 10 tray_icon; then
    pass "tray icon docked in the tray"
else
    fail "tray icon docked in the tray"
    for panel in $(xdotool search --class '^tint2$' 2>/dev/null); do xwininfo -tree -id "$panel"; done
fi
sleep 1
shot started
if main_hidden; then pass "main window hidden after start"; else fail "main window hidden after start"; fi

# Wine sees a registered hot key only in key events of its own windows (it has no grab on the X
# root window), and the floating window takes no focus: the press is sent to it.
press_f4() {
    mini=$(window_named 'Quorvik桌面助手')
    xdotool key --window "$mini" F4
}
# f4_until CHECK: presses F4 until CHECK holds. Wine makes a new X window for the floating window
# when the main window comes or goes (see floating_menu), and a press sent meanwhile is lost; a
# press that arrived changes the state, so none is sent twice.
f4_until() {
    for try in 1 2 3; do
        press_f4
        wait_for 5 "$1" && return 0
    done
    return 1
}
if f4_until main_shown; then pass "F4 shows the main window"; else fail "F4 shows the main window"; fi
sleep 1
shot main-shown
if f4_until main_hidden; then pass "F4 hides the main window"; else fail "F4 hides the main window"; fi
if f4_until main_shown; then pass "F4 shows it again"; else fail "F4 shows it again"; fi

if wait_for 10 test -s "$settings" && grep -q '<first_run>0</first_run>' "$settings"; then
    pass "settings written to %APPDATA%\\QuorvikPcAssist\\settings.dat"
else
    fail "settings written to %APPDATA%\\QuorvikPcAssist\\settings.dat"
    find "$WINEPREFIX/drive_c/users" -name settings.dat
fi

# The single-instance lock: in the local application-data folder, one per session; not in the
# user's home folder.
home=${profile%/AppData}
lock=$(ls "$profile"/Local/QuorvikPcAssist/torvel_tool_kit_mutex-session*.lock 2>/dev/null | head -n 1)
if [ -n "$lock" ] && [ -z "$(ls "$home"/*.lock 2>/dev/null)" ]; then
    pass "instance lock in %LOCALAPPDATA%\\QuorvikPcAssist"
else
    fail "instance lock in %LOCALAPPDATA%\\QuorvikPcAssist"
    find "$home" -name '*.lock'
fi

# Every window for a person to look at (OUT/wine-e2e/*.png).
# The shown windows of any class: Wine names the program's after it, but the tray's menu belongs to
# Wine's tray host. A window that goes while xdotool walks the tree makes it fail: it is asked again.
visible_windows() {
    for try in 1 2 3 4 5; do
        xdotool search --onlyvisible --class . >"$work/windows" 2>/dev/null && break
    done
    sort "$work/windows"
}
titled() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
untitled() { ! titled "$1"; }
# new_window BEFORE: a window shown since the list BEFORE was taken (the largest when several).
# The floating window's new X window (see floating_menu) is no menu.
new_window() {
    for w in $(visible_windows | comm -13 "$1" -); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" != 'Quorvik桌面助手' ] || continue
        echo "$(xwininfo -id "$w" 2>/dev/null | awk '/Height:/ {print $2}') $w"
    done | sort -n | tail -n 1 | cut -d' ' -f2
}
# click_at WINDOW X Y [BUTTON]: an empty WINDOW means the root window.
click_at() { xdotool mousemove ${1:+--window "$1"} "$2" "$3" click "${4:-1}"; }
# floating_menu: the floating window's menu. Wine makes a new X window for the floating window when
# its stay-on-top flag changes (whenever another window takes the focus), so the id just looked up
# may be gone by the click: the click goes to where the window is.
# Under Wine a click may also go by unheeded: a menu that does not come is asked for again.
floating_menu() {
    for try in 1 2 3; do
        X=
        eval "$(xdotool getwindowgeometry --shell "$(window_named 'Quorvik桌面助手')" 2>/dev/null)"
        [ -n "$X" ] && open_menu "floating window menu" "" $((X + 40)) $((Y + 40))
        [ -n "$menu" ] && return 0
        sleep 0.5
    done
    return 1
}
# close_by_click TITLE X Y CHECK [TRIES]: clicks the window at X,Y (a negative one from its right or
# bottom edge) until it goes; Wine sometimes lets the first click on an inactive window only
# activate it.
close_by_click() {
    for try in $(seq "${5:-3}"); do
        w=$(window_named "$1")
        [ -n "$w" ] || return 0
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
        x=$2 y=$3
        [ "$x" -ge 0 ] || x=$((WIDTH + x))
        [ "$y" -ge 0 ] || y=$((HEIGHT + y))
        click_at "$w" "$x" "$y"
        wait_for 3 untitled "$1" && return 0
    done
    fail "$4"
}
main=$(window_named 'Quorvik电脑助手')
for page in 89:websites 269:programs 449:calendar 629:weather 809:software; do
    click_at "$main" "${page%%:*}" 105
    sleep 1
    shot "page-${page#*:}"
done
kill -0 "$prog" 2>/dev/null && pass "every page opens" || fail "every page opens"
menu_shown() { menu=$(new_window "$work/before"); [ -n "$menu" ]; }
# open_menu NAME WINDOW X Y: right-clicks WINDOW at X,Y and waits for the menu; its id in $menu.
open_menu() {
    visible_windows >"$work/before"
    click_at "$2" "$3" "$4" 3
    menu=
    wait_for 5 menu_shown
    sleep 0.5
    shot "$(echo "$1" | tr ' ' -)"
}
# choose ENTRY: clicks the entry (index in the tray menu's order, separators after 5 and 11).
choose() {
    [ -n "$menu" ] || return 1
    click_at "$menu" 40 $((14 + 26 * $1 + 7 * (($1 >= 5) + ($1 >= 11)))) 1
}
# Escape goes to the menu itself: Wine's pop-up need not have the keyboard.
menu_gone() { [ -z "$menu" ] || ! xwininfo -id "$menu" 2>/dev/null | grep -q IsViewable; }
close_menu() {
    xdotool key ${menu:+--window "$menu"} Escape 2>/dev/null
    wait_for 5 menu_gone
}
floating_menu
close_menu
# window_shot TITLE NAME ENTRY: opens the window from the floating window's menu and shows it.
window_shot() {
    floating_menu >/dev/null
    choose "$3"
    if wait_for 10 titled "$1"; then
        pass "$2 opens"
    else
        fail "$2 opens"
    fi
    sleep 1
    shot "$2"
}
window_shot '设置' settings 7
close_by_click '设置' 629 9 "settings dialog closes"
window_shot '关于' about 10
close_by_click '关于' 629 9 "about dialog closes"
window_shot 'screen_capture_widget' capture-overlay 6
xdotool key --window "$(window_named 'screen_capture_widget')" Escape
wait_for 5 untitled screen_capture_widget || fail "capture overlay closes on Escape"
# The window under the pointer. Wine has no DWM frame bounds, so the program takes the window's
# rectangle as Wine keeps it, which may differ from the window manager's frame by a few pixels:
# the wheel goes out from notepad's edit control to its window, a click takes it, Ctrl+C copies it.
"$wine" notepad >/dev/null 2>&1 &
editor=
editor_shown() { editor=$(xdotool search --onlyvisible --class '^notepad\.exe$' 2>/dev/null | head -n 1); [ -n "$editor" ]; }
wait_for 20 editor_shown
# Text for the recognition below, typed while notepad is new and in front: no capitals, as the
# Shift that xdotool presses for them can stay down in Wine and turn the later F4 into Shift+F4.
# Notepad's small fixed font reads less surely than the measured text; the digits are checked.
timeout 10 xdotool windowactivate --sync "$editor" 2>/dev/null
xdotool type --delay 20 'quorvik 2026 ocr 12345   '
frame=$(xwininfo -tree -id "$editor" 2>/dev/null | awk '/Parent window id/ {print $4}')
frame_size=$(xwininfo -id "$frame" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
# capture_over_editor: opens the capture overlay from the floating window's menu; notepad's position
# is then in X and Y.
capture_over_editor() {
    floating_menu >/dev/null
    choose 6
    wait_for 10 titled screen_capture_widget || return 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$editor")"
}
# clipboard TARGET: what the clipboard holds as TARGET. As X programs do, the targets are asked
# first: Wine converts only to a target it has listed.
clipboard() {
    xclip -selection clipboard -t TARGETS -o >/dev/null 2>&1
    xclip -selection clipboard -t "$1" -o 2>/dev/null
}
if capture_over_editor; then
    xdotool mousemove $((X + 200)) $((Y + 200)) sleep 0.3 mousemove $((X + 210)) $((Y + 210)) sleep 0.8 \
        click 4 sleep 0.5 click 1 sleep 0.8
    shot window-selected
    xdotool key --window "$(window_named screen_capture_widget)" ctrl+c
    wait_for 5 untitled screen_capture_widget
    copied=
    pasted() {
        clipboard image/png >"$shots/window-copied.png"
        copied=$(identify -format '%wx%h' "$shots/window-copied.png" 2>/dev/null)
        [ -n "$copied" ]
    }
    wait_for 10 pasted
    near() { d=$(($1 - $2)); [ ${d#-} -le 8 ]; }
    if [ -n "$copied" ] && near "${copied%x*}" "${frame_size%x*}" && near "${copied#*x}" "${frame_size#*x}"; then
        pass "window under the pointer selected and copied ($copied, its frame $frame_size)"
    else
        fail "window under the pointer selected and copied (${copied:-nothing}, its frame $frame_size)"
    fi
else
    fail "capture overlay opens over notepad"
fi
# Text recognition with the module and language data the installer laid out: the line typed into
# notepad is selected with a drag and read with Ctrl+T; the 文字识别 window's 复制 button copies the
# text, read back from the X clipboard. The main window, hidden during the capture and shown again
# as the overlay closes, lies where the 文字识别 window opens: it must not cover it.
main_shown || f4_until main_shown
if capture_over_editor; then
    xdotool mousemove $((X + 4)) $((Y + 2)) mousedown 1 mousemove $((X + 80)) $((Y + 12)) sleep 0.1 \
        mousemove $((X + 200)) $((Y + 21)) sleep 0.1 mouseup 1 sleep 0.5
    shot text-selected
    xdotool key --window "$(window_named screen_capture_widget)" ctrl+t
    read_text=
    text_read() {
        w=$(window_named '文字识别')
        [ -n "$w" ] || return 1
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
        click_at "$w" $((WIDTH - 130)) $((HEIGHT - 22))
        sleep 0.3
        read_text=$(clipboard UTF8_STRING)
        # The pipeline is checked here (module, data, window, clipboard); how well it reads, by
        # the benchmark: the English data reads this font's 2026 as 2626, or drops the k, at times.
        case $read_text in *quorvi*ocr*12345*) return 0 ;; esac
        return 1
    }
    if wait_for 20 text_read; then
        pass "text recognised in a selection ($(echo "$read_text" | tr '\n' ' '))"
    else
        fail "text recognised in a selection (${read_text:-nothing})"
    fi
    shot text-recognition
    close_by_click '文字识别' -40 -20 "text recognition window closes"
else
    fail "capture overlay opens for text recognition"
fi
"$wine" taskkill /F /IM notepad.exe >/dev/null 2>&1
# The tray's menu last: it reaches up over the floating window, where a menu left open would take
# the clicks above.
icon=
for panel in $(xdotool search --class '^tint2$' 2>/dev/null); do
    icon=$(xwininfo -tree -id "$panel" 2>/dev/null | grep -E '"(explorer\.exe|quorvikpcassist\.exe)"' \
        | awk '{print $1}' | head -n 1)
    [ -z "$icon" ] || break
done
[ -z "$icon" ] || { open_menu "tray menu" "$icon" 8 8; close_menu; }

# A second start finds the first one and ends with 0 without a window of its own.
"$wine" "$exe" >"$work/second.log" 2>&1 &
second=$!
second_done() { ! kill -0 "$second" 2>/dev/null; }
if wait_for 30 second_done; then
    wait "$second"
    rc=$?
    if [ $rc -eq 0 ]; then pass "second start exits 0"; else fail "second start exits 0 (got $rc)"; fi
else
    kill "$second" 2>/dev/null
    fail "second start ends"
fi
kill -0 "$prog" 2>/dev/null && pass "first instance still runs" || fail "first instance still runs"
shot end

# A killed instance leaves its lock behind; the next start takes it over. That start shows a
# reminder due a few seconds later, while another program has the keyboard, then quits from its menu, which removes the lock.
"$wine" taskkill /F /IM QuorvikPcAssist.exe >/dev/null 2>&1
wait "$prog" 2>/dev/null
if [ -n "$lock" ] && [ -f "$lock" ]; then pass "a killed instance leaves its lock"; else fail "a killed instance leaves its lock"; fi
due=$(date -d '+25 seconds' '+%Y-%m-%d %H:%M:%S')
printf '<torvel>\n    <schedule type="1" datetime="%s" description="Wine提醒"/>\n</torvel>\n' "$due" \
    >"${settings%/*}/schedules.dat"
"$wine" "$exe" >"$work/third.log" 2>&1 &
prog=$!
if wait_for 60 floating_shown; then pass "starts again after a killed instance"; else fail "starts again after a killed instance"; fi
# The reminder comes while the user types in another program (Wine's notepad): that program keeps
# the keyboard, and the keys meant for it do not dismiss the reminder.
"$wine" notepad >/dev/null 2>&1 &
editor_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$editor" ]; }
wait_for 20 editor_shown && timeout 10 xdotool windowactivate --sync "$editor" >/dev/null 2>&1
typing_first=
untitled '日程提醒' && [ -n "$editor" ] && wait_for 5 editor_active && typing_first=yes
if wait_for 40 titled '日程提醒'; then
    pass "reminder pops up"
else
    fail "reminder pops up"
fi
sleep 1
shot reminder
if [ -z "$typing_first" ]; then
    fail "another program has the keyboard before the reminder comes"
elif editor_active; then
    pass "the program typed in keeps the keyboard when the reminder comes"
    xdotool key space Return Escape
    sleep 1
    if titled '日程提醒'; then pass "its keys leave the reminder"; else fail "its keys leave the reminder"; fi
else
    fail "the program typed in keeps the keyboard when the reminder comes"
fi
# Its 确定 button, at the bottom right as on Linux. The tray's balloon announcing the reminder (Wine's
# own, as on Windows without a desktop notification service) may cover it for its 10 s.
close_by_click '日程提醒' -46 -27 "确定 closes the reminder" 6
"$wine" taskkill /F /IM notepad.exe >/dev/null 2>&1
prog_done() { ! kill -0 "$prog" 2>/dev/null; }
# 退出 from the floating window's menu; Wine's pop-up is sometimes found late, and the click then
# lands on another entry, so more tries are allowed (the test is about the lock, not the menu).
quit_from_menu() {
    floating_menu >/dev/null
    choose 12 && wait_for 20 prog_done
}
if { quit_from_menu || quit_from_menu || quit_from_menu; } && [ -n "$lock" ] && [ ! -e "$lock" ]; then
    pass "quitting removes the lock"
else
    fail "quitting removes the lock"
fi

# The uninstaller (run in place so that it can be waited for) ends the program, removes it, its
# Start-menu entry and autostart value, and leaves the data folder.
"$wine" "$installed/uninstall.exe" /S "_?=$("$wine" winepath -w "$installed" 2>/dev/null)" \
    </dev/null >/dev/null 2>&1
if [ ! -e "$exe" ] && [ ! -e "$installed/Resources" ] \
   && [ "$(start_entries)" = 0 ]; then
    pass "uninstaller removes the program"
else
    fail "uninstaller removes the program"
fi
if "$wine" reg query "$run_key" /v QuorvikPcAssist >/dev/null 2>&1; then
    fail "uninstaller removes the autostart value"
else
    pass "uninstaller removes the autostart value"
fi
if grep -q '<first_run>0</first_run>' "$settings" 2>/dev/null; then
    pass "uninstaller leaves the data folder"
else
    fail "uninstaller leaves the data folder"
fi

echo "screenshots: $shots"
if [ $fails -ne 0 ]; then
    echo "$fails check(s) failed"
    sed 's/^/program: /' "$work/first.log" | tail -n 20
    exit 1
fi
echo "all Wine end-to-end checks passed"
