#!/bin/sh
# The README's first command (build and start) and second (every test, run by CI) must agree: the
# second installs every package of the first, the first leaves tests out so that their tools are not
# needed, the second builds them all, the Windows ones included.
set -u
readme=$1
fail() { echo "FAIL: $*"; exit 1; }
block() { awk -v want="$1" '/^```sh$/{n++; next} /^```$/{if (n==want) exit; next} n==want{print}' "$readme"; }
packages() { echo "$1" | sed -n 's/.*apt-get install \(.*\)/\1/p' | sed 's/ && .*//' | tr ' ' '\n' | grep -v '^-' | grep -v '^$'; }

first=$(block 1)
second=$(block 2)
[ -n "$first" ] || fail "no first sh block"
[ -n "$second" ] || fail "no second sh block"
first_pkgs=$(packages "$first")
second_pkgs=$(packages "$second")
[ -n "$first_pkgs" ] || fail "the first command installs nothing"
for p in $first_pkgs; do
    echo "$second_pkgs" | grep -qx "$p" || fail "the test command does not install $p"
done
case $first in *-DQPA_BUILD_TESTS=OFF*) ;; *) fail "the first command builds the tests" ;; esac
for opt in -DQPA_BUILD_TESTS=ON -DQPA_WINDOWS_TESTS=ON "ctest --test-dir build"; do
    case $second in *"$opt"*) ;; *) fail "the test command lacks $opt" ;; esac
done
echo "first: $(echo "$first_pkgs" | wc -l) packages, second: $(echo "$second_pkgs" | wc -l)"
echo "PASS"
