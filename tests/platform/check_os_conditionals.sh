#!/bin/sh
# Usage: check_os_conditionals.sh SOURCE_DIR
# Operating-system code lives behind src/platform (one body per system, chosen by CMake): fails on
# a preprocessor conditional that tests the system or its C library anywhere else under src.
set -u
source_dir=$1
[ -d "$source_dir/src" ] || { echo "no src folder in $source_dir"; exit 1; }
cd "$source_dir" || exit 1
systems='Q_OS_[A-Za-z0-9_]+|_WIN32|_WIN64|WIN32|WIN64|__WIN32__|__WINDOWS__|__CYGWIN__|__MINGW32__|__MINGW64__'
systems="$systems"'|__linux__|__linux|linux|__gnu_linux__|__GLIBC__|__ANDROID__|__APPLE__|__MACH__'
systems="$systems"'|__unix__|__unix|unix|__FreeBSD__|__NetBSD__|__OpenBSD__|__DragonFly__|__HAIKU__|__sun|_AIX'
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' --include='*.hpp' --include='*.in' \
    "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|elifdef|elifndef)([^A-Za-z0-9_].*)?[^A-Za-z0-9_]($systems)([^A-Za-z0-9_]|\$)" \
    src | grep -v '^src/platform/')
if [ -n "$found" ]; then
    echo "$found"
    echo "FAIL: $(echo "$found" | wc -l) operating-system conditionals outside src/platform; put them behind an interface there"
    exit 1
fi
echo "PASS: no operating-system conditional outside src/platform"
