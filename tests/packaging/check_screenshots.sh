#!/bin/sh
# The screenshots the metainfo names are published from docs/screenshots: each must be there.
set -u
metainfo=$1
dir=$2
names=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$names" ] || { echo "FAIL: no screenshot in $metainfo"; exit 1; }
for name in $names; do
    [ -f "$dir/$name" ] || { echo "FAIL: $name is not in $dir"; exit 1; }
    echo "ok: $name"
done
echo "PASS"
