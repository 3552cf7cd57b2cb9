#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game on Qt's Wayland platform under weston's headless
# back end, on a session bus of its own with the accessibility bus, and
# plays a Music puzzle to a win through AT-SPI actions (wayland_play.py),
# ending with the door button. Wayland neither tells a window its place nor
# lets it choose one, so the place KRIV.INI held must come back unchanged,
# while the win is counted and saved.
#   wayland_session.sh KRIV KRIVDAT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session_bus.sh"
kriv=$1
krivdat=$2

e2e_name=wayland_session
. "$here/lib.sh"

cp "$kriv" "$work/kriv"
build_known_music "$krivdat" "$work/KRIV.DAT"
# A place an X session chose: left 100, top 200.
write_placed_record 100 200

start_weston --backend=headless-backend.so --width=1024 --height=768 --idle-time=0

# A sanitizer build unwinds each allocation in full, so a leak in a library
# Mesa has unloaded by the exit still meets its suppression by the frames
# that called it.
[ -n "${LSAN_OPTIONS:-}" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
cd /
# Started as a Wayland desktop without XWayland starts it: no X display and
# no platform named, only the session's type and the compositor's socket.
env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP XDG_SESSION_TYPE=wayland \
  XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=kriv-e2e QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
/usr/bin/python3 "$here/wayland_play.py" "$game_pid" || { cat "$work/kriv.log" >&2; fail "the game did not play to a win"; }
await_exit "the door button"
[ "$code" -eq 0 ] || { cat "$work/kriv.log" >&2; fail "the game ended with exit code $code"; }

expect "top" "$(od -A n -t d2 -j 49 -N 2 "$work/KRIV.INI" | tr -d ' ')" 200
expect "left" "$(od -A n -t d2 -j 51 -N 2 "$work/KRIV.INI" | tr -d ' ')" 100
expect "puzzle type" "$(byte 47)" 5
expect "wins, Music" "$(counter $((97 + 4 * 5)))" 1
expect "points, all types" "$(counter 141)" 6
echo "wayland_session: won a Music puzzle under weston; KRIV.INI counts the win and keeps the place 100,200"
