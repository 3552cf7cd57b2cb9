#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game, portable, in a folder anyone may write (sticky, like /tmp),
# where another local user (nobody) has planted a German catalogue whose
# plural rule divides by zero and a German help file; and again with a
# LANGUAGE that leads out of the game's folder to a catalogue of theirs.
# Each time the game opens its window, names on standard error each planted
# file it passed over, and F1 opens the English help, its title in English.
#   outside_text_past_another_user.sh KRIV KRIV.DAT HELP_FILE
set -euo pipefail
kriv=$1
dat=$2
help=$3

e2e_name=outside_text_past_another_user
. "$(dirname "$0")/lib.sh"
# Only root can act as another user (CI runs as root); 77 tells CTest it was skipped.
[ "$(id -u)" -eq 0 ] || { echo "$e2e_name: needs root to act as another user"; exit 77; }
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

chmod 755 "$work"
shared=$work/shared
mkdir -m 1777 "$shared"
cp "$kriv" "$dat" "$help" "$shared/"
head -c 405 /dev/zero > "$shared/KRIV.INI"

# A catalogue that would take over the help window's title, and whose plural
# rule the C library works out, unguarded, for the game's first plural text.
cat > "$work/planted.po" <<'EOF'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"
"Plural-Forms: nplurals=2; plural=n/0;\n"

msgid "Kriv Help: %1"
msgstr "PLANTED: %1"

msgid "%1 of %2 wrong guess"
msgid_plural "%1 of %2 wrong guesses"
msgstr[0] "PLANTED"
msgstr[1] "PLANTED"
EOF
msgfmt -o "$work/planted.mo" "$work/planted.po"
chmod 644 "$work/planted.mo"
as_nobody mkdir -p "$shared/locale/de/LC_MESSAGES"
as_nobody cp "$work/planted.mo" "$shared/locale/de/LC_MESSAGES/kriv.mo"
{ echo "KRIV HELP 2"; echo "@1002 PLANTED"; echo "Planted text."; } > "$work/planted.hlp"
as_nobody cp "$work/planted.hlp" "$shared/kriv.de.hlp"
# Somewhere else entirely, reached only through "..".
mkdir -m 755 "$work/elsewhere"
chown nobody "$work/elsewhere"
as_nobody mkdir -p "$work/elsewhere/x/LC_MESSAGES"
as_nobody cp "$work/planted.mo" "$work/elsewhere/x/LC_MESSAGES/kriv.mo"
up=../../../../../../../../../../..$work/elsewhere/x

start_xvfb 1280x800
cd /
# Each run: the variables, then the files its standard error must name.
run() {
  local what=$1 log=$work/kriv-$2.log
  shift 2
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${@}" "$shared/kriv" > "$log" 2>&1 &
  game_pid=$!
  window=$(find_window '^Kriv #') ||
    fail "$what: no game window ($(kill -0 "$game_pid" 2>/dev/null && echo running || echo ended): $(cat "$log"))"
  open_help "$window" '^Kriv Help: How to play$' "$what"
  close_game "$window"
  game_pid=""
}
run "planted in the game's folder" german LANG=de_DE.UTF-8
grep -qF "kriv: not using $shared/locale: a folder of another user's" "$work/kriv-german.log" ||
  fail "the planted catalogue was not named: $(cat "$work/kriv-german.log")"
grep -qF "kriv: not using $shared/kriv.de.hlp: a file of another user's" "$work/kriv-german.log" ||
  fail "the planted help file was not named: $(cat "$work/kriv-german.log")"
run "a language name leading elsewhere" language LANG=C.UTF-8 LANGUAGE="$up"
if grep -q PLANTED "$work/kriv-language.log"; then fail "the planted catalogue was read: $(cat "$work/kriv-language.log")"; fi
echo "$e2e_name: the game opened its window and English help past every file the other user planted"
