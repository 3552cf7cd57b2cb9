#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the package's autopkgtest with autopkgtest itself, this machine as its
# testbed (the null runner): it installs the package and what the test
# depends on, and runs the test as an ordinary user, nobody; the package is
# removed again after. Run as root, on a machine that may have the package
# installed and removed (CI).
#   run_autopkgtest.sh KRIV.DEB SOURCE_TREE
set -euo pipefail
deb=$(readlink -f "$1")
tree=$(readlink -f "$2")
fail() { echo "run_autopkgtest: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "must run as root, to install the package"
dpkg -s kriv > /dev/null 2>&1 && fail "kriv is installed already; remove it first"
. "$(dirname "$0")/../../scripts/packages.sh"
kriv_need_packages autopkgtest

work=$(mktemp -d)
trap 'rm -rf "$work"; dpkg -s kriv > /dev/null 2>&1 && apt-get remove -y -q kriv > /dev/null 2>&1 || true' EXIT
# A tree ending in a slash is a source tree to test as it is, not to build.
autopkgtest --user nobody --output-dir "$work/out" "$deb" "$tree/" -- null > "$work/log" 2>&1 ||
  { tail -n 40 "$work/log" >&2; fail "autopkgtest failed"; }
grep -q '^installed-game  *PASS$' "$work/out/summary" || { cat "$work/out/summary" >&2; fail "installed-game did not pass"; }
sed 's/^/run_autopkgtest: /' "$work/out/summary" "$work/out/installed-game-stdout"
