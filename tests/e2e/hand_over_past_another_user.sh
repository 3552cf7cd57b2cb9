#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game under Xvfb beside another local user (nobody) who holds a
# lock on the player's folder, listens where a socket name anyone can work
# out would be and answers anything, and owns the player's fallback runtime
# folder in /tmp. Started without XDG_RUNTIME_DIR, the game still starts; a
# second copy started with one still brings it to the front and ends with 0
# without a box, never talking to the other user, and hands over the
# launcher's startup id, which the game's window then carries; at exit
# KRIV.INI is saved and the socket's folder is gone.
# The game, its copies and the other user see a /tmp of the run's own (a
# mount namespace), so the fallback folder they meet at is not the one of
# the machine, which other runs of the game may be using.
#   hand_over_past_another_user.sh KRIV KRIVDAT
set -euo pipefail
kriv=$1
krivdat=$2

e2e_name=hand_over_past_another_user
. "$(dirname "$0")/lib.sh"
needs_root_for_another_user

uid=$(id -u)
fallback=/tmp/kriv-$uid
old_socket=/tmp/kriv-$uid-$(printf %s "$work" | sha1sum | cut -c 1-16)
other_user=()
view_pid=""
e2e_more_cleanup() {
  # Each leads a process group of its own, ended whole while a process of
  # the run is in it (its leader may have ended before what it started).
  local pid member
  for pid in "${other_user[@]}"; do
    for member in $(pgrep -g "$pid"); do
      if ours "$member"; then
        kill -KILL -- "-$pid" 2> /dev/null || true
        break
      fi
    done
  done
  end_own "$view_pid"
}
# Runs a command in the run's view of the files. What runs in the background
# is started by nsenter itself, not through this function, so that $! is the
# command's own process.
in_view() { nsenter --target "$view_pid" --mount -- "$@"; }
# Runs a command as nobody, in the run's view, in a process group of its
# own, so that cleaning up ends it with whatever it started.
as_other_user() {
  nsenter --target "$view_pid" --mount -- setsid setpriv --reuid=65534 --regid=65534 --clear-groups "$@" &
  other_user+=("$!")
  disown  # its end is no news
}

game_with_cat_music "$kriv" "$krivdat"
head -c 405 /dev/zero > "$work/KRIV.INI"
# Readable by others, as a game unpacked in a home usually is.
chmod 755 "$work"

start_xvfb 1024x768
# The view: a /tmp of its own, empty but for the run's folder and the X
# server's sockets, and no /run/user, so that the game falls back on
# /tmp/kriv-UID, which the other user takes first. It lasts while
# $view_pid sleeps, and its /tmp goes with it; the sleep outlasts the run's
# time limit, so even a run killed before it cleans up leaves nothing for long.
mkdir "$work/tmp"
unshare --mount --propagation private -- /bin/sh -c '
  set -e
  work=$1
  mount -t tmpfs -o mode=1777,size=16m kriv-e2e "$work/tmp"
  mkdir "$work/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$work/tmp/.X11-unix"
  case $work in /tmp/*)
    mkdir -p "$work/tmp/${work#/tmp/}"
    mount --bind "$work" "$work/tmp/${work#/tmp/}" ;;
  esac
  mount --rbind "$work/tmp" /tmp
  if [ -d /run/user ]; then mount -t tmpfs -o mode=755,size=1m kriv-e2e /run/user; fi
  : > "$work/view-ready"
  exec sleep 900
' sh "$work" > "$work/view.log" 2>&1 &
view_pid=$!
view_ready() { [ -e "$work/view-ready" ] || ended "$view_pid"; }
within "$e2e_bound" view_ready || true
if [ ! -e "$work/view-ready" ]; then
  end_own "$view_pid"
  echo "$e2e_name: needs a mount namespace of its own for a /tmp of its own: $(cat "$work/view.log")"
  exit 77
fi
in_view test ! -e "$fallback" || fail "the run's own /tmp already holds $fallback"
in_view setpriv --reuid=65534 --regid=65534 --clear-groups mkdir -m 700 "$fallback"
as_other_user flock -n "$work" sleep 300
# What a copy would say to it is told to the run, not to the other user.
# Debian's python3, as root's own may live in a home the other user cannot enter.
as_other_user /usr/bin/python3 -c '
import os, socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
server.listen(8)
while True:
    client, _ = server.accept()
    print("asked:", client.recv(64), flush=True)
    client.sendall(b"ok\n")
    client.close()
' "$old_socket" > "$work/other-user.log" 2> "$work/other-user.err"
within "$e2e_bound" in_view test -S "$old_socket" || fail "the other user's listener did not start"
[ "$(in_view stat -c %U "$fallback")" = nobody ] || fail "the other user does not own $fallback"

cd /
nsenter --target "$view_pid" --mount -- env -u XDG_RUNTIME_DIR "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "the game did not start beside the other user's lock and sockets"
socket="" note=""
names_a_socket() {
  note=$(cat "$work/.KRIV.INI.lock" 2>/dev/null) || true
  socket=${note#* }
  in_view test -S "$socket"
}
within "$e2e_bound" names_a_socket || fail "the lock file names no socket: '$note'"
expect "the owner of the socket's folder and its mode" "$(in_view stat -c '%U %a' "$(dirname "$socket")")" \
  "$(id -un) 700"

cover_game
mkdir -m 700 "$work/runtime"
second_code=0
launch=kriv-e2e-$$_TIME0
XDG_RUNTIME_DIR=$work/runtime DESKTOP_STARTUP_ID=$launch in_view timeout 20 "$work/kriv" > "$work/second.log" 2>&1 ||
  second_code=$?
# A box would have kept it until the timeout.
expect "exit code of a second copy with a runtime folder of its own" "$second_code" 0
expect_game_in_front "the second copy did not bring the first to the front"
expect "the launch the game's window belongs to" "$(xprop -id "$window" _NET_STARTUP_ID)" \
  "_NET_STARTUP_ID(UTF8_STRING) = \"$launch\""
if [ -s "$work/other-user.log" ]; then fail "a copy talked to the other user: $(cat "$work/other-user.log")"; fi

# A Music puzzle, so that there is something new to save.
xdotool windowfocus --sync "$window" key alt+m
wait_title "$window" '^Kriv #[1-9]' || fail "Alt+M started no Music puzzle"
before=$(stat -c %i "$work/KRIV.INI")
close_game "$window"
[ "$(stat -c %i "$work/KRIV.INI")" != "$before" ] || fail "KRIV.INI was not saved at exit"
expect "puzzle type saved at exit" "$(byte 47)" 5
if in_view test -e "$socket"; then fail "the socket outlived the game"; fi
# With no private runtime folder, the socket had a folder of its own in /tmp.
if [[ $(dirname "$socket") == /tmp/kriv-* ]] && in_view test -e "$(dirname "$socket")"; then
  fail "the socket's own folder outlived the game"
fi
echo "$e2e_name: the game started, answered a second copy and saved, whatever the other user planted"
