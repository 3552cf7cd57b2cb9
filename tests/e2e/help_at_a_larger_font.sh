#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game under Xvfb on a 1024x768 screen with fonts half
# again as large (QT_FONT_DPI=144), where there is no room beside the game
# for the help window: F1 must open it on the screen where it covers the
# least of the game, a strip at its side, not the game whole.
#   help_at_a_larger_font.sh KRIV KRIV.DAT KRIV.HLP
set -euo pipefail
kriv=$1
dat=$2
hlp=$3

e2e_name=help_at_a_larger_font
. "$(dirname "$0")/lib.sh"

cp "$kriv" "$dat" "$hlp" "$work/"
head -c 405 /dev/zero > "$work/KRIV.INI"
start_xvfb 1024x768

QT_FONT_DPI=144 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
xdotool windowfocus --sync "$window" key F1
help=$(find_window '^Kriv Help: How to play') || fail "F1 opened no help"

# The help may still be moving to its place: its frame, once it holds still.
last=""
for _ in $(seq 50); do
  now=$(frame "$help")
  [ "$now" = "$last" ] && break
  last=$now
  sleep 0.1
done
read -r hx hy hw hh <<< "$last"
read -r gx gy gw gh <<< "$(frame "$window")"
# Half again as large, a logical pixel is one and a half: an edge may round one further.
[ "$hx" -ge 0 ] && [ "$hy" -ge 0 ] && [ $((hx + hw)) -le 1025 ] && [ $((hy + hh)) -le 769 ] ||
  fail "help at $hx,$hy ${hw}x$hh is not on the 1024x768 screen"
over_w=$(($((hx + hw < gx + gw ? hx + hw : gx + gw)) - $((hx > gx ? hx : gx))))
over_h=$(($((hy + hh < gy + gh ? hy + hh : gy + gh)) - $((hy > gy ? hy : gy))))
covered=0
[ "$over_w" -gt 0 ] && [ "$over_h" -gt 0 ] && covered=$((over_w * over_h))
# A tenth of the game at most: the strip the least width of the help needs.
[ $((covered * 10)) -le $((gw * gh)) ] ||
  fail "help at $hx,$hy ${hw}x$hh covers $covered of the game's $((gw * gh)) pixels at $gx,$gy ${gw}x$gh"
xdotool key Escape
wait_gone '^Kriv Help' || fail "Esc did not close the help window"
close_game "$window"
echo "help_at_a_larger_font: at 144 dpi the help opened at $hx,$hy ${hw}x$hh, covering $covered of the game's $((gw * gh)) pixels"
