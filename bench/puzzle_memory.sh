#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of reading a puzzle file as the game does (krivdat check), for a
# 1,000,000-line word list of some 12 MB and for 60 MiB of bare line feeds.
#
#   bench/puzzle_memory.sh [BUILD_DIR]      (default: build)
#
# Installs what it needs from Debian's packages when it is missing.
set -euo pipefail

. "$(dirname "$0")/../scripts/packages.sh"
kriv_need_packages time
BUILD=${1:-build}
[ -x "$BUILD/game/krivdat" ] || { echo "no $BUILD/game/krivdat: build first" >&2; exit 2; }
KRIVDAT=$(realpath "$BUILD/game/krivdat")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Six lists like the real ones, for a file of 1,000,000 lines.
awk -v dir="$WORK" -v lines=1000000 -f "$(dirname "$0")/puzzle_lists.awk"
# Random lists share some answers, which krivdat only warns of; a fault
# stops the run with its message.
(cd "$WORK" && "$KRIVDAT" build 5letter.txt 6letter.txt 7letter.txt cliche.txt music.txt movies.txt -o words.dat) \
  >/dev/null 2>"$WORK/build-err" || { grep -v ': warning: ' "$WORK/build-err" >&2; exit 1; }
head -c $((60 << 20)) /dev/zero | tr '\0' '\n' >"$WORK/linefeeds.dat"

peak() {  # file -> "lines bytes peak_kib seconds exit"
  local status=0
  /usr/bin/time -q -f '%M %e' -o "$WORK/time" "$KRIVDAT" check "$1" >/dev/null 2>"$WORK/err" || status=$?
  read -r kib seconds <"$WORK/time"
  echo "$(wc -l <"$1") $(stat -c %s "$1") $kib $seconds $status"
}
printf '%-34s %10s %10s %12s %8s %5s\n' file lines bytes peak_rss_MiB seconds exit
for f in words linefeeds; do
  read -r lines bytes kib seconds status < <(peak "$WORK/$f.dat")
  printf '%-34s %10s %10s %12.1f %8s %5s\n' "$f.dat" "$lines" "$bytes" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$seconds" "$status"
  [ "$f" = linefeeds ] && sed -n '1p' "$WORK/err" | cut -c1-100
done
