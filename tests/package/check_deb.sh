#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package: lintian finds neither an error nor a
# warning, hardening-check passes both programs, its files lie in Debian's
# games layout, dependencies are read from the real libraries, an install
# with apt, the autopkgtest's script (a game played by an ordinary player),
# and a removal that leaves nothing behind. Run as root, on a machine that
# may have the package installed and removed (CI).
#   check_deb.sh KRIV.DEB
set -euo pipefail
deb=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
fail() { echo "check_deb: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "must run as root, to install the package"
dpkg -s kriv > /dev/null 2>&1 && fail "kriv is installed already; remove it first"
top=$(cd "$here/../.." && pwd)
. "$top/scripts/packages.sh"
# What the autopkgtest needs besides the package, as its control file names it.
test_depends=$(sed -n '/^Depends:/,/^[^ ]/{s/^Depends://;p}' "$top/debian/tests/control" | tr ',' '\n' |
  awk '$1 != "" && $1 != "kriv" && $1 !~ /:$/ {print $1}')
# shellcheck disable=SC2086
kriv_need_packages "${KRIV_PACKAGE_CHECK_PACKAGES[@]}" $test_depends

# Every tag lintian shows, infos too; an error or a warning fails.
tags=$(lintian --pedantic --info --display-experimental --fail-on none "$deb" 2>&1 |
  grep -v '^running with root privileges is not recommended!$' || true)
[ -n "$tags" ] && echo "$tags" | sed 's/^/check_deb: lintian: /'
grep -q '^[EW]: ' <<< "$tags" && fail "lintian found errors or warnings"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
# bookworm's C library start files carry no control-flow marker, so no
# program linked there can; our own code shows its end-branch instructions.
cf_option=""
readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK' || cf_option=--nocfprotection
for program in kriv krivdat; do
  hardening-check $cf_option "$unpacked/usr/games/$program" || fail "hardening-check fails on $program"
  if [ -n "$cf_option" ]; then
    branches=$(objdump -d "$unpacked/usr/games/$program" | grep -c endbr64)
    [ "$branches" -gt 50 ] || fail "$program has $branches end-branch instructions: built without -fcf-protection"
    echo "check_deb: $program: $branches end-branch instructions (-fcf-protection); the C library's start files carry no marker"
  fi
  readelf -S "$unpacked/usr/games/$program" | grep -q '\.comment' && fail "$program keeps its .comment section"
done
rm -rf "$unpacked"
trap - EXIT

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/games/kriv /usr/games/krivdat /usr/share/games/kriv/KRIV.DAT /usr/share/games/kriv/kriv.hlp \
  /usr/share/games/kriv/kriv.de.hlp /usr/share/games/kriv/kriv.fr.hlp \
  /usr/share/games/kriv/KRIV.de.DAT /usr/share/games/kriv/KRIV.fr.DAT \
  /usr/share/man/man6/kriv.6.gz /usr/share/man/man1/krivdat.1.gz /usr/share/doc/kriv/copyright \
  /usr/share/doc/kriv/changelog.gz /usr/share/applications/io.github.kriv.Kriv.desktop \
  /usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml /usr/share/icons/hicolor/scalable/apps/io.github.kriv.Kriv.svg; do
  grep -qx "$path" <<< "$files" || fail "the package has no $path"
done
grep -q '^/usr/bin\|^/usr/lib\|libexec\|^/usr/local\|^/home\|^/root\|^/usr/share/games/[^k]' <<< "$files" &&
  fail "the package puts files where they do not belong"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6; do
  tr ',' '\n' <<< "$depends" | awk '{print $1}' | grep -qxF "$library" || fail "Depends lacks $library: $depends"
done

# apt wants a path it can read as its sandbox user.
copy=$(mktemp -d)
trap 'rm -rf "$copy"; dpkg -s kriv > /dev/null 2>&1 && apt-get remove -y -q kriv > /dev/null 2>&1 || true' EXIT
chmod 755 "$copy"
cp "$deb" "$copy/" && chmod 644 "$copy/$(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$copy/$(basename "$deb")" > "$copy/apt.log" 2>&1 ||
  { cat "$copy/apt.log" >&2; fail "apt could not install the package"; }
[ "$(PATH=/usr/bin:/bin:/usr/games command -v kriv)" = /usr/games/kriv ] || fail "kriv is not on a player's PATH"
[ "$(PATH=/usr/bin:/bin:/usr/games command -v krivdat)" = /usr/games/krivdat ] || fail "krivdat is not on a player's PATH"
/usr/games/kriv --version | grep -qx "Kriv $(dpkg-deb -f "$deb" Version)" || fail "kriv --version does not give the package's version"
MANWIDTH=80 man -w kriv > /dev/null 2>&1 || fail "man kriv finds no page"

# The package's autopkgtest, on the package just installed; root plays as nobody.
(cd "$top" && debian/tests/installed-game) || fail "the autopkgtest failed"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kriv > "$copy/apt.log" 2>&1 || { cat "$copy/apt.log" >&2; fail "apt could not remove the package"; }
dpkg -s kriv > /dev/null 2>&1 && [ "$(dpkg-query -W -f='${Status}' kriv)" != "deinstall ok config-files" ] && fail "kriv is still installed"
left=""
while read -r path; do
  [ -n "$path" ] && [ "$path" != / ] && [ ! -d "$path" ] && [ -e "$path" ] && left="$left $path"
done <<< "$files"
for folder in /usr/share/games/kriv /usr/share/doc/kriv; do [ -e "$folder" ] && left="$left $folder"; done
[ -z "$left" ] || fail "removing the package left:$left"
echo "check_deb: $(basename "$deb") installs with apt, plays for an ordinary player, and removes cleanly"
echo "check_deb: Depends: $depends"
