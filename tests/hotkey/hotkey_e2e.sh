#!/bin/sh
# End-to-end test of the global show/hide and capture hot keys: the real program on its own Xvfb display,
# keys pressed with xdotool, another X client (xgrabkey) holding a combination first.
# Usage: hotkey_e2e.sh <program> <xgrabkey>. Exit 77 (skipped) when Xvfb or xdotool is missing.
set -u
PROG=$1
GRAB=$2

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed; the hot-key test needs an X server of its own"
        exit 77
    fi
done

WORK=$(mktemp -d)
XPID=
PPID_PROG=
GPID=
cleanup() {
    [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
    [ -n "$GPID" ] && kill "$GPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

FAILS=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; FAILS=$((FAILS + 1)); }

# Xvfb picks a free display number itself (-displayfd), so parallel tests never share a server.
# One attempt: the server is up once a client can connect to the display it reported.
start_xvfb_once() {
    : >"$WORK/display"
    # -noreset: the server would otherwise reset whenever its last client leaves (the readiness
    # probe, the program between phases) and refuse the next client for a moment.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XPID=$!
    i=0
    while [ $i -lt 150 ]; do
        n=$(head -n 1 "$WORK/display" 2>/dev/null)
        if [ -n "$n" ] && DISPLAY=:$n xdotool getdisplaygeometry >/dev/null 2>&1; then
            export DISPLAY=:$n
            return 0
        fi
        kill -0 $XPID 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# A busy machine can lose the first server start; try three times and say what went wrong.
start_xvfb() {
    for attempt in 1 2 3; do
        start_xvfb_once && return 0
        n=$(head -n 1 "$WORK/display" 2>/dev/null)
        if kill -0 "$XPID" 2>/dev/null; then
            why="no client could connect to display :${n:-?} within 15 s"
        else
            why="Xvfb exited before it accepted clients"
        fi
        echo "Xvfb attempt $attempt failed: $why; its output:"
        sed 's/^/    /' "$WORK/xvfb.log"
        kill "$XPID" 2>/dev/null
        wait "$XPID" 2>/dev/null
        XPID=
        sleep 1
    done
    return 1
}

# Ids of the program's visible windows named $1.
visible_window() {
    for w in $(xdotool search --onlyvisible --class QuorvikPcAssist 2>/dev/null); do
        if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

main_visible() { visible_window "Quorvik电脑助手" >/dev/null; }

# Waits up to 5 s for the main window to be "shown" or "hidden".
wait_main() {
    i=0
    while [ $i -lt 50 ]; do
        if [ "$1" = shown ] && main_visible; then return 0; fi
        if [ "$1" = hidden ] && ! main_visible; then return 0; fi
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Presses $1 and expects the main window to end up $2; for "unchanged" it waits a little first.
expect_key() {
    keys=$1
    want=$2
    label=$3
    xdotool key $keys
    if [ "$want" = unchanged_hidden ]; then
        sleep 0.8
        if main_visible; then fail "$label"; else pass "$label"; fi
        return
    fi
    if [ "$want" = unchanged_shown ]; then
        sleep 0.8
        if main_visible; then pass "$label"; else fail "$label"; fi
        return
    fi
    if wait_main "$want"; then pass "$label"; else fail "$label"; fi
}

# Waits up to 10 s for the grabbing helper to say it holds its key (a busy machine is slow).
wait_grabbed() {
    i=0
    while [ $i -lt 100 ]; do
        grep -q grabbed "$1" 2>/dev/null && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

start_program() {
    home="$WORK/home$1"
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
        XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run \
        http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 no_proxy= \
        QT_QPA_PLATFORM=xcb "$PROG" >"$WORK/prog$1.log" 2>&1 &
    PPID_PROG=$!
    SETTINGS="$home/.local/share/QuorvikPcAssist/settings.dat"
    # The floating window appears once the settings are loaded and the hot key registered.
    i=0
    while [ $i -lt 100 ]; do
        visible_window Quorvik桌面助手 >/dev/null && return 0
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

stop_program() {
    kill "$PPID_PROG" 2>/dev/null
    wait "$PPID_PROG" 2>/dev/null
    PPID_PROG=
}

# Opens the settings dialog from the floating window's menu, clicks into the hot-key field (the
# show/hide one, or the capture one when $3 is "capture") and presses $1; closes with the dialog's
# own close button when $2 is "close". DIALOG_X and DIALOG_Y are left at the dialog's corner.
set_hot_key() {
    field_y=177
    [ "${3:-}" = capture ] && field_y=225
    mini=$(visible_window Quorvik桌面助手) || { fail "floating window present"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$mini")"
    xdotool mousemove $((X + 30)) $((Y + 30)) click 3
    sleep 0.5
    # 设置 is the eighth entry of the menu.
    xdotool key Down Down Down Down Down Down Down Down Return
    i=0
    dialog=
    while [ $i -lt 50 ] && [ -z "$dialog" ]; do
        dialog=$(visible_window 设置)
        sleep 0.1
        i=$((i + 1))
    done
    [ -n "$dialog" ] || { fail "settings dialog opens"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    DIALOG_X=$X
    DIALOG_Y=$Y
    xdotool mousemove $((X + 260)) $((Y + field_y)) click 1
    sleep 0.3
    xdotool key "$1"
    sleep 0.3
    if [ "$2" = close ]; then
        xdotool mousemove $((X + 629)) $((Y + 9)) click 1
        i=0
        while [ $i -lt 30 ] && visible_window 设置 >/dev/null; do
            sleep 0.1
            i=$((i + 1))
        done
    fi
    return 0
}

start_xvfb || { echo "FAIL: could not start an X server (Xvfb) for the hot-key test after 3 attempts"; exit 1; }
echo "Xvfb on $DISPLAY"

# Phase 1: the default hot key F4, lock keys, a new key from the settings dialog, a refused key.
start_program 1 || { fail "program starts"; cat "$WORK/prog1.log"; exit 1; }
# This bare display has no tray host, so the main window is the way in and shows at start.
if wait_main shown; then pass "main window shown at start without a tray"; else fail "main window shown at start without a tray"; fi
expect_key F4 hidden "F4 hides the main window"
expect_key F4 shown "F4 shows the hidden main window"
expect_key F4 hidden "F4 hides it again"
xdotool key Num_Lock
expect_key F4 shown "F4 with NumLock on shows the window"
expect_key F4 hidden "F4 with NumLock on hides it"
xdotool key Num_Lock
xdotool key Caps_Lock
expect_key F4 shown "F4 with CapsLock on shows the window"
expect_key F4 hidden "F4 with CapsLock on hides it"
xdotool key Caps_Lock

if set_hot_key a close; then
    if grep -q '<showHideHotKey>65</showHideHotKey>' "$SETTINGS" 2>/dev/null; then
        pass "settings file stores A"
    else
        fail "settings file stores A"
    fi
    expect_key ctrl+shift+a shown "Ctrl+Shift+A shows the window"
    expect_key ctrl+shift+a hidden "Ctrl+Shift+A hides it"
    expect_key a unchanged_hidden "plain A does nothing"
    expect_key F4 unchanged_hidden "F4 no longer toggles"
fi

"$GRAB" 0x62 5 >"$WORK/grab1.log" 2>&1 &
GPID=$!
if wait_grabbed "$WORK/grab1.log"; then
    if set_hot_key b close; then
        expect_key ctrl+shift+b unchanged_hidden "Ctrl+Shift+B held by another client is refused"
        # The old key was released before the refused attempt, as on Windows.
        expect_key ctrl+shift+a unchanged_hidden "after the refusal no hot key is left"
        if grep -q '<showHideHotKey>65</showHideHotKey>' "$SETTINGS" 2>/dev/null; then
            pass "refused key is not stored"
        else
            fail "refused key is not stored"
        fi
    fi
else
    fail "helper grabs Ctrl+Shift+B"
fi
kill $GPID 2>/dev/null
wait $GPID 2>/dev/null
GPID=
stop_program

# Phase 2: another client holds F4 before the program starts; the program runs without a hot key.
"$GRAB" 0xffc1 0 >"$WORK/grab2.log" 2>&1 &
GPID=$!
wait_grabbed "$WORK/grab2.log" || { fail "helper grabs F4"; cat "$WORK/grab2.log"; }
start_program 2 || { fail "program starts with F4 taken"; exit 1; }
wait_main shown || fail "main window shown at start without a tray"
expect_key F4 unchanged_shown "F4 held by another client does not reach the program"
kill $GPID 2>/dev/null
wait $GPID 2>/dev/null
GPID=
stop_program

# Phase 3: the capture key, off until set, opens the capture overlay; a key another client holds
# shows the conflict message under the capture field and opens nothing.
wait_overlay() {
    i=0
    while [ $i -lt 50 ]; do
        if [ "$1" = shown ] && visible_window screen_capture_widget >/dev/null; then return 0; fi
        if [ "$1" = gone ] && ! visible_window screen_capture_widget >/dev/null; then return 0; fi
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}
# Red pixels (the conflict message) in the row under the capture field of the open settings dialog.
capture_conflict_shown() {
    import -window root "$WORK/dialog.png" 2>/dev/null || return 1
    [ -n "${HOTKEY_E2E_KEEP:-}" ] && cp "$WORK/dialog.png" "$HOTKEY_E2E_KEEP-$1.png"
    red=$(convert "$WORK/dialog.png" -crop 330x24+$((DIALOG_X + 170))+$((DIALOG_Y + 238)) +repage \
        -fuzz 15% -fill black +opaque 'rgb(220,0,0)' -fill white -opaque 'rgb(220,0,0)' -format '%[fx:mean]' info: 2>/dev/null)
    [ -n "$red" ] && [ "$red" != 0 ]
}
start_program 3 || { fail "program starts for the capture key"; exit 1; }
wait_main shown || fail "main window shown at start without a tray"
xdotool key ctrl+shift+c
if wait_overlay shown; then fail "no capture key before one is set"; else pass "no capture key before one is set"; fi
if set_hot_key c keep capture; then
    if capture_conflict_shown free; then fail "a free capture key shows no conflict"; else pass "a free capture key shows no conflict"; fi
    xdotool mousemove $((DIALOG_X + 629)) $((DIALOG_Y + 9)) click 1
    if grep -q '<captureHotKey>67</captureHotKey>' "$SETTINGS" 2>/dev/null; then
        pass "settings file stores the capture key C"
    else
        fail "settings file stores the capture key C"
    fi
    xdotool key ctrl+shift+c
    if wait_overlay shown; then pass "Ctrl+Shift+C opens the capture overlay"; else fail "Ctrl+Shift+C opens the capture overlay"; fi
    xdotool key Escape
    if wait_overlay gone; then pass "Escape closes the overlay"; else fail "Escape closes the overlay"; fi
    wait_main shown || fail "the main window comes back after the capture"
    expect_key F4 hidden "F4 still hides the main window beside the capture key"
fi
"$GRAB" 0x64 5 >"$WORK/grab3.log" 2>&1 &
GPID=$!
if wait_grabbed "$WORK/grab3.log"; then
    if set_hot_key d keep capture; then
        if capture_conflict_shown taken; then pass "capture key held by another client shows the conflict"; else fail "capture key held by another client shows the conflict"; fi
        xdotool mousemove $((DIALOG_X + 629)) $((DIALOG_Y + 9)) click 1
        xdotool key ctrl+shift+d
        if wait_overlay shown; then fail "refused capture key opens nothing"; else pass "refused capture key opens nothing"; fi
        if grep -q '<captureHotKey>67</captureHotKey>' "$SETTINGS" 2>/dev/null; then
            pass "refused capture key is not stored"
        else
            fail "refused capture key is not stored"
        fi
    fi
else
    fail "helper grabs Ctrl+Shift+D"
fi
kill $GPID 2>/dev/null
wait $GPID 2>/dev/null
GPID=
stop_program

if [ $FAILS -ne 0 ]; then
    echo "$FAILS check(s) failed"
    exit 1
fi
echo "all hot-key checks passed"
exit 0
