#!/usr/bin/env bash
# Builds Kriv and starts it from the build folder, where KRIV.DAT and
# kriv.hlp lie beside the program. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_BUILD_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default --target kriv kriv_puzzles kriv_help >/dev/null
exec build/game/kriv "$@"
