#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game for the first time under a window manager that adds
# a frame (openbox): the start-up box and the main window must be centred on
# the screen by their outer frames, and the statistics dialog and the about
# box over the main window, the first time they are shown as later; at a
# scale of 1 and of 2.
#   placed_by_the_frame.sh KRIV KRIV.DAT
set -euo pipefail
kriv=$1
dat=$2

e2e_name=placed_by_the_frame
. "$(dirname "$0")/lib.sh"

cp "$kriv" "$dat" "$work/"
start_xvfb 1280x1024
start_openbox

# centred_over NAME "x y w h" "x y w h": the first centred on the second, to
# the pixel that halving an odd size leaves, in the game's own (scaled) pixels.
centred_over() {
  read -r ax ay aw ah <<< "$2"
  read -r bx by bw bh <<< "$3"
  local dx=$((2 * ax + aw - 2 * bx - bw)) dy=$((2 * ay + ah - 2 * by - bh)) slack=$((2 * scale))
  [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] ||
    fail "at scale $scale, $1 at $2 is not centred over $3 (off by $dx/2, $dy/2)"
}
screen="0 0 1280 1024"

cd /
# At a doubled scale too: the window manager tells the frame in the screen's
# pixels, and Qt places windows in its own.
for scale in 1 2; do
  rm -f "$work/KRIV.INI"
  QT_SCALE_FACTOR=$scale "$work/kriv" > "$work/kriv.log" 2>&1 &
  game_pid=$!
  box=$(find_window '^Information$') || fail "no first-run box"
  centred_over "the first-run box" "$(outer "$box")" "$screen"
  xdotool windowfocus --sync "$box" key Return
  window=$(find_window '^Kriv #') || fail "no game window"
  main=$(outer "$window")
  centred_over "the main window" "$main" "$screen"

  for round in first second; do
    xdotool windowfocus --sync "$window" key F9
    stats=$(find_window '^Kriv - Statistics') || fail "no statistics dialog"
    centred_over "the $round statistics dialog" "$(outer "$stats")" "$main"
    xdotool windowfocus --sync "$stats" key Escape
    wait_gone '^Kriv - Statistics' || true

    menu_choose "$window" a
    about=$(find_window '^About Kriv') || fail "no about box"
    centred_over "the $round about box" "$(outer "$about")" "$main"
    xdotool windowfocus --sync "$about" key Escape
    wait_gone '^About Kriv' || true
  done
  close_game "$window"
done
echo "placed_by_the_frame: the first-run box, the main window and both dialogs were centred by their frames, at scales 1 and 2"
