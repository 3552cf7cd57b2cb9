# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end runs once they have set e2e_name: a work folder
# that goes when the run ends, together with the processes it started
# ($game_pid, $other_pid, $xvfb_pid); fail(); finding windows and waiting for
# them to go or for their titles, and a window's place and size; opening help
# with F1 and closing it; the context menu; waiting for the game's end and
# closing it; writing, reading and checking KRIV.INI; a display of the run's
# own, with openbox on it if asked, and a window's outer frame there; weston;
# and the small puzzle lists the runs build their KRIV.DAT from.
#
# A run uses only what it made: it has a home and a runtime folder of its
# own, so that nothing the game, Qt, D-Bus or the accessibility bus keeps
# there (sockets, caches) meets another run's or the player's. Every wait is
# for something to happen, with a bound far above what it takes on a busy
# machine.

work=$(mktemp -d)
mkdir -m 700 "$work/.home" "$work/.runtime"
export HOME=$work/.home XDG_RUNTIME_DIR=$work/.runtime
unset AT_SPI_BUS_ADDRESS
if [ -n "${KRIV_IN_SESSION:-}" ]; then
  # On the session bus of the run's own (session_bus.sh), what the bus starts
  # (the accessibility bus) keeps its socket in the run's folders too.
  dbus-update-activation-environment HOME XDG_RUNTIME_DIR
else
  # Not the session of whoever runs the tests.
  unset DBUS_SESSION_BUS_ADDRESS
fi
xvfb_pid=""
game_pid=""
other_pid=""
# Whether PID is a process this run started, or one of theirs: on a busy
# machine the number of a process seen to end soon names another's, which
# may be another run's display, and a signal must never reach it. A daemon
# that left its parent (a session bus) is known by the run's folder in its
# environment, which every process of the run inherits.
ours() {
  local pid=$1
  grep -qzF -- "$work" "/proc/$pid/environ" 2> /dev/null && return 0
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    [ "$pid" = "$$" ] && return 0
    pid=$(ps -o ppid= -p "$pid" 2> /dev/null | tr -d ' ')
  done
  return 1
}
# end_own [-SIGNAL] PID...: sends SIGNAL (TERM) to those of the PIDs that are ours.
end_own() {
  local signal=-TERM pid
  case ${1:-} in -*)
    signal=$1
    shift
    ;;
  esac
  for pid in "$@"; do
    if [ -n "$pid" ] && ours "$pid"; then kill "$signal" "$pid" 2> /dev/null || true; fi
  done
}
e2e_cleanup() {
  # The game saves as it ends; let it finish before its folder goes.
  if [ -n "$game_pid" ] && ours "$game_pid"; then
    kill "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
  fi
  end_own "$other_pid" "$xvfb_pid"
  if declare -F e2e_more_cleanup > /dev/null; then e2e_more_cleanup; fi
  rm -rf "$work"
}
trap e2e_cleanup EXIT
# What the game said last goes with the failure: a copy that died tells why.
fail() {
  echo "$e2e_name: $*" >&2
  [ ! -s "$work/kriv.log" ] || tail -n 20 "$work/kriv.log" | sed 's/^/  kriv: /' >&2
  # A display server that ended says why in its log.
  [ ! -s "$work/xvfb.log" ] || tail -n 20 "$work/xvfb.log" | sed "s/^/  Xvfb on $DISPLAY: /" >&2
  exit 1
}

# within SECONDS COMMAND...: true as soon as COMMAND succeeds, asked every
# tenth of a second; false if it has not within SECONDS.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# How long a run waits for what the game, the X server or a window manager
# is to do: on an idle machine it takes a fraction of a second.
e2e_bound=30

# find_window PATTERN [SEARCH OPTIONS]: the first visible window whose name
# matches. xdotool's own wait gives up when a window it looks at goes
# meanwhile (a box just closed), so the search is asked again.
first_window() {
  found=$(xdotool search --onlyvisible "${@:2}" --name "$1" 2>/dev/null | head -n 1) || true
  [ -n "$found" ]
}
find_window() {
  local found=""
  within "$e2e_bound" first_window "$@" || return 1
  echo "$found"
}
# Waits until no visible window's name matches PATTERN; false if one still does.
none_named() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
wait_gone() { within "$e2e_bound" none_named "$1"; }

# wait_title WINDOW PATTERN: waits until the window's title, as the window
# manager reads it, matches.
titled() {
  local name
  name=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [[ $name =~ $2 ]]
}
wait_title() { within "$e2e_bound" titled "$1" "$2"; }

# The game's context menu, once it shows: a window of the game's that the
# window manager leaves alone (override-redirect), mapped on the root.
menu_shown() {
  local id
  for id in $(xwininfo -root -children | awk '/\("kriv" "Kriv"\)/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
# menu_choose WINDOW KEY: opens the context menu of WINDOW with Shift+F10
# and, once it shows, chooses the item of KEY.
menu_choose() {
  xdotool windowfocus --sync "$1" key shift+F10
  within "$e2e_bound" menu_shown || fail "Shift+F10 opened no menu"
  xdotool key "$2"
}

# caught_up WINDOW: the game takes keys in their order, so once F9 has opened
# the statistics dialog it has done with every key sent before; Esc closes it.
caught_up() {
  local stats
  xdotool windowfocus --sync "$1" key F9
  stats=$(find_window '^Kriv - Statistics') || fail "F9 opened no statistics dialog"
  xdotool windowfocus --sync "$stats" key Escape
  wait_gone '^Kriv - Statistics' || fail "Esc left the statistics dialog open"
}

# cover_game: puts a window ($other_pid) over the game's, so that coming to
# the front shows in the stacking order; expect_game_in_front WHAT then fails
# unless the game's window comes on top again, and takes that window away.
topmost() { xwininfo -root -children | grep -oE '"(Kriv #[^"]*|xmessage)"' | head -n 1; }
on_top() { topmost | grep -q "$1"; }
cover_game() {
  xmessage -geometry 400x400+0+0 "in front" > /dev/null 2>&1 &
  other_pid=$!
  find_window '^xmessage$' > /dev/null || fail "no window to put over the game's"
  within "$e2e_bound" on_top '^"xmessage"$' || expect "the window on top before the second copy" "$(topmost)" '"xmessage"'
}
expect_game_in_front() {
  within "$e2e_bound" on_top '^"Kriv #' || fail "$1"
  end_own "$other_pid"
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

# Waits for the game to end (WHAT names the moment in the failure) and
# leaves its exit code in $code.
ended() { ! kill -0 "$1" 2>/dev/null; }
await_exit() {
  within "$e2e_bound" ended "$game_pid" || fail "$1: the game did not end"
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
  within "$e2e_bound" test -s "$work/display" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(cat "$work/display")"
  # Emptied, so that a second start waits for its own number.
  : > "$work/display"
}

# Starts openbox ($other_pid) on the display, a window manager that frames
# windows and tells their frames, and waits until it answers.
window_manager_answers() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_openbox() {
  HOME=$work openbox --sm-disable > "$work/openbox.log" 2>&1 &
  other_pid=$!
  within "$e2e_bound" window_manager_answers || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }
}

# Starts weston ($other_pid) with the options given, on a runtime folder of
# the run's own ($runtime), and waits for its socket, kriv-e2e.
start_weston() {
  runtime="$work/runtime"
  mkdir -m 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" weston --socket=kriv-e2e "$@" > "$work/weston.log" 2>&1 &
  other_pid=$!
  within "$e2e_bound" test -S "$runtime/kriv-e2e" || { cat "$work/weston.log" >&2; fail "weston did not start"; }
}

# The outer frame of a window, "x y width height", once the window manager
# has framed it and it has stopped moving: three looks in a row agree.
framed_still() {
  now=$(
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%s %s %s %s ", x, y, w, h}'
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
  )
  if [ "$now" != "$last" ] || [ "$(wc -w <<< "$now")" -ne 8 ]; then
    last=$now same=0
    return 1
  fi
  same=$((same + 1))
  [ "$same" -ge 2 ]
}
outer() {
  local last="" now="" same=0
  within "$e2e_bound" framed_still "$1" || fail "the window $1 was not framed, or never stood still: $now"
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
