#!/bin/sh
# The lines a branch changed follow .clang-format; the rest of each file stays as it was written.
# The branch is compared with where it left main (QPA_FORMAT_BASE names another commit); on main
# itself that is the uncommitted changes. Skipped (77) outside a git checkout or without main.
set -u
source_dir=$1
clang_format=$2
cd "$source_dir" || exit 77
git rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
base=${QPA_FORMAT_BASE:-}
if [ -z "$base" ]; then
    for ref in origin/main main; do
        if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
            base=$(git merge-base HEAD "$ref")
            break
        fi
    done
fi
[ -n "$base" ] || { echo "no main branch to compare with: skipped"; exit 77; }
out=$(git clang-format --binary "$clang_format" --diff --extensions cpp,h "$base" -- src tests benchmarks tools 2>&1)
case $out in
    "" | *"no modified files to format"* | *"did not modify any files"*)
        echo "PASS: the lines changed since $base follow .clang-format"
        exit 0
        ;;
esac
echo "$out"
echo "FAIL: these changed lines do not follow .clang-format; 'git clang-format $base' formats them"
exit 1
