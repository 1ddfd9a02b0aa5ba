#!/bin/sh
# Usage: check_os_conditionals_selftest.sh CHECK_SCRIPT
# The check against a planted tree: each conditional that tests the system outside src/platform is
# named, nothing else is.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/core" "$tree/src/platform/win" "$tree/src/capture"
# Lines the check must name (file:line as it prints them).
cat > "$tree/src/core/Planted.cpp" <<'CODE'
#include "Planted.h"
#ifdef Q_OS_WIN
#endif
#if defined(_WIN32) || defined(__APPLE__)
#endif
#  ifndef Q_OS_UNIX
#  endif
#if QT_VERSION >= 0x060400 && defined(__linux__)
#elif defined(__GLIBC__)
#endif
  # if __FreeBSD__
  # endif
CODE
cat > "$tree/src/capture/Header.h" <<'CODE'
#pragma once
#ifdef WIN32
#endif
CODE
# Lines it must leave alone.
cat > "$tree/src/capture/Fine.cpp" <<'CODE'
// #ifdef Q_OS_WIN in a comment
#ifdef QPA_HAVE_OCR
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
#endif
#define QPA_OCR_EXPORT extern "C" Q_DECL_EXPORT
#ifdef MY_WIN32_HELPER
#endif
#if defined(Q_CC_GNU)
#endif
const char *text = "#ifdef Q_OS_WIN";
CODE
cat > "$tree/src/platform/win/Body.cpp" <<'CODE'
#ifdef Q_OS_WIN
#endif
CODE
expected="src/capture/Header.h:2
src/core/Planted.cpp:11
src/core/Planted.cpp:2
src/core/Planted.cpp:4
src/core/Planted.cpp:6
src/core/Planted.cpp:8
src/core/Planted.cpp:9"
out=$(sh "$check" "$tree")
status=$?
named=$(echo "$out" | grep -oE '^src/[^:]+:[0-9]+' | LC_ALL=C sort)
if [ "$status" -eq 0 ]; then
    echo "$out"
    echo "FAIL: the check passed a tree with planted conditionals"
    exit 1
fi
if [ "$named" != "$expected" ]; then
    echo "named:"; echo "$named"; echo "expected:"; echo "$expected"
    echo "FAIL: the check named other lines than the planted ones"
    exit 1
fi
rm -f "$tree/src/core/Planted.cpp" "$tree/src/capture/Header.h"
if ! sh "$check" "$tree"; then
    echo "FAIL: the check failed a tree whose only conditionals are allowed"
    exit 1
fi
echo "PASS: the check names exactly the planted conditionals"
