# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end runs once they have set e2e_name: a work folder
# that goes when the run ends, together with the processes it started
# ($game_pid, $other_pid, $xvfb_pid); fail(); finding windows and waiting for
# them to go, and a window's place and size; opening help with F1 and closing it; waiting for the game's end
# and closing it; writing, reading and checking KRIV.INI; a display of the
# run's own, with openbox on it if asked, and a window's outer frame there;
# weston; and the small puzzle lists the runs build their KRIV.DAT from.

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
other_pid=""
e2e_cleanup() {
  # The game saves as it ends; let it finish before its folder goes.
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  for pid in "$other_pid" "$xvfb_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  if declare -F e2e_more_cleanup > /dev/null; then e2e_more_cleanup; fi
  rm -rf "$work"
}
trap e2e_cleanup EXIT
fail() { echo "$e2e_name: $*" >&2; exit 1; }

# find_window PATTERN [SEARCH OPTIONS]: the first visible window whose name
# matches, within 20 seconds. xdotool's own wait gives up when a window it
# looks at goes meanwhile (a box just closed), so the search is asked again.
find_window() {
  local found
  for _ in $(seq 200); do
    found=$(xdotool search --onlyvisible "${@:2}" --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to 5 seconds until no visible window's name matches PATTERN;
# false if one still does.
wait_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# cover_game: puts a window ($other_pid) over the game's, so that coming to
# the front shows in the stacking order; expect_game_in_front WHAT then fails
# unless the game's window is on top again within 5 seconds, and takes that
# window away. On a busy machine the X server may take a while to restack.
topmost() { xwininfo -root -children | grep -oE '"(Kriv #[^"]*|xmessage)"' | head -n 1; }
on_top_within_5s() {  # PATTERN
  for _ in $(seq 50); do
    topmost | grep -q "$1" && return 0
    sleep 0.1
  done
  return 1
}
cover_game() {
  xmessage -geometry 400x400+0+0 "in front" > /dev/null 2>&1 &
  other_pid=$!
  find_window '^xmessage$' > /dev/null || fail "no window to put over the game's"
  on_top_within_5s '^"xmessage"$' || expect "the window on top before the second copy" "$(topmost)" '"xmessage"'
}
expect_game_in_front() {
  on_top_within_5s '^"Kriv #' || fail "$1"
  kill "$other_pid" 2>/dev/null || true
  wait "$other_pid" 2>/dev/null || true
  other_pid=""
}

# open_help WINDOW TITLE WHAT: F1 in WINDOW must open the help window whose
# name matches TITLE, and Esc close it again; WHAT names the run in a failure.
open_help() {
  xdotool windowfocus --sync "$1" key F1
  find_window "$2" > /dev/null ||
    fail "$3: F1 opened no help named '$2': $(xdotool search --onlyvisible --name 'Kriv' getwindowname %@ 2>/dev/null | tr '\n' '|')"
  xdotool key Escape
  wait_gone "$2" || fail "$3: Esc did not close the help window"
}

# Waits up to 10 seconds for the game to end (WHAT names the moment in the
# failure) and leaves its exit code in $code.
await_exit() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end"
  code=0
  wait "$game_pid" || code=$?
  game_pid=""
}
# Closes the game's WINDOW with Alt+F4; the game must end, and with 0.
close_game() {
  xdotool windowfocus --sync "$1" key alt+F4
  await_exit "Alt+F4"
  [ "$code" -eq 0 ] || fail "the game ended with exit code $code"
}

# The 32-bit little-endian counter, and the byte, at an offset of a settings
# file: FILE, or the run's own KRIV.INI.
counter() { od -A n -t d4 -j "$1" -N 4 "${2:-$work/KRIV.INI}" | tr -d ' '; }
byte() { od -A n -t u1 -j "$1" -N 1 "${2:-$work/KRIV.INI}" | tr -d ' '; }
# The saved place of the main window, "left top".
saved_place() {
  echo "$(od -A n -t d2 -j 51 -N 2 "$work/KRIV.INI" | tr -d ' ') $(od -A n -t d2 -j 49 -N 2 "$work/KRIV.INI" | tr -d ' ')"
}
expect() { [ "$2" = "$3" ] || fail "$1: expected $3, found $2"; }

# Starts Xvfb at SIZE (1024x768, say), with any further Xvfb options, and
# points DISPLAY at it.
start_xvfb() {
  local size=$1
  shift
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
  # Emptied, so that a second start waits for its own number.
  : > "$work/display"
}

# Starts openbox ($other_pid) on the display, a window manager that frames
# windows and tells their frames, and waits until it answers.
start_openbox() {
  HOME=$work openbox --sm-disable > "$work/openbox.log" 2>&1 &
  other_pid=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
}

# Starts weston ($other_pid) with the options given, on a runtime folder of
# the run's own ($runtime), and waits for its socket, kriv-e2e.
start_weston() {
  runtime="$work/runtime"
  mkdir -m 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" weston --socket=kriv-e2e "$@" > "$work/weston.log" 2>&1 &
  other_pid=$!
  for _ in $(seq 100); do [ -S "$runtime/kriv-e2e" ] && break; sleep 0.1; done
  [ -S "$runtime/kriv-e2e" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
}

# The outer frame of a window, "x y width height", once the window manager
# has framed it and it has stopped moving.
outer() {
  local last="" now
  for _ in $(seq 50); do
    now=$(
      xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%s %s %s %s ", x, y, w, h}'
      xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
    )
    [ "$now" = "$last" ] && [ "$(wc -w <<< "$now")" -eq 8 ] && break
    last=$now
    sleep 0.1
  done
  read -r x y w h left right top bottom <<< "$now"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# x y width height of a window, as the X server has it.
frame() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'; }

words() { printf '%s\n' "$@"; }

# write_placed_record LEFT TOP: the run's KRIV.INI, all zeros but for the
# main window's place.
write_placed_record() {
  /usr/bin/python3 -c 'import struct, sys
record = bytearray(405)
struct.pack_into("<hh", record, 49, int(sys.argv[3]), int(sys.argv[2]))
open(sys.argv[1], "wb").write(record)' "$work/KRIV.INI" "$1" "$2"
}

# The four signed lists, in $work; each run writes its own music.txt and
# movies.txt, then calls build_puzzles.
write_signed_lists() {
  words apple bread chair dance eagle flame water grape house igloo ocean > "$work/5.txt"
  words garden bottle winter candle forest silver rabbit pepper monkey castle dinner > "$work/6.txt"
  words kitchen blanket morning teacher holiday giraffe pumpkin chicken balloon rainbow library > "$work/7.txt"
  words "Break the ice" "Time flies" "Hit the hay" "Spill the beans" "Cut corners" "Go the extra mile" \
    "A piece of cake" "Bite the bullet" "Under the weather" "Call it a day" "You snooze, you lose" > "$work/cliche.txt"
}

# build_puzzles KRIVDAT OUTPUT
build_puzzles() {
  "$1" build "$work"/{5,6,7,cliche,music,movies}.txt -o "$2"
}

# game_with_cat_music KRIV KRIVDAT: the game copied into $work, beside a
# KRIV.DAT whose two Music entries are both won by typing "cat" (only the
# letters are compared).
game_with_cat_music() {
  cp "$1" "$work/kriv"
  write_signed_lists
  words Cat Cat. > "$work/music.txt"
  words Jaws Alien > "$work/movies.txt"
  build_puzzles "$2" "$work/KRIV.DAT"
}

# Only root can act as another user (CI runs as root): elsewhere the run
# ends at once with 77, which tells CTest it was skipped.
needs_root_for_another_user() {
  [ "$(id -u)" -eq 0 ] || { echo "$e2e_name: needs root to act as another user"; exit 77; }
}

# build_known_music KRIVDAT OUTPUT: every Music puzzle is "Cat", every
# Movies one "Jaws". krivdat refuses an answer twice in a list, but the game
# may draw either entry, so the second entry of each becomes the first.
build_known_music() {
  write_signed_lists
  words Cat Dog > "$work/music.txt"
  words Jaws Alien > "$work/movies.txt"
  build_puzzles "$1" "$work/built.dat"
  awk 'BEGIN { RS = "\r\n"; ORS = "\r\n" }
    /^\[(Music|Movies)\]$/ { print; getline first; print first; getline; print first; next }
    { print }' "$work/built.dat" > "$2"
}
