#!/usr/bin/env bash
# Every text that tallisk-count's sources pass to Tr() has a translation, neither missing nor
# fuzzy, in each catalog of po/; po/update brings new texts in.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xgettext --from-code=UTF-8 --language=C++ -k -kTr --no-location -o "$work/texts.pot" \
  "$source_dir"/src/app/*.cpp
for po in "$source_dir"/po/*.po; do
  msgcmp "$po" "$work/texts.pot" || { echo "$po lacks translations: run po/update" >&2; exit 1; }
  msgfmt --check -o /dev/null "$po"
done
echo "every text is translated"
