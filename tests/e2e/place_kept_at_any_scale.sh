#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager that frames the game (openbox), the place where the
# player left the main window is saved in the screen's pixels: moved at a
# scale of 1, the window opens there at a scale of 2, and is saved there again.
#   place_kept_at_any_scale.sh KRIV KRIV.DAT
set -euo pipefail
kriv=$1
dat=$2

e2e_name=place_kept_at_any_scale
. "$(dirname "$0")/lib.sh"

cp "$kriv" "$dat" "$work/"
start_xvfb 1280x1024
start_openbox

# Starts the game at a SCALE, past the first run's box, with its window in $window.
start_game() {
  local first=yes
  [ -e "$work/KRIV.INI" ] && first=no
  QT_SCALE_FACTOR=$1 QT_FONT_DPI=${2:-} "$work/kriv" > "$work/kriv.log" 2>&1 &
  game_pid=$!
  if [ "$first" = yes ]; then
    box=$(find_window '^Information$') || fail "no first-run box"
    xdotool windowfocus --sync "$box" key Return
  fi
  window=$(find_window '^Kriv #') || fail "no game window at scale $1"
}
# near WHAT "x y" "x y": the two within a pixel, which is as near as Qt
# places a window at a scale of 2.
near() {
  read -r ax ay <<< "$2"
  read -r bx by <<< "$3"
  local dx=$((ax - bx)) dy=$((ay - by))
  [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "$1: expected $3, found $2"
}

cd /
start_game 1
# The game hears of the move before Alt+F4, which comes after it.
xdotool windowmove --sync "$window" 99 130
read -r left top _ <<< "$(outer "$window")"
close_game "$window"
expect "the place saved at scale 1" "$(saved_place)" "$left $top"

start_game 2
read -r x y _ <<< "$(outer "$window")"
near "the place opened at scale 2" "$x $y" "$left $top"
close_game "$window"
near "the place saved again at scale 2" "$(saved_place)" "$left $top"

# Left low on the screen at 96 dpi, the window opens at 192 dpi twice as
# large: it is moved up just enough to show whole, as it fits.
start_game 1
xdotool windowmove --sync "$window" 300 600
close_game "$window"
start_game 1 192
read -r x y w h <<< "$(outer "$window")"
[ "$h" -gt 700 ] || fail "the window at 192 dpi is ${w}x${h}, not twice its size"
[ $((y + h)) -le 1024 ] && [ $((x + w)) -le 1280 ] && [ "$y" -ge 0 ] ||
  fail "at 192 dpi the window at $x,$y, ${w}x${h}, runs off the 1280x1024 screen"
dx=$((x - 300))
[ "${dx#-}" -le 1 ] || fail "at 192 dpi the window moved across, to $x"
close_game "$window"
echo "place_kept_at_any_scale: left at $left,$top at scale 1, the window opened there at scale 2 and was saved there again; left low at 96 dpi, it opened whole at 192 dpi"
