#!/bin/sh
# Runs a program on a private X server with two monitors side by side (Xorg's dummy driver):
# 2560x1440 on the left, 1920x1080 on the right, top edges aligned, so below the right one lies
# a part of the desktop no monitor shows. Xvfb has one monitor only. Exits 77, "skipped", when
# Xorg or the dummy driver is missing or Xorg may not start (it wants root or a console).
# QPA_SCREEN_FACTORS: each monitor's ratio, "DUMMY0=1.5,DUMMY1=1" (commas: CTest splits at ';').
command -v Xorg >/dev/null 2>&1 || { echo "skipped: Xorg is not installed"; exit 77; }
driver=$(find /usr/lib/xorg/modules/drivers -name 'dummy_drv.so' 2>/dev/null | head -n 1)
[ -n "$driver" ] || { echo "skipped: the Xorg dummy driver is not installed"; exit 77; }

work=$(mktemp -d) || exit 1
cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
  Option "Monitor-DUMMY0" "left"
  Option "Monitor-DUMMY1" "right"
EndSection
Section "Monitor"
  Identifier "left"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "2560x1440" 312.25 2560 2752 3024 3488 1440 1443 1448 1493 -hsync +vsync
  Option "PreferredMode" "2560x1440"
  Option "Position" "0 0"
  Option "Primary" "true"
EndSection
Section "Monitor"
  Identifier "right"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Option "PreferredMode" "1920x1080"
  Option "Position" "2560 0"
  Option "Enable" "true"
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "left"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4480 1440
  EndSubSection
EndSection
CONF

Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work" -noreset -nolisten tcp -novtswitch \
    -logfile "$work/xorg.log" 3>"$work/display" >"$work/xorg.out" 2>&1 &
server=$!
server_log="$work/xorg.out"
failure_text="skipped: Xorg did not start:"
failure_code=77
[ -n "$QPA_SCREEN_FACTORS" ] && QT_SCREEN_SCALE_FACTORS=$(echo "$QPA_SCREEN_FACTORS" | tr , ';') && export QT_SCREEN_SCALE_FACTORS
. "$(dirname "$0")/x_session.sh"
