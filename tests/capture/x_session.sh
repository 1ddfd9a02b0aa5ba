# Sourced by the run_on_*.sh scripts once they have started an X server in the background ($server,
# which reports its display number into $work/display and writes $server_log): waits for it, starts
# openbox when installed, runs the program ("$@") and takes it all down again. A server that does
# not come up ends the run with $failure_code (77, "skipped", where that is no fault of the program).
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "$failure_text"; tail -n 20 "$server_log"; exit "$failure_code"
    fi
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
echo "running on display $DISPLAY"

if command -v openbox >/dev/null 2>&1; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
fi

QT_QPA_PLATFORM=xcb "$@"
exit $?
