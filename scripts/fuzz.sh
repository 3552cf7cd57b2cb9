#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with the sanitizers) and runs each for
# a while, seeded with the shipped puzzle file.
#   scripts/fuzz.sh [SECONDS]      default 60 seconds a target
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_BUILD_PACKAGES[@]}" "${KRIV_SANITIZER_PACKAGES[@]}"

seconds="${1:-60}"
cmake --preset fuzz
cmake --build --preset fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp build-fuzz/game/KRIV.DAT "$corpus/"
build-fuzz/fuzz/kriv_puzzle_file_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus"
