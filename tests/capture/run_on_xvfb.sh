#!/bin/sh
# Runs a program on a private Xvfb display (with openbox when installed); exits 77, "skipped",
# when Xvfb or the X tools the program drives are missing.
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d) || exit 1
# Xvfb picks a free display itself and reports its number on file descriptor 3.
# QPA_XVFB_ARGS: more of its options, such as "-extension MIT-SHM" for a display without shared memory.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 ${QPA_XVFB_SCREEN:-1280x800x24} -nolisten tcp $QPA_XVFB_ARGS 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
server_log="$work/xvfb.log"
failure_text="Xvfb did not start:"
failure_code=1
. "$(dirname "$0")/x_session.sh"
