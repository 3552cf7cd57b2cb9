#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game in a folder of its own under Xvfb, plays a puzzle to
# a win with typed keys, reads every window's title at the X level, closes
# the window and checks the counters that the game wrote to KRIV.INI, byte
# by byte.
#   play_to_a_win.sh KRIV KRIVDAT
set -euo pipefail
kriv=$1
krivdat=$2

e2e_name=play_to_a_win
. "$(dirname "$0")/lib.sh"

# The game finds its files beside the program, so it runs from a copy.
cp "$kriv" "$work/kriv"
build_known_music "$krivdat" "$work/KRIV.DAT"
head -c 405 /dev/zero > "$work/KRIV.INI"

start_xvfb 1024x768

cd /
"$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
# A window's title as the window manager reads it: both properties, exactly
# the game's caption with nothing added.
expect_title() {
  local id=$1 pattern=$2 net wm
  net=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  wm=$(xprop -id "$id" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
  [[ $net =~ $pattern ]] || fail "_NET_WM_NAME is \"$net\", expected $pattern"
  [[ $wm =~ $pattern ]] || fail "WM_NAME is \"$wm\", expected $pattern"
}
window=$(find_window '^Kriv #') || fail "no game window"
expect_title "$window" '^Kriv #0$'
xdotool windowfocus --sync "$window"
xdotool key --delay 100 alt+m
wait_title "$window" '^Kriv #[1-9][0-9]*$' || fail "Alt+M started no puzzle: $(xdotool getwindowname "$window")"
expect_title "$window" '^Kriv #[0-9]+$'
xdotool type --delay 100 cat
praise=$(find_window '^kriv$') || fail "no praise box"
expect_title "$praise" '^kriv$'
xdotool windowfocus --sync "$praise" key Return
wait_gone '^kriv$' || fail "Return left the praise box open"
# Outside play a letter only says so, in an Information box.
xdotool windowfocus --sync "$window" type c
info=$(find_window '^Information') || fail "no Information box"
expect_title "$info" '^Information$'
xdotool windowfocus --sync "$info" key Return
wait_gone '^Information' || fail "Return left the Information box open"
# The statistics dialog, closed with Esc.
xdotool windowfocus --sync "$window" key F9
stats=$(find_window '^Kriv - Statistics') || fail "no statistics dialog"
expect_title "$stats" '^Kriv - Statistics$'
xdotool windowfocus --sync "$stats" key Escape
wait_gone '^Kriv - Statistics' || fail "Esc left the statistics dialog open"
# The about box, from the menu, closed with Esc.
menu_choose "$window" a
about=$(find_window '^About') || fail "no about box"
expect_title "$about" '^About Kriv$'
xdotool windowfocus --sync "$about" key Escape
wait_gone '^About Kriv' || fail "Esc left the about box open"
close_game "$window"

[ "$(stat -c %s "$work/KRIV.INI")" -eq 405 ] || fail "KRIV.INI is not 405 bytes"
# A 32-bit little-endian counter at a byte offset.
expect "puzzle type" "$(byte 47)" 5
expect "play option" "$(byte 48)" 0
expect "starts, all types" "$(counter 53)" 1
expect "starts, Music" "$(counter $((53 + 4 * 5)))" 1
expect "wins, all types" "$(counter 97)" 1
expect "wins, Music" "$(counter $((97 + 4 * 5)))" 1
expect "points, all types" "$(counter 141)" 6
expect "points, Music" "$(counter $((141 + 4 * 5)))" 6
expect "starts by option, total" "$(counter 189)" 2
expect "wins by option, total" "$(counter 233)" 2
expect "points by option, total" "$(counter 277)" 12
expect "starts, 5 Letter" "$(counter $((53 + 4)))" 0

# A second run ended by SIGTERM (a logout, a kill) still saves: the Wild Card
# option chosen in it reaches the file, and the counters stay.
"$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window the second time"
xdotool windowfocus --sync "$window" key --delay 100 ctrl+w
caught_up "$window"
kill -TERM "$game_pid"
await_exit "SIGTERM"
expect "exit code after SIGTERM" "$code" 0
expect "play option after SIGTERM" "$(byte 48)" 2
expect "wins after SIGTERM" "$(counter 97)" 1
echo "play_to_a_win: won a Music puzzle, and a SIGTERM saved the next run; KRIV.INI holds the counters"
