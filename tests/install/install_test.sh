#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks everything it installs: both programs
# and their answers on the terminal, the desktop entry, the icons, the metainfo, the man pages
# and the counter's bash completion; then starts the program from its desktop entry, headless,
# with settings kept in a temporary folder.
set -euo pipefail
build_dir=$1
# The counter's texts follow the locale: English here, whatever the caller's is.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES LANG

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
export XDG_CONFIG_HOME=$prefix/config HOME=$prefix/home XDG_RUNTIME_DIR=$prefix/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

id=example.tallisk.Tallisk
share=$prefix/share

# The programs: lower-case commands that answer --help and --version without a display.
for program in tallisk tallisk-count; do
  test -x "$prefix/bin/$program" || fail "bin/$program is missing"
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version)
  [ "$version" = 1.3 ] || fail "$program --version printed '$version'"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --help \
    >"$prefix/$program.help" || fail "$program --help failed"
done
head -n1 "$prefix/tallisk.help" | grep -qx 'Aufruf: tallisk \[OPTION\]' ||
  fail "tallisk --help does not begin with its German usage line"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tallisk" --unbekannt 2>"$prefix/refused" || status=$?
[ "$status" -eq 2 ] || fail "tallisk refused an unknown argument with status $status, not 2"
grep -q 'unerwartetes Argument „--unbekannt“' "$prefix/refused" || fail "no German refusal"

# The counter reads a revision, through tallisk-count-git in libexec where it is static.
repo=$prefix/repo
mkdir -p "$repo" && printf 'int a;\n' >"$repo/a.cpp"
git -C "$repo" init -q && git -C "$repo" add a.cpp &&
  git -C "$repo" -c user.name=t -c user.email=t@example.invalid commit -q -m one
"$prefix/bin/tallisk-count" --git HEAD --summary "$repo/" >"$prefix/revision" 2>&1 ||
  fail "tallisk-count --git failed: $(cat "$prefix/revision")"
grep -qx '1 Zeilen gesamt' "$prefix/revision" || fail "tallisk-count --git counted otherwise"

# The desktop entry, named by the program's id, and the icons under the same name.
entry=$share/applications/$id.desktop
desktop-file-validate "$entry"
grep -qx 'Name=Tallisk' "$entry" || fail "the entry's name is not Tallisk"
grep -qx 'Comment=Dieses Programm zählt die Zeilen aller Textdateien in einem Verzeichnis' "$entry" ||
  fail "the entry's comment changed"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not $id"
grep -qx 'StartupWMClass=Tallisk' "$entry" || fail "the entry's window class is not Tallisk"
for size in 16 32 48 64 128 256; do
  file "$share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "no $size pixel icon"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# The metainfo: valid offline, and naming the desktop entry beside it.
metainfo=$share/metainfo/$id.metainfo.xml
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "invalid metainfo: $report"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

# The counter speaks the locale's language with the catalog installed beside it.
catalog=$share/locale/de/LC_MESSAGES/tallisk-count.mo
test -s "$catalog" || fail "no German catalog for tallisk-count"
head -n1 "$prefix/tallisk-count.help" | grep -qx 'Usage: tallisk-count \[OPTION\]... \[PATH\]...' ||
  fail "tallisk-count --help does not begin with its English usage line"
env LC_ALL=C.UTF-8 LANGUAGE=de "$prefix/bin/tallisk-count" --help >"$prefix/tallisk-count.de.help"
head -n1 "$prefix/tallisk-count.de.help" | grep -qx 'Aufruf: tallisk-count \[OPTIONEN\] \[PFAD...\]' ||
  fail "tallisk-count --help is not German under a German locale"

# The man pages, rendered by man, each holding every option that its --help names: the
# counter's in English in man1 and in German in de/man1, the window's in German.
english_headings=(NAME SYNOPSIS DESCRIPTION OPTIONS EXAMPLES 'SEE ALSO')
german_headings=(BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN BEISPIELE 'SIEHE AUCH')
check_page() {  # page help headings...
  local page=$1 help=$2
  shift 2
  test -s "$page" || fail "no man page $page"
  LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$page" 2>"$prefix/man.err" >"$prefix/page.man" ||
    fail "man cannot render $page"
  [ ! -s "$prefix/man.err" ] || fail "man warns about $page: $(cat "$prefix/man.err")"
  local heading option
  for heading in "$@"; do
    grep -q "^$heading\$" "$prefix/page.man" || fail "$page has no section $heading"
  done
  # groff may set a hyphen as U+2010; compare options with plain hyphens.
  sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g' "$prefix/page.man" >"$prefix/page.man.txt"
  for option in $(grep -o -- '--[a-z][a-z-]*' "$help" | sort -u); do
    grep -q -- "$option" "$prefix/page.man.txt" || fail "$page lacks $option"
  done
}
check_page "$share/man/man1/tallisk-count.1.gz" "$prefix/tallisk-count.help" "${english_headings[@]}"
check_page "$share/man/de/man1/tallisk-count.1.gz" "$prefix/tallisk-count.de.help" \
  "${german_headings[@]}"
check_page "$share/man/man1/tallisk.1.gz" "$prefix/tallisk.help" "${german_headings[@]}"

# The counter's bash completion, as bash-completion loads it.
completion=$share/bash-completion/completions/tallisk-count
test -s "$completion" || fail "no bash completion for tallisk-count"
offers() {  # words...: what the completion offers for the last one
  PATH="$prefix/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    COMP_WORDS=(tallisk-count "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _tallisk_count tallisk-count "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    echo "${COMPREPLY[*]}"' "$completion" "$@"
}
[ "$(offers --fo)" = '--format --force-lang' ] || fail "'--fo' completes to '$(offers --fo)'"
[ "$(offers --format '')" = 'report csv json markdown html' ] ||
  fail "'--format ' completes to '$(offers --format '')'"
[ "$(offers -c /)" = '/\* //' ] || fail "'-c /' completes to '$(offers -c /)'"
[ -z "$(offers -- --)" ] || fail "after '--', '--' completes to '$(offers -- --)'"
[ "$(offers --find)" = --find-renames ] || fail "'--find' completes to '$(offers --find)'"
[ "$(offers --git --di)" = --diff ] || fail "'--git --di' completes to '$(offers --git --di)'"

# Start what the entry's Exec line names, from the installed bin folder; a program that is
# still running after a few seconds has started.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=$prefix/bin/${exec_line%% *}
test -x "$program" || fail "the entry's program $program is missing"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$program" || status=$?
[ "$status" -eq 124 ] || fail "the program ended by itself with status $status"
test -s "$XDG_CONFIG_HOME/Drevalk/Tallisk.reg" || fail "no settings key made at start-up"
echo "installed set checked; the program started from its desktop entry"
