#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game under Xvfb as a German desktop starts it, with
# LANG=de_DE.UTF-8 and no other language set, and asks for help with F1:
# the help window must open at the German topic, found beside the program.
#   help_in_the_players_language.sh KRIV KRIV.DAT HELP_FILE...
set -euo pipefail
kriv=$1
dat=$2
shift 2

e2e_name=help_in_the_players_language
. "$(dirname "$0")/lib.sh"

cp "$kriv" "$dat" "$@" "$work/"
head -c 405 /dev/zero > "$work/KRIV.INI"

start_xvfb 1280x800

cd /
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
open_help "$window" ': Spielanleitung$' "German"
close_game "$window"
echo "help_in_the_players_language: with LANG=de_DE.UTF-8, F1 opened the help at Spielanleitung"
