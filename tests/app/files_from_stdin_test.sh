#!/usr/bin/env bash
# A list of files read from standard input, as git ls-files -z hands it over.
set -euo pipefail
counter=$1
export LC_ALL=C.UTF-8
unset LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'int a;\n' >a.cpp
printf 'x = 1\n' >'b c.py'
out=$(printf 'b c.py\0a.cpp\0' | "$counter" --files0-from - --format csv)
expected='type,path,lines,chars,bytes,comments,hits,blanks
,b c.py,1,5,6,0,0,0
,a.cpp,1,6,7,0,0,0'
[ "$out" = "$expected" ] || { echo "got: $out" >&2; exit 1; }
head=$(printf 'a.cpp\n' | "$counter" --files-from - | head -n1)
[ "$head" = 'Dateien aus der Standardeingabe' ] || { echo "got: $head" >&2; exit 1; }
echo "lists read from standard input"
