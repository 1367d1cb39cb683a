#!/usr/bin/env bash
# The window program lets Qt take its standard arguments before it looks at its own: with them,
# --version and --help still answer, and an argument neither knows is still refused.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect STATUS OUTPUT-LINE ENV... -- ARGUMENTS...
expect() {
  local status=$1 line=$2
  shift 2
  local environment=()
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  local got=0
  env -u DISPLAY -u WAYLAND_DISPLAY "${environment[@]}" "$program" "$@" \
    >"$work/out" 2>"$work/err" || got=$?
  if [ "$got" -ne "$status" ] || ! grep -qxF -- "$line" "$work/out" "$work/err"; then
    echo "tallisk $*: status $got, expected $status with '$line'" >&2
    cat "$work/out" "$work/err" >&2
    failed=1
  fi
}

expect 0 "1.3" QT_QPA_PLATFORM=offscreen -- -style Fusion --version
expect 0 "1.3" QT_QPA_PLATFORM=offscreen -- -reverse --version
expect 0 "1.3" QT_QPA_PLATFORM=offscreen -- -qwindowgeometry 600x400+10+10 --version
expect 0 "1.3" -u QT_QPA_PLATFORM -- -platform offscreen --version
expect 0 "Aufruf: tallisk [OPTION]" QT_QPA_PLATFORM=offscreen -- --help -style Fusion
expect 2 "tallisk: unerwartetes Argument „--unbekannt“" QT_QPA_PLATFORM=offscreen -- \
  -style Fusion --unbekannt
# Without a display the answers need no Qt at all.
expect 0 "1.3" -u QT_QPA_PLATFORM -- --version
expect 2 "tallisk: unerwartetes Argument „--unbekannt“" -u QT_QPA_PLATFORM -- --unbekannt
# The help fits a terminal of 80 columns.
width=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help | LC_ALL=C.UTF-8 wc -L)
if [ "$width" -gt 80 ]; then
  echo "tallisk --help is $width columns wide" >&2
  failed=1
fi

# An answer that cannot be written says why, as tallisk-count does.
if [ -w /dev/full ]; then
  for argument in --help --version; do
    got=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$argument" >/dev/full \
      2>"$work/err" || got=$?
    if [ "$got" -ne 1 ] || ! grep -qxF "tallisk: Standardausgabe: Zu wenig Speicherplatz." "$work/err"; then
      echo "tallisk $argument >/dev/full: status $got, said: $(cat "$work/err")" >&2
      failed=1
    fi
  done
fi
exit $failed
