#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the program from its desktop entry,
# headless, with settings kept in a temporary folder.
set -euo pipefail
build_dir=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/tallisk.desktop
desktop-file-validate "$entry"
grep -qx 'Name=Tallisk' "$entry"
grep -qx 'Comment=Dieses Programm zählt die Zeilen aller Textdateien in einem Verzeichnis' "$entry"
for size in 16 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/tallisk.png"
done
test -x "$prefix/bin/tallisk-count"
"$prefix/bin/tallisk-count" --version | grep -qx '1.3'

# Start what the entry's Exec line names, from the installed bin folder; a program that is
# still running after a few seconds has started.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=$prefix/bin/${exec_line%% *}
test -x "$program"
export XDG_CONFIG_HOME=$prefix/config HOME=$prefix/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
status=0
timeout 5 "$program" || status=$?
if [ "$status" -ne 124 ]; then
  echo "the program ended by itself with status $status" >&2
  exit 1
fi
test -s "$XDG_CONFIG_HOME/Drevalk/Tallisk.reg"  # the settings key is created at start-up
echo "installed program started from its desktop entry"
