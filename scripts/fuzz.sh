#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, with the sanitizers) and runs each,
# seeded with the small files in fuzz/corpus/. Each run stops at the first
# of its limits: SECONDS a target (0: none) or RUNS inputs a target.
#   scripts/fuzz.sh [SECONDS] [RUNS]     default 60 seconds, no run limit
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_SANITIZER_PACKAGES[@]}"

seconds="${1:-60}"
runs="${2:--1}"
cmake --preset fuzz
cmake --build --preset fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# A working copy: libFuzzer adds what it finds, and the seeds stay as they are.
cp -r fuzz/corpus/. "$corpus/"
mkdir -p "$corpus/puzzle_check"
cp fuzz/corpus/puzzle_file/* "$corpus/puzzle_check/"

# Inputs large enough for every section and a few entries each, small enough
# to keep each run short: the engine does the same work on any longer file.
declare -A max_len=([puzzle_file]=2048 [puzzle_check]=2048 [help_file]=4096 [settings]=512 [catalogue]=1024)
declare -A extra=([puzzle_file]=-dict=fuzz/puzzle_file.dict [puzzle_check]=-dict=fuzz/puzzle_file.dict
  [help_file]= [settings]= [catalogue]=)
for target in puzzle_file puzzle_check help_file settings catalogue; do
  # shellcheck disable=SC2086
  build-fuzz/fuzz/kriv_${target}_fuzz -max_total_time="$seconds" -runs="$runs" -max_len="${max_len[$target]}" \
    ${extra[$target]} -print_final_stats=1 "$corpus/$target"
done
