#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with the sanitizers) and runs each for
# a while, seeded with the shipped puzzle and help files.
#   scripts/fuzz.sh [SECONDS]      default 60 seconds a target
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_SANITIZER_PACKAGES[@]}"

seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$corpus"/{puzzle_file,help_file,settings}
cp build-fuzz/game/KRIV.DAT "$corpus/puzzle_file/"
cp build-fuzz/game/kriv.hlp "$corpus/help_file/"
head -c 405 /dev/zero > "$corpus/settings/zero"
for target in puzzle_file help_file settings; do
  build-fuzz/fuzz/kriv_${target}_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus/$target"
done
