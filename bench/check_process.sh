#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The CPU time of `krivdat check` of a 1,000,000-line puzzle file, as the
# process an author starts, against its floor run the same way: a process
# that reads the file and splits it into lines (kriv_check_floor), which pays
# the same start, loader and page faults. `wc -l` of the file is shown beside
# them. The three alternate, round after round; each figure is the median of
# the rounds' ratios with their middle half.
#
#   bench/check_process.sh [-b BUILD_DIR] [-r ROUNDS] [-n RUNS]
#
#   -b  the built tree, with the benchmarks (default: build)
#   -r  alternating rounds (default 15), each of
#   -n  runs of each command (default 5)
#
# Installs what it needs from Debian's packages when it is missing.
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/.." && pwd)
. "$SOURCE/scripts/packages.sh"
kriv_need_packages linux-perf
BUILD=build ROUNDS=15 RUNS=5
while getopts "b:r:n:" o; do
  case $o in
    b) BUILD=$OPTARG ;; r) ROUNDS=$OPTARG ;; n) RUNS=$OPTARG ;;
    *) sed -n '3,16p' "$0"; exit 2 ;;
  esac
done
KRIVDAT=$(realpath "$BUILD/game/krivdat")
FLOOR=$(realpath "$BUILD/bench/kriv_check_floor")
[ -x "$KRIVDAT" ] && [ -x "$FLOOR" ] || { echo "check_process.sh: build the benchmarks first" >&2; exit 2; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

awk -v dir="$WORK" -v lines=1000000 -f "$SOURCE/bench/puzzle_lists.awk"
(cd "$WORK" && "$KRIVDAT" build 5letter.txt 6letter.txt 7letter.txt cliche.txt music.txt movies.txt -o words.dat) \
  >/dev/null 2>&1
FILE=$WORK/words.dat
"$KRIVDAT" check "$FILE" >/dev/null || { echo "check_process.sh: the benchmark file has faults" >&2; exit 1; }

run() {  # log command...: RUNS runs, their task-clock (ms) and page faults a line each
  local log=$1
  shift
  for ((i = 0; i < RUNS; i++)); do
    perf stat -x, -e task-clock,page-faults -o "$WORK/stat" -- "$@" >/dev/null
    awk -F, '$3 == "task-clock" {t = $1} $3 == "page-faults" {f = $1} END {print t, f}' "$WORK/stat" >>"$log"
  done
}
for ((r = 1; r <= ROUNDS; r++)); do
  mkdir -p "$WORK/$r"
  run "$WORK/$r/floor" "$FLOOR" "$FILE"
  run "$WORK/$r/check" "$KRIVDAT" check "$FILE"
  run "$WORK/$r/wc" wc -l "$FILE"
done

median() { sort -n | awk '{a[++n] = $1} END {print (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2}'; }
spread() { sort -n | awk '{a[++n] = $1} END {m = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  printf "%.2fx (%.2f-%.2f)", m, a[int((n - 1) / 4) + 1], a[n - int((n - 1) / 4)]}'; }
column_of() { awk -v c="$2" '{print $c}' "$1" | median; }
all() { cat "$WORK"/*/"$1" | awk -v c="$2" '{print $c}' | median; }
ratios() {  # command column -> each round's median over the floor's
  for ((r = 1; r <= ROUNDS; r++)); do
    awk -v g="$(column_of "$WORK/$r/$1" "$2")" -v f="$(column_of "$WORK/$r/floor" "$2")" 'BEGIN {printf "%.4f\n", g / f}'
  done
}
echo "file: $(wc -l <"$FILE") lines, $(stat -c %s "$FILE") bytes; $ROUNDS rounds of $RUNS runs each"
printf '%-28s %12s %12s %12s   %-22s %s\n' figure floor "krivdat check" "wc -l" "check / floor" goal
printf '%-28s %12s %12s %12s   %-22s %s\n' "CPU time, ms" "$(all floor 1)" "$(all check 1)" "$(all wc 1)" \
  "$(ratios check 1 | spread)" "at most 3x"
printf '%-28s %12s %12s %12s   %-22s\n' "page faults" "$(all floor 2)" "$(all check 2)" "$(all wc 2)" \
  "$(ratios check 2 | spread)"
