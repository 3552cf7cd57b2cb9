#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Debian package for arm64 as Debian's cross builders do
# (dpkg-buildpackage -a, the cross and nocheck profiles, the build
# dependencies apt resolves for a cross build), in a fresh Debian of this
# machine's release made with debootstrap in a folder of its own. The arm64
# package must hold the same files as the native one, every file but the two
# programs the same bytes, the programs built for arm64, and lintian must find
# nothing to say. Run as root (debootstrap, chroot).
#   check_cross_build.sh NATIVE.DEB
set -euo pipefail
native=$(readlink -f "$1")
top=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "check_cross_build: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "must run as root, for debootstrap and chroot"
. "$top/scripts/packages.sh"
kriv_need_packages debootstrap lintian git file
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=http://deb.debian.org/debian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
debootstrap --variant=minbase "$release" "$root" "$mirror" > "$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
cat > "$root/etc/apt/sources.list" << EOF
deb $mirror $release main
deb $mirror $release-updates main
deb http://deb.debian.org/debian-security $release-security main
EOF
mkdir "$root/src"
(cd "$top" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$root/src" --one-top-level=kriv
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
in_root sh -c 'dpkg --add-architecture arm64 && apt-get update -q &&
  apt-get install -y -q --no-install-recommends build-essential crossbuild-essential-arm64 &&
  cd /src/kriv && apt-get build-dep -y -q --no-install-recommends -a arm64 -P cross,nocheck ./' \
  > "$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log" >&2; fail "the cross build's dependencies did not install"; }
in_root sh -c 'cd /src/kriv && DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES="cross nocheck" \
  dpkg-buildpackage -a arm64 -b -us -uc' > "$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "the cross build failed"; }
cross=$(ls "$root"/src/kriv_*_arm64.deb)

dpkg-deb -x "$native" "$work/native"
dpkg-deb -x "$cross" "$work/cross"
diff <(cd "$work/native" && find . | LC_ALL=C sort) <(cd "$work/cross" && find . | LC_ALL=C sort) >&2 ||
  fail "the arm64 package holds other files than the native one (< native, > arm64)"
differ=$( (diff -rq "$work/native" "$work/cross" || true) | sed -n "s|^Files $work/native/\([^ ]*\) and .*|\1|p" | LC_ALL=C sort)
[ "$differ" = "$(printf '%s\n' usr/games/kriv usr/games/krivdat)" ] ||
  fail "files other than the two programs differ, or the programs do not: $(echo $differ)"
for program in kriv krivdat; do
  file -b "$work/cross/usr/games/$program" | grep -q 'ARM aarch64' || fail "$program is not built for arm64"
done
tags=$(lintian --pedantic --info --fail-on none "$cross" 2>&1 | grep -v '^running with root privileges is not recommended!$' || true)
[ -z "$tags" ] || { echo "$tags" >&2; fail "lintian has something to say about the arm64 package"; }
echo "check_cross_build: $(basename "$cross") holds the files of $(basename "$native"), the same bytes but the programs," \
  "which are built for arm64; lintian finds nothing"
