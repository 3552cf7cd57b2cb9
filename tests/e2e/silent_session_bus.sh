#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game started with a session bus that takes connections and never
# answers (a stopped daemon, another user's silent socket) shows its window
# at once rather than after minutes, says on standard error that it goes on
# without the bus, and closes and saves as ever.
#   silent_session_bus.sh KRIV KRIVDAT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kriv=$1
krivdat=$2

e2e_name=silent_session_bus
. "$here/lib.sh"
helpers=()
e2e_more_cleanup() { end_own "${helpers[@]}"; }

cp "$kriv" "$work/kriv"
build_known_music "$krivdat" "$work/KRIV.DAT"
head -c 405 /dev/zero > "$work/KRIV.INI"
start_xvfb 1024x768

# A socket that takes every connection into its queue and never says a word.
/usr/bin/python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
print("listening", flush=True)
time.sleep(300)
' "$work/silent" > "$work/silent.log" 2>&1 &
helpers+=($!)
within "$e2e_bound" test -S "$work/silent" || fail "the silent socket did not start"

cd /
started=$(date +%s%N)
# Accessibility always on, as with a screen reader: Qt asks for the bus at the first widget.
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no window within $e2e_bound seconds beside a silent session bus"
took=$((($(date +%s%N) - started) / 1000000))
# A bound on a hang, not a benchmark: libdbus alone would wait for minutes,
# each call to the bus 25 seconds.
[ "$took" -lt 20000 ] || fail "the window took $took ms"
grep -q "the session bus does not answer" "$work/kriv.log" || fail "nothing said of the bus: $(cat "$work/kriv.log")"

xdotool windowfocus --sync "$window" key alt+m
close_game "$window"
expect "puzzle type saved at exit" "$(byte 47)" 5
echo "$e2e_name: the window showed in $took ms beside a silent session bus, and the game closed and saved"
