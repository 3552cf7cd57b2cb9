#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game under Xvfb as a German and then a French desktop
# starts it, beside the shipped German or French puzzle file, the
# catalogues, and a small English KRIV.DAT: a new puzzle of each type must
# come from the language's own file. Then the menu's Puzzle language,
# chosen from the keyboard, switches the puzzles, and the choice outlasts a
# restart in KRIV.LNG while KRIV.INI keeps its 405 bytes.
#   puzzles_in_the_players_language.sh KRIV KRIVDAT KRIV.de.DAT KRIV.fr.DAT LOCALE_DIR
set -euo pipefail
kriv=$1
krivdat=$2
german=$3
french=$4
locale=$5

e2e_name=puzzles_in_the_players_language
. "$(dirname "$0")/lib.sh"

# Each run's folder holds the English file and its language's alone, as the
# line a puzzle is drawn from tells the files apart only from the English.
cp "$kriv" "$german" "$work/"
cp -r "$locale" "$work/locale"
write_signed_lists
words Cat Dog > "$work/music.txt"
words Jaws Alien > "$work/movies.txt"
build_puzzles "$krivdat" "$work/KRIV.DAT"
head -c 405 /dev/zero > "$work/KRIV.INI"

# The lines a puzzle of type T (1 to 6) is drawn from, "first last", counted
# from 0 as the caption "Kriv #N" counts them: from after the heading to the
# line before the next heading's closing blank.
section_lines() {
  LC_ALL=C grep -a -n -E '^\[(5 Letter|6 Letter|7 Letter|Cliche|Music|Movies)\]'$'\r''?$' "$1" | cut -d: -f1 |
    awk -v t="$2" -v total="$(LC_ALL=C wc -l < "$1")" '{ at[NR] = $1 - 1 } END { at[7] = total; print at[t] + 1, at[t + 1] - 2 }'
}
keys=(alt+5 alt+6 alt+7 alt+c alt+m alt+v)

caption() { xdotool getwindowname "$1" 2>/dev/null || true; }
# new_puzzle WINDOW KEY: the line of the puzzle KEY starts, read from the
# caption once it changes; the game never draws the same line twice running.
new_puzzle() {
  local before now
  before=$(caption "$1")
  xdotool windowfocus --sync "$1" key "$2"
  for _ in $(seq 100); do
    now=$(caption "$1")
    if [ "$now" != "$before" ]; then
      echo "${now#Kriv #}"
      return 0
    fi
    sleep 0.1
  done
  fail "$2 started no new puzzle (the caption stayed $before)"
}

# expect_puzzles_from WINDOW FILE WHAT: each type's new puzzles lie among
# FILE's lines of that type, and none could be the other file's: one lies
# outside the other file's lines of the type, or, where those take in all
# of FILE's (the small English file's 5 Letter lines lie among the first of
# every file), six in a row lie among FILE's lines, a twentieth of theirs.
files=("$work/KRIV.DAT" "$work/KRIV.de.DAT")
expect_puzzles_from() {
  local t line first last other ofirst olast told
  for t in 1 2 3 4 5 6; do
    read -r first last <<< "$(section_lines "$2" "$t")"
    told=false
    for _ in 1 2 3 4 5 6; do
      line=$(new_puzzle "$1" "${keys[t - 1]}")
      [ "$line" -ge "$first" ] && [ "$line" -le "$last" ] ||
        fail "$3: ${keys[t - 1]} drew line $line, outside lines $first to $last of $(basename "$2")"
      told=true
      for other in "${files[@]}"; do
        [ "$other" = "$2" ] && continue
        read -r ofirst olast <<< "$(section_lines "$other" "$t")"
        [ "$line" -ge "$ofirst" ] && [ "$line" -le "$olast" ] && told=false
      done
      $told && break
    done
    if ! $told; then
      for other in "${files[@]}"; do
        [ "$other" = "$2" ] && continue
        read -r ofirst olast <<< "$(section_lines "$other" "$t")"
        [ $((20 * (last - first + 1))) -le $((olast - ofirst + 1)) ] ||
          fail "$3: every ${keys[t - 1]} puzzle could have been $(basename "$other")'s"
      done
    fi
  done
}

# choose_in_menu WINDOW SUBMENU ITEM: the menu by Shift+F10, its submenu and
# item by their access letters, each key once the menu it is for is shown.
# Qt's menus are windows of the game's class with no name of their own.
menus_shown() { xdotool search --onlyvisible --class '^kriv$' 2>/dev/null | grep -cvx "$window" || true; }
await_menus() {
  for _ in $(seq 100); do
    [ "$(menus_shown)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "no menu came up ($(menus_shown) shown, $1 wanted)"
}
choose_in_menu() {
  xdotool windowfocus --sync "$1" key shift+F10
  await_menus 1
  xdotool key "$2"
  await_menus 2
  xdotool key "$3"
}
await_choice() {
  for _ in $(seq 100); do
    [ "$(cat "$work/KRIV.LNG" 2> /dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "KRIV.LNG holds '$(cat "$work/KRIV.LNG" 2> /dev/null)', not '$1'"
}

play_in() {  # LOCALE LANGUAGE
  cd /
  env -u LC_ALL -u LC_MESSAGES LANG="$1" LANGUAGE="$2" "$work/kriv" > "$work/kriv.log" 2>&1 &
  game_pid=$!
  window=$(find_window '^Kriv #') || fail "$2: no game window"
}

start_xvfb 1024x768

play_in de_DE.UTF-8 de
expect_puzzles_from "$window" "$work/KRIV.de.DAT" "German"
choose_in_menu "$window" r e
await_choice en
expect_puzzles_from "$window" "$work/KRIV.DAT" "German, English chosen"
close_game "$window"
play_in de_DE.UTF-8 de
expect_puzzles_from "$window" "$work/KRIV.DAT" "German again, English kept"
close_game "$window"
[ "$(stat -c %s "$work/KRIV.INI")" -eq 405 ] || fail "KRIV.INI is not 405 bytes"

rm "$work/KRIV.LNG" "$work/KRIV.de.DAT"
cp "$french" "$work/"
files=("$work/KRIV.DAT" "$work/KRIV.fr.DAT")
play_in fr_FR.UTF-8 fr
expect_puzzles_from "$window" "$work/KRIV.fr.DAT" "French"
choose_in_menu "$window" l e
await_choice en
expect_puzzles_from "$window" "$work/KRIV.DAT" "French, English chosen"
close_game "$window"
play_in fr_FR.UTF-8 fr
expect_puzzles_from "$window" "$work/KRIV.DAT" "French again, English kept"
close_game "$window"
[ "$(stat -c %s "$work/KRIV.INI")" -eq 405 ] || fail "KRIV.INI is not 405 bytes"
echo "puzzles_in_the_players_language: German and French desktops drew every type from their own puzzles," \
  "and the puzzle language chosen in the menu outlasted a restart"
