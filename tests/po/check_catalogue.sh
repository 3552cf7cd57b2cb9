#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A shipped catalogue is complete: valid, nothing fuzzy or untranslated, and
# a translation for every text that the sources and the desktop files hold now.
#   check_catalogue.sh SOURCE_DIR LANGUAGE WORK_DIR
set -euo pipefail
source=$1
language=$2
work=$3
po=$source/po/$language.po
mkdir -p "$work"
stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$stats" >&2; exit 1; }
if ! [[ "$stats" =~ ^[0-9]+\ translated\ messages?\.$ ]]; then
  echo "check_catalogue: $po: $stats" >&2
  exit 1
fi
"$source/scripts/update-po.sh" --pot "$work/kriv.pot"
msgcmp "$po" "$work/kriv.pot"
echo "check_catalogue: $po: $stats, every text of the sources among them"
