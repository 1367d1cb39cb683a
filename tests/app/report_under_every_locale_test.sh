#!/usr/bin/env bash
# The report is the window's Log list: German and the same bytes under every locale, English,
# German (by LANGUAGE and by a real de_DE.UTF-8 locale, whose numbers would read "1,5") or C;
# csv and json are not translated either. The help follows the locale.
set -euo pipefail
counter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
for i in $(seq 1 1500); do echo "line $i // x"; done >"$work/src/big.cpp"
printf 'a\n\nb\n' >"$work/src/small.h"

# A real German locale: the system's, or one made here from the locales package's sources.
locpath=()
if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
  localedef -c -i de_DE -f UTF-8 "$work/de_DE.UTF-8" 2>/dev/null || true
  locpath=(LOCPATH="$work")
fi

environments=(
  "LC_ALL=C"
  "LC_ALL=C.UTF-8"
  "LC_ALL=C.UTF-8 LANGUAGE=de"
  "${locpath[*]} LANG=de_DE.UTF-8"
  "${locpath[*]} LC_ALL=de_DE.UTF-8"
)
for format in report csv json; do
  expected=
  for environment in "${environments[@]}"; do
    # shellcheck disable=SC2086 # the environment is words
    out=$(env -i $environment "$counter" --format "$format" -c line -s x --by-type \
      $([ "$format" = csv ] && echo --summary) "$work/src/")
    if [ -z "$expected" ]; then
      expected=$out
    elif [ "$out" != "$expected" ]; then
      echo "--format $format under $environment differs:" >&2
      diff <(echo "$expected") <(echo "$out") >&2 || true
      exit 1
    fi
  done
done
grep -q '^1.5.. Zeilen gesamt$' <<<"$(env -i LC_ALL=C "$counter" "$work/src/")" ||
  { echo "the report is not the window's" >&2; exit 1; }
[ "$(env -i ${locpath[*]} LANG=de_DE.UTF-8 "$counter" --help | head -n1)" = \
  'Aufruf: tallisk-count [OPTIONEN] [PFAD...]' ] || { echo "no German help" >&2; exit 1; }
[ "$(env -i LC_ALL=C "$counter" --help | head -n1)" = \
  'Usage: tallisk-count [OPTION]... [PATH]...' ] || { echo "no English help" >&2; exit 1; }
echo "the report is the same under every locale"
