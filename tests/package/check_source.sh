#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the source package as an uploader does, `dpkg-buildpackage -S` in
# the tree as it stands, build folders and all (in a copy of it, linked file
# by file, so the tree and the folder above it stay as they were), and checks
# it: the tarball holds exactly the files git tracks, debian/copyright is a
# file, and lintian finds neither an error nor a warning on the .dsc or the
# source .changes.
#   check_source.sh [TREE]     TREE is this checkout unless given
set -euo pipefail
tree=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
fail() { echo "check_source: $*" >&2; exit 1; }
. "$tree/scripts/packages.sh"
kriv_need_packages "${KRIV_PACKAGE_PACKAGES[@]}" "${KRIV_PACKAGE_CHECK_PACKAGES[@]}" git xz-utils
(cd "$tree" && kriv_need_build_depends)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The source build only reads and removes files, so links are as good as a
# copy and cost nothing; another file system gets a copy.
cp -al "$tree/." "$work/kriv" 2> /dev/null || { rm -rf "$work/kriv"; cp -a "$tree/." "$work/kriv"; }
(cd "$work/kriv" && dpkg-buildpackage -S -us -uc > "$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log" >&2; fail "dpkg-buildpackage -S failed"; }
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
tarball=$(ls "$work"/kriv_"$version".tar.*)

# git's own files are left out of any source package by dpkg-source.
tracked=$(git -C "$tree" ls-files | grep -vE '(^|/)\.git(ignore|attributes|modules)$' |
  while IFS= read -r file; do [ -e "$tree/$file" ] || [ -L "$tree/$file" ] && echo "$file"; done | LC_ALL=C sort)
packed=$(tar -tf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort)
if [ "$packed" != "$tracked" ]; then
  diff <(echo "$tracked") <(echo "$packed") | grep '^[<>]' | head -n 20 >&2 || true
  fail "the tarball is not the tracked files (< tracked only, > packed only)"
fi
grep -q '^-.* [^/]*/debian/copyright$' <<< "$(tar -tvf "$tarball")" || fail "debian/copyright is not a plain file in the tarball"

tags=$(lintian --pedantic --info --display-experimental --fail-on none "$work/kriv_$version.dsc" \
  "$work/kriv_${version}_source.changes" 2>&1 | grep -v '^running with root privileges is not recommended!$' || true)
[ -n "$tags" ] && echo "$tags" | sed 's/^/check_source: lintian: /'
grep -q '^[EW]: ' <<< "$tags" && fail "lintian found errors or warnings in the source package"
echo "check_source: $(basename "$tarball"): $(wc -l <<< "$packed") files, $(stat -c %s "$tarball") bytes," \
  "from a tree that holds $(du -sh --exclude=.git "$tree" | cut -f1)"
