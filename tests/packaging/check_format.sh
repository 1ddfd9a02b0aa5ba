#!/bin/sh
# Every C++ file of the tree follows .clang-format (the tree was formatted whole once; that commit is
# listed in .git-blame-ignore-revs). Skipped (77) outside a git checkout.
set -u
source_dir=$1
clang_format=$2
cd "$source_dir" || exit 77
git rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
files=$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'benchmarks/*.cpp' 'benchmarks/*.h' 'tools/*.cpp' 'tools/*.h')
[ -n "$files" ] || { echo "no C++ files: skipped"; exit 77; }
bad=
for f in $files; do
    "$clang_format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -z "$bad" ]; then
    echo "PASS: $(echo "$files" | wc -l) files follow .clang-format"
    exit 0
fi
for f in $bad; do echo "not formatted: $f"; done
echo "FAIL: these files do not follow .clang-format; 'clang-format -i FILE' formats them"
exit 1
