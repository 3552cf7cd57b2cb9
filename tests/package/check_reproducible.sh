#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from two clones of this commit that differ in
# what a build must not depend on: the folder's name and depth, the files'
# times, the umask, the time zone and the locale. The two packages must be
# the same bytes. A DEB already built from this tree, when the tree holds no
# change, stands in for the first clone.
#   check_reproducible.sh [DEB]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "check_reproducible: $*" >&2; exit 1; }
commit=$(git -C "$top" rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# build_clone FOLDER [ENV...]: FOLDER/build-deb/kriv_*.deb from a clone of the commit.
build_clone() {
  local dir=$1
  shift
  mkdir -p "$(dirname "$dir")"
  git clone -q --no-checkout "$top" "$dir"
  git -C "$dir" checkout -q "$commit"
  (cd "$dir" && env -u SOURCE_DATE_EPOCH "$@" scripts/package.sh > "$work/$(basename "$dir").log" 2>&1) ||
    { tail -n 40 "$work/$(basename "$dir").log" >&2; fail "the package did not build in $dir"; }
}

if [ $# -ge 1 ] && [ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
  first=$(readlink -f "$1")
  where_first=$top
else
  build_clone "$work/a/kriv"
  first=$(ls "$work"/a/kriv/build-deb/kriv_*.deb)
  where_first=$work/a/kriv
fi
second_dir="$work/b/deeper/folder/kriv-again"
build_clone "$second_dir" sh -c 'find . -path ./.git -prune -o -exec touch -h -d "2001-02-03 04:05:06" {} + &&
  umask 077 && exec env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$@"' sh
second=$(ls "$second_dir"/build-deb/kriv_*.deb)

if ! cmp -s "$first" "$second"; then
  echo "check_reproducible: $first and $second differ; their members:" >&2
  diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
  mkdir -p "$work/x"
  dpkg-deb -x "$first" "$work/x/one" && dpkg-deb -x "$second" "$work/x/two"
  diff -r "$work/x/one" "$work/x/two" >&2 || true
  fail "two clones of $commit give different packages"
fi
echo "check_reproducible: $(basename "$first") is the same bytes from $where_first and from \"$second_dir\"" \
  "($(sha256sum < "$first" | cut -c1-16))"
