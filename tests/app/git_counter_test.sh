#!/usr/bin/env bash
# The built tallisk-count counts a revision and compares two, whether it reads git itself or
# hands the run to tallisk-count-git beside it; without that program it says so, status 2.
set -euo pipefail
counter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git() { command git -C "$work/repo" -c user.name=t -c user.email=t@example.invalid "$@"; }
mkdir "$work/repo"
git init -q
printf 'int a;\n' > "$work/repo/a.c"
git add a.c && git commit -q -m one
printf 'int a;\nint b;\n' > "$work/repo/a.c"
git commit -q -am two
"$counter" --git HEAD~1 --summary -t '*.c' "$work/repo/" > "$work/count"
grep -qx '1 Zeilen gesamt' "$work/count" || { cat "$work/count" >&2; exit 1; }
"$counter" --git --diff HEAD~1 HEAD --format csv "$work/repo/" > "$work/diff"
grep -qx 'modified,a.c,C,0,1,0,0,0,0,0,1,0,0,0,0,0,' "$work/diff" || { cat "$work/diff" >&2; exit 1; }
if [ -e "$(dirname "$counter")/tallisk-count-git" ]; then
  cp "$counter" "$work/alone"
  status=0
  "$work/alone" --git HEAD "$work/repo/" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" -eq 2 ] || { echo "status $status without tallisk-count-git" >&2; exit 1; }
  [ ! -s "$work/out" ] || { echo "printed without tallisk-count-git" >&2; exit 1; }
  grep -q '^tallisk-count: tallisk-count-git: ' "$work/err" || { cat "$work/err" >&2; exit 1; }
fi
echo "revisions counted and compared"
