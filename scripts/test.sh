#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kriv and runs every test. Installs missing Debian packages first.
#   scripts/test.sh            the release build (g++)
#   scripts/test.sh asan       AddressSanitizer and UndefinedBehaviorSanitizer (clang)
#   scripts/test.sh clang      the release build with clang
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

preset="${1:-default}"
case "$preset" in
  default) kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_TEST_PACKAGES[@]}" ;;
  asan | clang) kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_TEST_PACKAGES[@]}" "${KRIV_SANITIZER_PACKAGES[@]}" ;;
  *) echo "scripts/test.sh: unknown preset '$preset' (default, asan, clang)" >&2; exit 2 ;;
esac
kriv_need_locales "${KRIV_TEST_LOCALES[@]}"

cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
