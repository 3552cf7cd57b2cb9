#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a packager would: a plain Release build with
# the default options (no tests, no benchmarks), then cpack. Installs the
# Debian packages it needs first. Any further arguments go to cmake.
#   scripts/package.sh [CMAKE ARGS...]     makes build-release/kriv_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" dpkg-dev file

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRIV_BUILD_TESTS=OFF -DKRIV_BUILD_BENCH=OFF "$@"
cmake --build build-release
rm -f build-release/kriv_*.deb
(cd build-release && cpack -G DEB)
