#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and key latency of the built game against the floor (a
# bare Qt window with 50 buttons), side by side in one run on a private X
# server with no window manager. The passes of the two programs alternate,
# so that a busy machine slows both alike; each figure is the median of the
# ratios of the rounds, with the middle half of them.
#
# Both programs run under the same D-Bus setup, and each figure is given for
# three: a private session bus for both (started here and stopped at the
# end, as every desktop has one), no bus for both (DBUS_SESSION_BUS_ADDRESS
# set to disabled:, so libdbus fails at once), and the environment as the
# machine gives it (where there is no bus, libdbus may fork dbus-launch).
#
# It also reports the first paint with puzzle files of 1,000,000 and
# 4,000,000 lines against the shipped one and the memory they add, the CPU
# time of a whole run (start, first paint, close) against the floor's, and
# the first paint on two cores kept busy by other work.
#
#   bench/startup.sh [-b BUILD_DIR] [-t PERF_TOOLS] [-r ROUNDS] [-n RUNS] [-d DISPLAY]
#
#   -b  the built tree (default: build)
#   -t  the measurement tools: measure.sh, mapwait.c, keylat.c and floor/
#       (default: ../shared/perf beside the source tree, or $KRIV_PERF_TOOLS)
#   -r  alternating rounds (default 5), each of
#   -n  timed starts of each program in each setup (default 5)
#   -d  the display number of the private X server (default: the first free from 90)
#
# Installs what it needs from Debian's packages when it is missing.
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/.." && pwd)
. "$SOURCE/scripts/packages.sh"
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_PERF_PACKAGES[@]}"
BUILD=build
TOOLS=${KRIV_PERF_TOOLS:-$SOURCE/../shared/perf}
ROUNDS=5 RUNS=5 DISPLAY_NUMBER=""
while getopts "b:t:r:n:d:" o; do
  case $o in
    b) BUILD=$OPTARG ;; t) TOOLS=$OPTARG ;; r) ROUNDS=$OPTARG ;; n) RUNS=$OPTARG ;; d) DISPLAY_NUMBER=${OPTARG#:} ;;
    *) sed -n '3,30p' "$0"; exit 2 ;;
  esac
done
BUILD=$(cd "$BUILD" && pwd)
TOOLS=$(cd "$TOOLS" && pwd)
for f in measure.sh mapwait.c keylat.c floor/CMakeLists.txt; do
  [ -e "$TOOLS/$f" ] || { echo "startup.sh: no $TOOLS/$f (give the tools with -t)" >&2; exit 2; }
done
[ -x "$BUILD/game/kriv" ] || { echo "startup.sh: no $BUILD/game/kriv: build first" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kriv-startup.XXXXXX")
XPID="" BUSPID=""
BUSY=()
cleanup() {
  if [ "${#BUSY[@]}" -gt 0 ]; then kill "${BUSY[@]}" 2>/dev/null; fi
  [ -n "$BUSPID" ] && kill "$BUSPID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# The floor and the key timer, built once into the scratch folder.
cmake -S "$TOOLS/floor" -B "$WORK/floor" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$WORK/floor" >/dev/null
gcc -O2 -o "$WORK/keylat" "$TOOLS/keylat.c" -lX11 -lXdamage -lXtst

# A copy of the game with its files, and a KRIV.INI, so that no first-start
# box comes before the window.
mkdir -p "$WORK/game"
cp "$BUILD/game/kriv" "$BUILD/game/KRIV.DAT" "$BUILD/game/kriv.hlp" "$WORK/game/"
head -c 405 /dev/zero >"$WORK/game/KRIV.INI"
FLOOR=$WORK/floor/bareqt GAME=$WORK/game/kriv

# The same game with puzzle files of 1,000,000 and 4,000,000 lines, built by
# krivdat from lists like the real ones.
large() {  # folder lines
  mkdir -p "$1"
  cp "$BUILD/game/kriv" "$BUILD/game/kriv.hlp" "$WORK/game/KRIV.INI" "$1/"
  awk -v dir="$1" -v lines="$2" -f "$SOURCE/bench/puzzle_lists.awk"
  (cd "$1" && "$BUILD/game/krivdat" build 5letter.txt 6letter.txt 7letter.txt cliche.txt music.txt movies.txt \
    -o KRIV.DAT >/dev/null 2>&1 && rm -f ./*.txt)
}
large "$WORK/large" 1000000
large "$WORK/huge" 4000000
LARGE=$WORK/large/kriv HUGE=$WORK/huge/kriv

# A private X server on the given display, or the first free one from :90.
if [ -n "$DISPLAY_NUMBER" ]; then
  d=$DISPLAY_NUMBER
else
  for ((d = 90; d < 140; d++)); do [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] || break; done
fi
Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=:$d
for ((i = 0; i < 50; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export PEERS_DIR=$WORK/peers
# HOME and the XDG folders in the scratch folder too, so nothing is written elsewhere.
. "$TOOLS/env.sh"

# A session bus of our own, for both programs alike.
BUS_ADDRESS_FILE=$WORK/bus.address
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$BUS_ADDRESS_FILE" >/dev/null 2>&1 &
BUSPID=$!
for ((i = 0; i < 100; i++)); do [ -s "$BUS_ADDRESS_FILE" ] && break; sleep 0.05; done
BUS_ADDRESS=$(head -1 "$BUS_ADDRESS_FILE")
[ -n "$BUS_ADDRESS" ] || { echo "startup.sh: dbus-daemon gave no address" >&2; exit 1; }
MACHINE_BUS=${DBUS_SESSION_BUS_ADDRESS-}
SETUPS=(bus none machine)
declare -A SETUP_NAME=([bus]="session bus" [none]="no bus" [machine]="as the machine is")
setup() {  # setup: the D-Bus environment of both programs
  case $1 in
    bus) export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS ;;
    none) export DBUS_SESSION_BUS_ADDRESS=disabled: ;;
    machine) if [ -n "$MACHINE_BUS" ]; then export DBUS_SESSION_BUS_ADDRESS=$MACHINE_BUS; else unset DBUS_SESSION_BUS_ADDRESS; fi ;;
  esac
}

echo "floor: $FLOOR"
echo "game:  $GAME"
echo "$ROUNDS rounds of $RUNS starts each, alternating, on $DISPLAY, in each of: ${SETUPS[*]}"
echo "session bus: $BUS_ADDRESS; as the machine is: ${MACHINE_BUS:-no DBUS_SESSION_BUS_ADDRESS}$(command -v dbus-launch >/dev/null && echo ", dbus-launch at hand")"
measure() {  # log program [wrapper...]: one pass of measure.sh into the log
  local log=$1 prog=$2
  shift 2
  "$@" bash "$TOOLS/measure.sh" -n "$RUNS" -w 1 -r 1 -H 300 -l "$log" -- "$prog" >/dev/null
}
# The CPU time of whole runs: started, held 300 ms once its window shows, closed.
cpu() {  # program window-name log
  local pid
  for ((i = 0; i < RUNS; i++)); do
    (cd "$(dirname "$1")" && exec perf stat -x, -e task-clock -o "$WORK/cpu.time" -- "$1") >/dev/null 2>&1 &
    pid=$!
    timeout 20 xdotool search --sync --onlyvisible --name "$2" >/dev/null 2>&1 || true
    sleep 0.3
    pkill -TERM -P "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -F, '$3 == "task-clock" {printf "cpu_ms=%.1f\n", $1}' "$WORK/cpu.time" >>"$3"
  done
}
# Two busy loops on the two cores that the pinned runs share.
busy() { for c in 0 1; do taskset -c "$c" sh -c 'while :; do :; done' & BUSY+=($!); done; }
idle() { kill "${BUSY[@]}" 2>/dev/null || true; wait "${BUSY[@]}" 2>/dev/null || true; BUSY=(); }

# Each round's logs in a folder of its own, so each round gives its ratios.
for ((r = 1; r <= ROUNDS; r++)); do
  for s in "${SETUPS[@]}"; do
    L=$WORK/$s/$r
    mkdir -p "$L"
    setup "$s"
    measure "$L/bareqt.log" "$FLOOR"
    measure "$L/kriv.log" "$GAME"
    measure "$L/large.log" "$LARGE"
    measure "$L/huge.log" "$HUGE"
    cpu "$FLOOR" '^bareqt$' "$L/bareqt.cpu"
    cpu "$GAME" '^Kriv #' "$L/kriv.cpu"
    busy
    measure "$L/bareqt-busy.log" "$FLOOR" taskset -c 0,1
    measure "$L/kriv-busy.log" "$GAME" taskset -c 0,1
    idle
  done
  printf '.'
done
echo

# Key to repainted window: F2 starts a new puzzle in the game, and any key
# relabels the floor's buttons; under the session bus.
setup bus
keylat() {  # program name-pattern -> last_med
  local pid win
  (cd "$(dirname "$1")" && exec "$1") >/dev/null 2>&1 &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --name "$2" | head -1)
  sleep 0.3
  "$WORK/keylat" -w "$win" -n 15 F2 | sed -n 's/.*last_med=\([^ ]*\).*/\1/p'
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}
KEY_FLOOR=$(keylat "$FLOOR" '^bareqt$')
KEY_GAME=$(keylat "$GAME" '^Kriv #')

median() { sort -n | awk '{a[++n] = $1} END {if (n == 0) {print "nan"; exit}
  print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2}'; }
# The median and the middle half (the quartiles) of numbers, as "m (q1 to q3)".
spread() { sort -n | awk '{a[++n] = $1} END {if (n == 0) {print "nan"; exit}
  m = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  lo = a[int((n - 1) / 4) + 1]; hi = a[n - int((n - 1) / 4)]
  printf "%.2fx (%.2f-%.2f)", m, lo, hi}'; }
value() {  # log key [line-kind] -> median of key= over the lines of that kind
  case $2 in
    cpu_ms) sed -n 's/^cpu_ms=//p' "$1" | median ;;
    *) sed -n "s/^${3:-run} .*\b$2=\([0-9.]*\).*/\1/p" "$1" | median ;;
  esac
}
# Per round, the median of a figure of the game's log over that of the floor's.
ratios() {  # setup floor-log game-log key [line-kind]
  for ((r = 1; r <= ROUNDS; r++)); do
    awk -v f="$(value "$WORK/$1/$r/$2" "$4" "${5:-}")" -v g="$(value "$WORK/$1/$r/$3" "$4" "${5:-}")" \
      'BEGIN {if (f > 0) printf "%.4f\n", g / f}'
  done
}
# The whole run's median of a figure, over all rounds.
overall() { cat "$WORK/$1"/*/"$2" | { t=$(mktemp); cat >"$t"; value "$t" "$3" "${4:-}"; rm -f "$t"; }; }
row() {  # name goal floor-log game-log key [line-kind]
  local s line
  line=$(printf '%-34s %-7s' "$1" "$2")
  for s in "${SETUPS[@]}"; do line+=$(printf ' %-20s' "$(ratios "$s" "$3" "$4" "$5" "${6:-}" | spread)"); done
  echo "$line"
}
absolute() {  # name floor-log game-log key [line-kind] [unit]
  local s line
  line=$(printf '%-42s' "$1")
  for s in "${SETUPS[@]}"; do
    line+=$(printf ' %-20s' "$(overall "$s" "$2" "$4" "${5:-}") / $(overall "$s" "$3" "$4" "${5:-}")")
  done
  echo "$line"
}
printf '%-34s %-7s' figure goal
for s in "${SETUPS[@]}"; do printf ' %-20s' "${SETUP_NAME[$s]}"; done
echo
echo "game against the floor"
row "launch to first mapped window" "1.10x" bareqt.log kriv.log map_ms
row "launch to first paint" "1.10x" bareqt.log kriv.log paint_ms
row "peak RSS" "1.10x" bareqt.log kriv.log time_v_maxrss_kb rss
row "CPU of a whole run" "1.10x" bareqt.cpu kriv.cpu cpu_ms
row "first paint on 2 busy cores" "1.00x" bareqt-busy.log kriv-busy.log paint_ms
echo "long puzzle files against the shipped one"
row "first paint with 1M lines" "1.10x" kriv.log large.log paint_ms
row "first paint with 4M lines" "1.25x" kriv.log huge.log paint_ms
echo
echo "medians of the whole run, floor / game (ms; KiB for memory)"
absolute "launch to first mapped window" bareqt.log kriv.log map_ms
absolute "launch to first paint" bareqt.log kriv.log paint_ms
absolute "peak RSS" bareqt.log kriv.log time_v_maxrss_kb rss
absolute "CPU of a whole run" bareqt.cpu kriv.cpu cpu_ms
absolute "first paint on 2 busy cores" bareqt-busy.log kriv-busy.log paint_ms
absolute "first paint, shipped / 1M lines" kriv.log large.log paint_ms
absolute "first paint, shipped / 4M lines" kriv.log huge.log paint_ms
absolute "peak RSS, shipped / 4M lines" kriv.log huge.log time_v_maxrss_kb rss
echo "4M-line file: $(($(stat -c %s "$WORK/huge/KRIV.DAT") / 1024)) KiB; goal: the RSS it adds at most that"
echo "key (F2) to repainted window, session bus: floor $KEY_FLOOR ms, game $KEY_GAME ms (goal at most 1.00x)"
echo "runs: $(cat "$WORK"/bus/*/bareqt.log | grep -c '^run ') of the floor and as many of the game in each setup"
