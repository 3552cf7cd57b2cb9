#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game under Xvfb at the edges of its saved state:
#   - a SIGTERM while the first-start box shows ends it with exit code 0 and
#     leaves the empty record a halted start leaves;
#   - a second copy beside a running one brings the first to the front and
#     ends with 0, touching nothing; with the first stopped, a box says it
#     does not answer; the first then wins, and the win is saved;
#   - a file-size limit fails the save with its box (not a SIGXFSZ), and a
#     SIGTERM closes that box and ends the game with 0;
#   - a killed X server mid-session keeps the last finished puzzle;
#   - a game that ends leaves no socket behind for a later copy to find.
#   save_edges.sh KRIV KRIVDAT
set -euo pipefail
kriv=$1
krivdat=$2

e2e_name=save_edges
. "$(dirname "$0")/lib.sh"

game_with_cat_music "$kriv" "$krivdat"

start_game() {
  "$work/kriv" > "$work/kriv.log" 2>&1 &
  game_pid=$!
}
# Plays the Music puzzle "Cat" to a win in a game just started, and closes
# the praise box.
win_cat() {
  xdotool windowfocus --sync "$1" key --delay 100 alt+m
  wait_title "$1" '^Kriv #[1-9]' || fail "Alt+M started no puzzle"
  xdotool type --delay 100 cat
  local praise
  praise=$(find_window '^kriv$') || fail "no praise box"
  xdotool windowfocus --sync "$praise" key Return
  wait_gone '^kriv$' || fail "Return left the praise box open"
}

# The path of the Unix socket the running game listens on, found by the
# socket's inode among the game's open files.
listening_socket() {
  local inodes
  inodes=$(find "/proc/$game_pid/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
  awk -v list="$inodes" 'BEGIN { n = split(list, a, "\n"); for (i = 1; i <= n; i++) if (a[i] != "") want[a[i]] = 1 }
    ($7 in want) && $8 ~ /kriv-/ { print $8 }' /proc/net/unix
}

start_xvfb 1024x768
cd /

# 1. SIGTERM while the first-start box shows.
rm -f "$work/KRIV.INI"
start_game
find_window '^Information$' > /dev/null || fail "no first-start box"
kill -TERM "$game_pid"
await_exit "SIGTERM in the first-start box"
expect "exit code after SIGTERM in the first-start box" "$code" 0
cmp -s "$work/KRIV.INI" <(head -c 405 /dev/zero) || fail "a halted first start must leave the empty record"

# 2. A second copy beside a running one.
start_game
window=$(find_window '^Kriv #') || fail "no game window"
cover_game
before=$(stat -c '%i %s %Y' "$work/KRIV.INI")
second_code=0
timeout 20 "$work/kriv" > "$work/second.log" 2>&1 || second_code=$?
expect "exit code of the second copy" "$second_code" 0
expect_game_in_front "the second copy did not bring the first to the front"
expect "KRIV.INI after the second copy" "$(stat -c '%i %s %Y' "$work/KRIV.INI")" "$before"
# A copy that does not answer (stopped): a later one says so in its own box,
# and ends with 0 when it is closed, touching nothing.
kill -STOP "$game_pid"
"$work/kriv" > "$work/third.log" 2>&1 &
other_pid=$!
box=$(find_window '^Information$' --pid "$other_pid") ||
  fail "no box from a copy whose first copy does not answer"
xdotool windowfocus --sync "$box" key Return
third_code=0
wait "$other_pid" || third_code=$?
other_pid=""
kill -CONT "$game_pid"
expect "exit code of a copy whose first copy does not answer" "$third_code" 0
expect "KRIV.INI after the copy that got no answer" "$(stat -c '%i %s %Y' "$work/KRIV.INI")" "$before"
win_cat "$window"
socket=$(listening_socket)
[ -n "$socket" ] || fail "the first copy listens on no socket"
xdotool windowfocus --sync "$window" key alt+F4
await_exit "the first copy"
expect "exit code of the first copy" "$code" 0
[ -e "$socket" ] && fail "the first copy left its socket $socket"
expect "wins after the second copy" "$(counter 97)" 1

# 3. A file-size limit: the save fails with its box, and a SIGTERM closes it.
(ulimit -f 0; exec "$work/kriv" > "$work/kriv.log" 2>&1) &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window under a size limit"
win_cat "$window"
xdotool windowfocus --sync "$window" key alt+F4
find_window '^Information$' > /dev/null || fail "no save-failure box"
kill -TERM "$game_pid"
await_exit "SIGTERM in the save-failure box"
expect "exit code after SIGTERM in the save-failure box" "$code" 0
expect "wins after a failed save" "$(counter 97)" 1
ls -A "$work" | grep -qE '^\.KRIV\.INI\.[A-Za-z0-9]{6}$' && fail "a failed save left a temporary file"

# 4. The X server killed mid-session: the finished puzzle is kept.
start_game
window=$(find_window '^Kriv #') || fail "no game window before the X server goes"
win_cat "$window"
xdotool windowfocus --sync "$window" key --delay 100 alt+m
xdotool type --delay 100 c
caught_up "$window"
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
await_exit "the lost display"
expect "wins after the X server went" "$(counter 97)" 2
expect "Music starts after the X server went" "$(counter $((53 + 4 * 5)))" 2
echo "save_edges: a SIGTERM in a box, a second copy, a size limit and a lost display all kept KRIV.INI right"
