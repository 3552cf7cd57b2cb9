#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game on Qt's Wayland platform under weston, whose X back
# end on a display of the run's own takes real pointer and key input from
# xdotool, and clicks the buttons of the title bars Qt draws there, on the
# main window and on the statistics dialog, as wayland_title_bars.py tells:
# none may end the game, the maximised window takes the size weston gives it
# and still plays, and the close box last ends the game, which saves its
# record with the win.
#   wayland_title_bars.sh KRIV KRIVDAT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
kriv=$1
krivdat=$2

e2e_name=wayland_title_bars
. "$here/lib.sh"

cp "$kriv" "$work/kriv"
build_known_music "$krivdat" "$work/KRIV.DAT"
# A place an X session chose: left 100, top 200.
write_placed_record 100 200

# weston's output fills the display, on a plain desktop with no panel, so
# that what is not the desktop's colour is a window, and without the
# animations that would show a window before it stands still.
background=2a5a7a
cat > "$work/weston.ini" << EOF
[core]
idle-time=0

[shell]
background-color=0xff$background
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false
EOF
# Wider than a box may grow by itself, so that a maximised box shows it
# takes the compositor's size, not its own.
width=1600 height=900
start_xvfb "${width}x$height"
start_weston --backend=x11-backend.so --use-pixman --width=$width --height=$height --config="$work/weston.ini"

# A sanitizer build unwinds each allocation in full, so a leak in a library
# Mesa has unloaded by the exit still meets its suppression by the frames
# that called it.
[ -n "${LSAN_OPTIONS:-}" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
cd /
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=kriv-e2e QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
/usr/bin/python3 "$here/wayland_title_bars.py" "$game_pid" "$work/kriv.log" "$background" || {
  grep -v '^\[' "$work/kriv.log" >&2 || true
  fail "a click on a title bar went wrong"
}
await_exit "the main window's close button"
[ "$code" -eq 0 ] || { grep -v '^\[' "$work/kriv.log" >&2 || true; fail "the game ended with exit code $code"; }

expect "the size of KRIV.INI" "$(stat -c %s "$work/KRIV.INI")" 405
expect "puzzle type" "$(byte 47)" 5
expect "wins, Music" "$(counter $((97 + 4 * 5)))" 1
expect "the place, left top" "$(saved_place)" "100 200"
echo "wayland_title_bars: every title bar button and a double click left the game running under weston;" \
  "maximised, it took weston's size and played to a win; KRIV.INI counts the win"
