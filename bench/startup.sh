#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and key latency of the built game against the floor (a
# bare Qt window with 50 buttons), side by side in one run on a private X
# server with no window manager. The passes of the two programs alternate,
# so that a busy machine slows both alike; the medians are taken over all
# passes.
#
# It also reports the first paint with a 1,000,000-line puzzle file against
# the shipped one, the CPU time of a whole run (start, first paint, close)
# against the floor's, and the first paint on two cores kept busy by other
# work.
#
#   bench/startup.sh [-b BUILD_DIR] [-t PERF_TOOLS] [-r ROUNDS] [-n RUNS] [-d DISPLAY]
#
#   -b  the built tree (default: build)
#   -t  the measurement tools: measure.sh, mapwait.c, keylat.c and floor/
#       (default: ../shared/perf beside the source tree, or $KRIV_PERF_TOOLS)
#   -r  alternating rounds (default 5), each of
#   -n  timed starts of each program (default 5)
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
    *) sed -n '3,23p' "$0"; exit 2 ;;
  esac
done
BUILD=$(cd "$BUILD" && pwd)
TOOLS=$(cd "$TOOLS" && pwd)
for f in measure.sh mapwait.c keylat.c floor/CMakeLists.txt; do
  [ -e "$TOOLS/$f" ] || { echo "startup.sh: no $TOOLS/$f (give the tools with -t)" >&2; exit 2; }
done
[ -x "$BUILD/game/kriv" ] || { echo "startup.sh: no $BUILD/game/kriv: build first" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kriv-startup.XXXXXX")
XPID=""
BUSY=()
cleanup() {
  if [ "${#BUSY[@]}" -gt 0 ]; then kill "${BUSY[@]}" 2>/dev/null; fi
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

# The same game with a puzzle file of 1,000,000 lines: six lists of distinct
# answers, as the puzzle-memory script makes them, built by krivdat.
mkdir -p "$WORK/large"
cp "$BUILD/game/kriv" "$BUILD/game/kriv.hlp" "$WORK/game/KRIV.INI" "$WORK/large/"
awk -v dir="$WORK/large" 'BEGIN {
  srand(1)
  split("5letter 6letter 7letter cliche music movies", name, " ")
  for (s = 1; s <= 6; ++s) {
    out = dir "/" name[s] ".txt"; count = s < 6 ? 166665 : 999988 - 5 * 166665; split("", seen)
    for (i = 0; i < count; ++i) {
      do {
        if (s <= 3) { line = tolower(word(s + 4)) }
        else { n = 1 + int(rand() * 4); line = word(2 + int(rand() * 8))
               for (w = 1; w < n; ++w) line = line " " tolower(word(2 + int(rand() * 8))) }
      } while (tolower(line) in seen)
      seen[tolower(line)] = 1; print line > out
    }
    close(out)
  }
}
function word(length_,   w, k) {
  w = sprintf("%c", 65 + int(rand() * 26)); for (k = 1; k < length_; ++k) w = w sprintf("%c", 97 + int(rand() * 26))
  return w
}'
(cd "$WORK/large" && "$BUILD/game/krivdat" build 5letter.txt 6letter.txt 7letter.txt cliche.txt music.txt movies.txt \
  -o KRIV.DAT >/dev/null 2>&1)
LARGE=$WORK/large/kriv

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

echo "floor: $FLOOR"
echo "game:  $GAME"
echo "$ROUNDS rounds of $RUNS starts each, alternating, on $DISPLAY"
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

for ((r = 1; r <= ROUNDS; r++)); do
  measure "$WORK/bareqt.log" "$FLOOR"
  measure "$WORK/kriv.log" "$GAME"
  measure "$WORK/large.log" "$LARGE"
  cpu "$FLOOR" '^bareqt$' "$WORK/bareqt.cpu"
  cpu "$GAME" '^Kriv #' "$WORK/kriv.cpu"
  busy
  measure "$WORK/bareqt-busy.log" "$FLOOR" taskset -c 0,1
  measure "$WORK/kriv-busy.log" "$GAME" taskset -c 0,1
  idle
  printf '.'
done
echo

# Key to repainted window: F2 starts a new puzzle in the game, and any key
# relabels the floor's buttons.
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
field() {  # log key [line-kind] -> median of key= over the lines of that kind
  sed -n "s/^${3:-run} .*\b$2=\([0-9.]*\).*/\1/p" "$1" | median
}
row() {  # name floor game goal
  printf '%-36s %10s %10s %8s   %s\n' "$1" "$2" "$3" "$(awk -v f="$2" -v g="$3" 'BEGIN {printf "%.2fx", g / f}')" "$4"
}
FL=$WORK/bareqt.log GL=$WORK/kriv.log
printf '%-36s %10s %10s %8s   %s\n' figure floor game ratio goal
row "launch to first mapped window, ms" "$(field "$FL" map_ms)" "$(field "$GL" map_ms)" "at most 1.10x"
row "launch to first paint, ms" "$(field "$FL" paint_ms)" "$(field "$GL" paint_ms)" "at most 1.10x"
row "peak RSS, KiB" "$(field "$FL" time_v_maxrss_kb rss)" "$(field "$GL" time_v_maxrss_kb rss)" "at most 1.10x"
row "key to repainted window, ms" "$KEY_FLOOR" "$KEY_GAME" "at most 1.00x"
printf '\n%-36s %10s %10s %8s   %s\n' figure shipped 1M-line ratio goal
row "first paint with 1M lines, ms" "$(field "$GL" paint_ms)" "$(field "$WORK/large.log" paint_ms)" "at most 1.10x"
printf '\n%-36s %10s %10s %8s   %s\n' figure floor game ratio goal
row "CPU of a whole run, ms" "$(sed -n 's/^cpu_ms=//p' "$WORK/bareqt.cpu" | median)" \
  "$(sed -n 's/^cpu_ms=//p' "$WORK/kriv.cpu" | median)" "at most 1.15x"
row "first paint on 2 busy cores, ms" "$(field "$WORK/bareqt-busy.log" paint_ms)" \
  "$(field "$WORK/kriv-busy.log" paint_ms)" "at most 1.00x"
echo "runs: $(grep -c '^run ' "$FL") of the floor, $(grep -c '^run ' "$GL") of the game"
