#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the built game by the keyboard under the Orca screen reader, in a
# desktop of the run's own, and checks what Orca speaks (orca_play.py).
#   hear_the_game.sh KRIV KRIVDAT KRIV.HLP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kriv=$1
krivdat=$2
help=$3

e2e_name=hear_the_game
. "$here/lib.sh"
. "$here/orca_lib.sh"

cp "$kriv" "$work/kriv"
cp "$help" "$work/kriv.hlp"
build_known_music "$krivdat" "$work/KRIV.DAT"
# Counters at zero and no type chosen, so no box greets the player.
head -c 405 /dev/zero > "$work/KRIV.INI"

start_orca_session
cd "$work"
LANGUAGE=en LC_ALL=C.UTF-8 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
/usr/bin/python3 "$here/orca_play.py" "$orca_log" "$game_pid" || {
  cat "$work/kriv.log" >&2
  fail "Orca did not say what the game shows"
}
close_game "$window"
