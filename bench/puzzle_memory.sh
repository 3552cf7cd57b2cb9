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

# Six lists like the real ones, drawn from a fixed seed: words of
# 5, 6 and 7 letters, and phrases of 1 to 4 words of 2 to 9 letters. With a
# heading and a closing empty line for each section the file has 1,000,000 lines.
awk -v dir="$WORK" 'BEGIN {
  srand(1)
  split("5letter 6letter 7letter cliche music movies", name, " ")
  for (s = 1; s <= 6; ++s) {
    out = dir "/" name[s] ".txt"
    count = s < 6 ? 166665 : 999988 - 5 * 166665
    split("", seen)
    for (i = 0; i < count; ++i) {
      do {
        if (s <= 3) { line = tolower(word(s + 4)) }
        else { n = 1 + int(rand() * 4); line = word(2 + int(rand() * 8))
               for (w = 1; w < n; ++w) line = line " " tolower(word(2 + int(rand() * 8))) }
      } while (tolower(line) in seen)  # krivdat refuses an answer twice in a list
      seen[tolower(line)] = 1
      print line > out
    }
    close(out)
  }
}
function word(length_,   w, k) {
  w = sprintf("%c", 65 + int(rand() * 26))
  for (k = 1; k < length_; ++k) w = w sprintf("%c", 97 + int(rand() * 26))
  return w
}'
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
