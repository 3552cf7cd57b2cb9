#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game under Xvfb in a folder that its group may write, with
# another local user (nobody) in that group. While the game runs, the other
# user moves its lock file aside and puts a link in its place; a second copy
# started then still brings the first to the front and ends with 0, opening
# no window of its own, and the first still saves KRIV.INI at exit.
#   lock_moved_aside.sh KRIV KRIVDAT
set -euo pipefail
kriv=$1
krivdat=$2

e2e_name=lock_moved_aside
. "$(dirname "$0")/lib.sh"
needs_root_for_another_user

# Outside the shared folder, where the other user could move it too.
runtime=$(mktemp -d)
e2e_more_cleanup() { rm -rf "$runtime"; }
export XDG_RUNTIME_DIR=$runtime

game_with_cat_music "$kriv" "$krivdat"
head -c 405 /dev/zero > "$work/KRIV.INI"
# A shared games folder of the player's group, which the other user is in.
chgrp 65534 "$work"
chmod 2775 "$work"
as_other_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }

start_xvfb 1024x768
cd /
"$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "the game did not start in a folder its group may write"
note=""
names_a_socket() {
  note=$(cat "$work/.KRIV.INI.lock" 2>/dev/null) || true
  [ -S "${note#* }" ]
}
within "$e2e_bound" names_a_socket || fail "the lock file names no socket: '$note'"

as_other_user sh -c 'mv "$1/.KRIV.INI.lock" "$1/aside" && ln -s /dev/null "$1/.KRIV.INI.lock"' sh "$work" ||
  fail "the other user could not move the lock file aside"
[ -L "$work/.KRIV.INI.lock" ] || fail "no link in the lock file's place"

cover_game
second_code=0
timeout 20 "$work/kriv" > "$work/second.log" 2>&1 || second_code=$?
# A second window would have kept it until the timeout.
expect "exit code of a second copy past the moved lock file" "$second_code" 0
expect_game_in_front "the second copy did not bring the first to the front"
expect "game windows" "$(xdotool search --onlyvisible --name '^Kriv #' | wc -l)" 1

# A Music puzzle, so that there is something new to save.
xdotool windowfocus --sync "$window" key alt+m
wait_title "$window" '^Kriv #[1-9]' || fail "Alt+M started no puzzle"
close_game "$window"
expect "puzzle type saved at exit" "$(byte 47)" 5
echo "$e2e_name: a lock file moved aside let no second copy in, and the first saved"
