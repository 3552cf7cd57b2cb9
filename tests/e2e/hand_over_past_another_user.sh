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
aside=""
e2e_more_cleanup() {
  for pid in "${other_user[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
  rm -f "$old_socket"
  if [ "$(stat -c %u "$fallback" 2>/dev/null)" = 65534 ]; then rm -rf "$fallback"; fi
  if [ -n "$aside" ]; then
    mv -T "$aside/kept" "$fallback" 2>/dev/null || true
    rmdir "$aside" 2>/dev/null || true
  fi
}
# Runs a command as nobody in a process group of its own, so that cleaning
# up ends it with whatever it started.
as_other_user() {
  setsid setpriv --reuid=65534 --regid=65534 --clear-groups "$@" &
  other_user+=("$!")
  disown  # its end is no news
}

game_with_cat_music "$kriv" "$krivdat"
head -c 405 /dev/zero > "$work/KRIV.INI"
# Readable by others, as a game unpacked in a home usually is.
chmod 755 "$work"

# The player's own fallback folder, left by an earlier run, is kept aside
# for the run, so that the other user can take the name first.
if [ -e "$fallback" ] || [ -L "$fallback" ]; then
  aside=$(mktemp -d /tmp/kriv-aside.XXXXXX)
  mv -T "$fallback" "$aside/kept"
fi
setpriv --reuid=65534 --regid=65534 --clear-groups mkdir -m 700 "$fallback"
as_other_user flock -n "$work" sleep 40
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
for _ in $(seq 50); do [ -S "$old_socket" ] && break; sleep 0.1; done
[ -S "$old_socket" ] || fail "the other user's listener did not start"
[ "$(stat -c %U "$fallback")" = nobody ] || fail "the other user does not own $fallback"

start_xvfb 1024x768
cd /
env -u XDG_RUNTIME_DIR "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "the game did not start beside the other user's lock and sockets"
socket=""
for _ in $(seq 50); do
  note=$(cat "$work/.KRIV.INI.lock" 2>/dev/null) || true
  socket=${note#* }
  [ -S "$socket" ] && break
  sleep 0.1
done
[ -S "$socket" ] || fail "the lock file names no socket: '$note'"
expect "the owner of the socket's folder and its mode" "$(stat -c '%U %a' "$(dirname "$socket")")" "$(id -un) 700"

cover_game
mkdir -m 700 "$work/runtime"
second_code=0
launch=kriv-e2e-$$_TIME0
XDG_RUNTIME_DIR=$work/runtime DESKTOP_STARTUP_ID=$launch timeout 20 "$work/kriv" > "$work/second.log" 2>&1 ||
  second_code=$?
# A box would have kept it until the timeout.
expect "exit code of a second copy with a runtime folder of its own" "$second_code" 0
expect_game_in_front "the second copy did not bring the first to the front"
expect "the launch the game's window belongs to" "$(xprop -id "$window" _NET_STARTUP_ID)" \
  "_NET_STARTUP_ID(UTF8_STRING) = \"$launch\""
if [ -s "$work/other-user.log" ]; then fail "a copy talked to the other user: $(cat "$work/other-user.log")"; fi

# A Music puzzle, so that there is something new to save.
xdotool windowfocus --sync "$window" key alt+m
sleep 0.3
before=$(stat -c %i "$work/KRIV.INI")
close_game "$window"
[ "$(stat -c %i "$work/KRIV.INI")" != "$before" ] || fail "KRIV.INI was not saved at exit"
expect "puzzle type saved at exit" "$(byte 47)" 5
if [ -e "$socket" ]; then fail "the socket outlived the game"; fi
# With no private runtime folder, the socket had a folder of its own in /tmp.
if [[ $(dirname "$socket") == /tmp/kriv-* ]] && [ -e "$(dirname "$socket")" ]; then
  fail "the socket's own folder outlived the game"
fi
echo "$e2e_name: the game started, answered a second copy and saved, whatever the other user planted"
