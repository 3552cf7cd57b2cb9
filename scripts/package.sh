#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ as Debian builds one
# (dpkg-buildpackage, debhelper, dpkg-buildflags), in a copy of the tree's
# files under build-deb/, so the tree itself is left as it was. Installs the
# Debian packages it needs first. SOURCE_DATE_EPOCH, unless given, is the
# last commit's time, so that two clones of one commit give the same bytes.
#   scripts/package.sh     makes build-deb/kriv_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
kriv_need_packages "${KRIV_GAME_PACKAGES[@]}" "${KRIV_PACKAGE_PACKAGES[@]}"
kriv_need_build_depends

in_git=""
git rev-parse --is-inside-work-tree > /dev/null 2>&1 && in_git=yes
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -n "$in_git" ]; then SOURCE_DATE_EPOCH=$(git log -1 --format=%ct); fi
# Without either, dpkg-buildpackage takes the date of the changelog's entry.
[ -n "${SOURCE_DATE_EPOCH:-}" ] && export SOURCE_DATE_EPOCH

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
out=build-deb
source="$out/kriv-$version"
rm -rf "$out"
mkdir -p "$source"
if [ -n "$in_git" ]; then
  # The files git tracks, as they are now, edits included.
  git ls-files -z | while IFS= read -r -d '' file; do
    [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
  done | tar --null -T - -cf - | tar -xf - -C "$source"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$source"
fi
# Files the package takes as they are keep their time, and a clone's files
# have the time of the clone: all get the one time of the source.
[ -n "${SOURCE_DATE_EPOCH:-}" ] && find "$source" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$source" && dpkg-buildpackage -us -uc -b)
echo "package: $(ls "$out"/kriv_*.deb)"
