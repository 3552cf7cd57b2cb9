#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kriv and starts it from the build folder, where KRIV.DAT and
# kriv.hlp lie beside the program. Installs the Debian packages that the game
# needs first; the tests' own packages are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}"

# The configure chatter only when it fails; the build's errors always.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset default -DKRIV_BUILD_TESTS=OFF -DKRIV_BUILD_BENCH=OFF > "$log" 2>&1; then
  cat "$log" >&2
  echo "scripts/run.sh: configuring the build failed" >&2
  exit 1
fi
if ! cmake --build --preset default --target kriv kriv_puzzles kriv_help kriv_catalogues; then
  echo "scripts/run.sh: the build failed; its errors are above" >&2
  exit 1
fi
exec build/game/kriv "$@"
