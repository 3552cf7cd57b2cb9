#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy started by a desktop's launcher from the game's own desktop entry
# hands the launcher's startup id to the copy already running, whose window
# then carries it; a copy started on another display (the same player
# logged in twice, a VNC session) says in a box there where the game runs,
# and ends with 0 once it is closed, leaving the first copy as it was.
#   later_copies.sh KRIV KRIVDAT DESKTOP_ENTRY
set -euo pipefail
kriv=$1
krivdat=$2
entry=$3

e2e_name=later_copies
. "$(dirname "$0")/lib.sh"
other_xvfb=""
e2e_more_cleanup() { end_own "$other_xvfb"; }

cp "$kriv" "$work/kriv"
build_known_music "$krivdat" "$work/KRIV.DAT"
head -c 405 /dev/zero > "$work/KRIV.INI"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# The shipped entry, but for the program it starts.
mkdir -p "$work/share/applications"
sed "s|^Exec=.*|Exec=$work/kriv|" "$entry" > "$work/share/applications/io.github.kriv.Kriv.desktop"

# copies: how many of the run's games are running now.
copies() { pgrep -c -f "^$work/kriv\$" || true; }

start_xvfb 1024x768
cd /
"$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
first_display=$DISPLAY

# GTK's launcher, as a GTK desktop's is, makes a startup id only for an entry that asks for one.
XDG_DATA_DIRS=$work/share timeout 20 gtk-launch io.github.kriv.Kriv > "$work/launch.log" 2>&1 ||
  fail "gtk-launch: $(cat "$work/launch.log")"
launched=""
carries_the_launch() {
  launched=$(xprop -id "$window" _NET_STARTUP_ID 2>/dev/null) || true
  [[ $launched == *'"gtk-launch-'*'_TIME'* ]]
}
within "$e2e_bound" carries_the_launch || fail "the window carries no launcher's startup id: $launched"
one_copy() { [ "$(copies)" -eq 1 ]; }
within "$e2e_bound" one_copy || expect "copies running after the launch" "$(copies)" 1

# The same player on a second display.
exec 3> "$work/other-display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp > "$work/other-xvfb.log" 2>&1 &
other_xvfb=$!
exec 3>&-
within "$e2e_bound" test -s "$work/other-display" || fail "the second Xvfb did not start"
export DISPLAY=":$(cat "$work/other-display")"
"$work/kriv" > "$work/second.log" 2>&1 &
second_pid=$!
box=$(find_window '^Information$') || fail "no box on the second display"
kill -0 "$second_pid" 2>/dev/null || fail "the second copy ended without waiting for its box"
if DISPLAY=$first_display xdotool search --onlyvisible --name '^Information$' > /dev/null 2>&1; then
  fail "the box showed on the first display"
fi
xdotool windowfocus --sync "$box" key Return
second_code=0
within "$e2e_bound" ended "$second_pid" || fail "the copy on the second display did not end with its box"
wait "$second_pid" || second_code=$?
expect "exit code of the copy on the second display" "$second_code" 0
expect "copies running after the second display's" "$(copies)" 1

export DISPLAY=$first_display
xdotool windowfocus --sync "$window" key alt+m
close_game "$window"
expect "puzzle type saved at exit" "$(byte 47)" 5
echo "$e2e_name: a launcher's startup id reached the running game, and a copy on another display said where it ran"
