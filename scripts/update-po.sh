#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the translation template po/kriv.pot from the sources, the
# desktop entry and the metainfo, then merges it into every catalogue in po/.
#   scripts/update-po.sh             the template, and each po/LANG.po merged with it
#   scripts/update-po.sh --pot FILE  the template alone, written to FILE
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# appstream brings the rules for the metainfo, with its keywords.
kriv_need_packages gettext appstream

pot=po/kriv.pot
merge=true
if [ "${1:-}" = --pot ]; then
  pot=$2
  merge=false
fi
version=$(sed -n 's/^project(Kriv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

header=(--package-name=Kriv --package-version="$version" --copyright-holder="the Kriv authors")
# xgettext asks for an address for reports, which the game has none of.
quiet() { "$@" 2> >(grep -v -e 'msgid-bugs-address' -e 'Makevars' -e 'MSGID_BUGS_ADDRESS' -e 'command line option' >&2); }

# The sources are ASCII but for the Latin-1 escapes of the game's own texts.
# Tr, TrC and TrN translate; TrMark and TrMarkC mark a text of a table.
# Texts passed to Format carry %1 to %9, which msgfmt --check holds to.
LC_ALL=C find src tools -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  quiet xgettext --files-from=- --language=C++ --qt --from-code=ISO-8859-1 --force-po "${header[@]}" \
    --keyword= --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=TrMark --keyword=TrMarkC:1c,2 \
    --flag=Tr:1:no-c-format --flag=TrC:2:no-c-format --flag=TrN:1:no-c-format --flag=TrN:2:no-c-format \
    --flag=TrMark:1:no-c-format --flag=TrMarkC:2:no-c-format --flag=Format:1:pass-qt-format \
    --add-comments=TRANSLATORS: --output="$pot"
quiet xgettext --join-existing "${header[@]}" --language=Desktop --output="$pot" data/desktop/io.github.kriv.Kriv.desktop
quiet xgettext --join-existing "${header[@]}" --output="$pot" data/desktop/io.github.kriv.Kriv.metainfo.xml.in
sed -i '1s/.*/# Translations of Kriv, a word-puzzle game./' "$pot"

if $merge; then
  for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none "$po" "$pot"
  done
fi
