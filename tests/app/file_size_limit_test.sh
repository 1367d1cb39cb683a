#!/usr/bin/env bash
# Under a file size limit, tallisk-count reports the failed write of its join and exits 1,
# instead of being killed by SIGXFSZ with nothing said.
set -euo pipefail
counter=$1
# In English, whatever the environment that runs the test says.
export LC_ALL=C.UTF-8
unset LANGUAGE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
head -c 20000 /dev/zero | tr '\0' 'x' > "$work/in/big.cpp"
status=0
(ulimit -f 4 && exec "$counter" -t '*.cpp' --join "$work/out.txt" "$work/in") \
  >"$work/stdout" 2>"$work/stderr" || status=$?
if [ "$status" -ne 1 ]; then
  echo "exit status $status, expected 1" >&2
  exit 1
fi
grep -q "out.txt: I/O error 27" "$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
grep -qx "Suche $work/in\*.cpp" "$work/stdout"  # the report up to the error is kept
echo "file size limit reported"
