#!/bin/sh
# Windows build of the assistant, cross-compiled on Debian:
#   build.sh HOST_BUILD OUT
# 1. Qt Base for x86_64-w64-mingw32, then libical, libzip, zlib, leptonica and tesseract, built once
#    into a cache outside the repository (build-qt.sh, build-libs.sh);
# 2. the program and its unit tests, cross-built into OUT/build with the pictures rendered by the
#    native build HOST_BUILD (its tools/svgrender);
# 3. the portable folder OUT/QuorvikPcAssist (program, text recognition module and its language
#    data, Qt DLLs and plug-ins, mingw runtime, Resources) and the installer
#    OUT/QuorvikPcAssist-<version>-setup.exe (NSIS).
#   build.sh --start-qt HOST_BUILD OUT
# starts step 1 in the background at the lowest priority (log: OUT/qt-build.log) and returns at
# once, so that Qt builds beside the native build; a later build.sh waits for it.
# Exits 77 with the reason when Qt or the libraries for Windows cannot be had (download or build
# failed): that is no fault of the project. A failure of the program's own build exits 1.
# Cache: $QPA_WINDOWS_CACHE, else ~/.cache/quorvik-pc-assist/windows.
# QPA_WINDOWS_QT_BUDGET (seconds): how long Qt and the libraries may take, counted from --start-qt
# where it ran (the deadline is kept in OUT/qt-deadline), else from now. Past it the Windows steps
# are skipped; the next run resumes the Qt build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=all
case ${1:-} in --start-qt|--qt-only) mode=${1#--}; shift ;; esac
host=$(cd "${1:?usage: build.sh [--start-qt] HOST_BUILD OUT}" && pwd)
mkdir -p "${2:?usage: build.sh HOST_BUILD OUT}"
out=$(cd "$2" && pwd)
cache=${QPA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/quorvik-pc-assist/windows}
qt=$cache/qt6-mingw
libs=$cache/libs-mingw
triple=x86_64-w64-mingw32
skip() { echo "SKIPPED: Windows build: $*"; exit 77; }
elapsed() { echo "$(( $(date +%s) - $1 )) s"; }

# --- 1. Qt and the libraries -----------------------------------------------------------------------
t=$(date +%s)
mkdir -p "$cache"
if [ $mode = start-qt ]; then
  rm -f "$out/qt-deadline"
  [ -z "${QPA_WINDOWS_QT_BUDGET:-}" ] || echo $((t + QPA_WINDOWS_QT_BUDGET)) >"$out/qt-deadline"
  # Nothing to start while another build holds the cache (it is the one to wait for).
  if flock -n "$cache/lock" true; then
    nohup setsid nice -n 19 sh "$here/build.sh" --qt-only "$host" "$out" </dev/null >"$out/qt-build.log" 2>&1 &
    echo "Qt for Windows: building in the background (log: $out/qt-build.log)"
  fi
  exit 0
fi
if [ -s "$out/qt-deadline" ]; then
  export QPA_WINDOWS_QT_DEADLINE=$(cat "$out/qt-deadline")
elif [ -n "${QPA_WINDOWS_QT_BUDGET:-}" ]; then
  export QPA_WINDOWS_QT_DEADLINE=$((t + QPA_WINDOWS_QT_BUDGET))
fi
# How long flock may wait for the cache: until the deadline, if there is one.
lock_wait() {
  [ -n "${QPA_WINDOWS_QT_DEADLINE:-}" ] || return 0
  left=$((QPA_WINDOWS_QT_DEADLINE - $(date +%s)))
  [ $left -gt 0 ] || left=1
  echo "-w $left"
}
rc=0
# A build started with --start-qt holds the lock until it ends.
flock -E 124 $(lock_wait) "$cache/lock" sh "$here/build-qt.sh" "$qt" || rc=$?
case $rc in
  0) echo "Qt for Windows ready: $(elapsed "$t")" ;;
  3) skip "Qt for Windows could not be fetched or built (see above)" ;;
  124) [ ! -f "$out/qt-build.log" ] || tail -n 3 "$out/qt-build.log"
       skip "the Qt build started at configure time did not finish in the time given to it (QPA_WINDOWS_QT_BUDGET); the next run resumes it" ;;
  *) skip "the Qt build failed (logs in $cache/qtbase-build)" ;;
esac
# The libraries follow Qt, in the background build too.
t=$(date +%s)
rc=0
flock -E 124 $(lock_wait) "$cache/lock" sh "$here/build-libs.sh" "$libs" || rc=$?
case $rc in
  0) echo "Libraries for Windows ready: $(elapsed "$t")" ;;
  3) skip "the libraries for Windows could not be fetched or built (see above)" ;;
  124) skip "the libraries' build started at configure time did not finish in the time given to it (QPA_WINDOWS_QT_BUDGET)" ;;
  *) skip "the build of the libraries for Windows failed (logs in $cache/libs-build)" ;;
esac
[ $mode = all ] || exit 0

for tool in $triple-g++-posix $triple-objdump makensis; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$host/tools/svgrender" ] || { echo "no native build with tools/svgrender in $host" >&2; exit 1; }

# --- 2. The program and its unit tests ---------------------------------------------------------------
t=$(date +%s)
launcher=
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# pkg-config (text recognition) looks only at the libraries for Windows.
PKG_CONFIG_LIBDIR=$libs/lib/pkgconfig PKG_CONFIG_PATH= \
  cmake -S "$root" -B "$out/build" -G Ninja $launcher \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$qt;$libs" -DCMAKE_PREFIX_PATH="$qt;$libs" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQPA_HOST_BUILD_DIR="$host" -DQPA_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh;$qt" >"$out/configure.log" 2>&1 \
  || { cat "$out/configure.log"; exit 1; }
cmake --build "$out/build" || exit 1
echo "Program and unit tests for Windows built: $(elapsed "$t")"

# --- 3. Portable folder and installer ----------------------------------------------------------------
app=$out/QuorvikPcAssist
rm -rf "$app"
mkdir -p "$app/platforms" "$app/imageformats" "$app/styles" "$app/tls" "$app/translations"
# qpa-ocr.exe reads text for the program (HelperProcessTextRecognition) with qpa_ocr.dll beside it.
cp "$out/build/bin/QuorvikPcAssist.exe" "$out/build/bin/qpa-ocr.exe" "$out/build/bin/qpa_ocr.dll" "$app/"
cp -r "$out/build/bin/Resources" "$out/build/bin/tessdata" "$app/"
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$app/platforms/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$qt/plugins/imageformats/qico.dll" \
   "$qt/plugins/imageformats/qgif.dll" "$app/imageformats/"
cp "$qt/plugins/styles/"*.dll "$app/styles/"
cp "$qt/plugins/tls/qschannelbackend.dll" "$app/tls/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qtbase_zh_TW.qm \
   "$app/translations/" 2>/dev/null || true
# Plug-ins beside the program; the Simplified and Traditional Chinese texts of Qt's own dialogs in
# translations/ (English is Qt's own language).
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$app/qt.conf"

# Every DLL the program and its plug-ins import, found among Qt's and the mingw runtime's.
dll_dirs="$qt/bin $(dirname "$($triple-gcc-posix -print-libgcc-file-name)") /usr/$triple/lib /usr/$triple/bin"
imports() { $triple-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=$(find "$app" -name '*.exe' -o -name '*.dll')
while [ -n "$pending" ]; do
  next=
  for f in $pending; do
    for dll in $(imports "$f"); do
      [ -e "$app/$dll" ] && continue
      for d in $dll_dirs; do
        if [ -f "$d/$dll" ]; then
          cp "$d/$dll" "$app/"
          next="$next $app/$dll"
          break
        fi
      done
    done
  done
  pending=$next
done
for need in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$app/$need" ] || { echo "portable folder lacks $need" >&2; exit 1; }
done

version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup=$out/QuorvikPcAssist-$version-setup.exe
find "$app" -maxdepth 1 -type f -printf 'Delete "$INSTDIR\\%f"\n' >"$out/installed-files.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DAPP_DIR="$app" -DAPP_VERSION="$version" \
  -DAPP_ICON="$out/build/src/app/QuorvikPcAssist.ico" -DFILE_LIST="$out/installed-files.nsh" \
  -DOUT_FILE="$setup" "$here/installer.nsi" || exit 1
echo "Portable folder: $app ($(du -sh "$app" | cut -f1))"
echo "Installer: $setup ($(du -h "$setup" | cut -f1))"
