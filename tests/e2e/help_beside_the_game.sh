#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game under Xvfb, opens the statistics and asks for help
# from there: the help window must stand beside both windows, on the screen,
# and take keys through the window system while the dialog holds the game.
# The copy lies in a folder whose name is not UTF-8 (a Latin-1 "é"), so the
# game must find its puzzles, help and settings there by the path's bytes.
#   help_beside_the_game.sh KRIV KRIV.DAT KRIV.HLP
set -euo pipefail
kriv=$1
dat=$2
hlp=$3

e2e_name=help_beside_the_game
. "$(dirname "$0")/lib.sh"

here="$work/caf"$'\xe9'
mkdir "$here"
cp "$kriv" "$dat" "$hlp" "$here/"
head -c 405 /dev/zero > "$here/KRIV.INI"
# A save that has something new to write replaces the file whole.
inode=$(stat -c %i "$here/KRIV.INI")

start_xvfb 1280x800

cd /
"$here/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
xdotool search --onlyvisible --name '^(Information|Warning|Error)$' > /dev/null &&
  fail "a box beside the game window"
xdotool windowfocus --sync "$window" key F9
stats=$(find_window '^Kriv - Statistics') || fail "no statistics dialog"
xdotool windowfocus --sync "$stats" key F1
help=$(find_window '^Kriv Help: Statistics') || fail "no help at Statistics"

read -r hx hy hw hh <<< "$(frame "$help")"
for other in "$window" "$stats"; do
  read -r ox oy ow oh <<< "$(frame "$other")"
  if [ $((hx < ox + ow && ox < hx + hw && hy < oy + oh && oy < hy + hh)) -eq 1 ]; then
    fail "help at $hx,$hy ${hw}x$hh covers $(xdotool getwindowname "$other") at $ox,$oy ${ow}x$oh"
  fi
done
[ "$hx" -ge 0 ] && [ "$hy" -ge 0 ] && [ $((hx + hw)) -le 1280 ] && [ $((hy + hh)) -le 800 ] ||
  fail "help at $hx,$hy ${hw}x$hh is not on the 1280x800 screen"

# Keys reach the help window while the dialog is open.
xdotool windowfocus --sync "$help" key alt+Home
find_window '^Kriv Help: Contents' > /dev/null ||
  fail "Alt+Home did not reach the help window: $(xdotool getwindowname "$help")"
xdotool key alt+Left
find_window '^Kriv Help: Statistics' > /dev/null ||
  fail "Alt+Left did not go back: $(xdotool getwindowname "$help")"
xdotool key Escape
wait_gone '^Kriv Help' || fail "Esc did not close the help window"

xdotool windowfocus --sync "$stats" key Return
wait_gone '^Kriv - Statistics' || fail "Return left the statistics dialog open"
# A Music puzzle, so that there is something new to save.
xdotool windowfocus --sync "$window" key alt+m
wait_title "$window" '^Kriv #[1-9]' || fail "Alt+M started no puzzle"
close_game "$window"
[ "$(stat -c %i "$here/KRIV.INI")" != "$inode" ] || fail "KRIV.INI was not written in its folder"
expect "puzzle type saved in its folder" "$(byte 47 "$here/KRIV.INI")" 5
echo "help_beside_the_game: from a folder named in Latin-1, help opened beside the game and its dialog, answered keys while the dialog was open, and KRIV.INI was saved"
