#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package: its files, dependencies read from the real
# libraries, an install with apt, a game played by an ordinary player, and a
# removal that leaves nothing behind. Run as root, on a machine that may
# have the package installed and removed (CI).
#   check_deb.sh KRIV.DEB
set -euo pipefail
deb=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
fail() { echo "check_deb: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "must run as root, to install the package"
dpkg -s kriv > /dev/null 2>&1 && fail "kriv is installed already; remove it first"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/kriv /usr/bin/krivdat /usr/share/kriv/KRIV.DAT /usr/share/kriv/kriv.hlp \
  /usr/share/man/man6/kriv.6.gz /usr/share/man/man1/krivdat.1.gz /usr/share/doc/kriv/copyright \
  /usr/share/applications/io.github.kriv.Kriv.desktop /usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/io.github.kriv.Kriv.svg; do
  grep -qx "$path" <<< "$files" || fail "the package has no $path"
done
grep -q '^/usr/lib\|libexec\|^/usr/local\|^/home\|^/root' <<< "$files" && fail "the package puts files where they do not belong"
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
[ "$(command -v kriv)" = /usr/bin/kriv ] || fail "kriv is not on PATH"
[ "$(command -v krivdat)" = /usr/bin/krivdat ] || fail "krivdat is not on PATH"
kriv --version | grep -qx "Kriv $(dpkg-deb -f "$deb" Version)" || fail "kriv --version does not give the package's version"
MANWIDTH=80 man -w kriv > /dev/null 2>&1 || fail "man kriv finds no page"

"$here/../e2e/installed_game.sh" --installed /usr

DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kriv > "$copy/apt.log" 2>&1 || { cat "$copy/apt.log" >&2; fail "apt could not remove the package"; }
dpkg -s kriv > /dev/null 2>&1 && [ "$(dpkg-query -W -f='${Status}' kriv)" != "deinstall ok config-files" ] && fail "kriv is still installed"
left=""
while read -r path; do
  [ -n "$path" ] && [ "$path" != / ] && [ ! -d "$path" ] && [ -e "$path" ] && left="$left $path"
done <<< "$files"
for folder in /usr/share/kriv /usr/share/doc/kriv; do [ -e "$folder" ] && left="$left $folder"; done
[ -z "$left" ] || fail "removing the package left:$left"
echo "check_deb: $(basename "$deb") installs with apt, plays for an ordinary player, and removes cleanly"
echo "check_deb: Depends: $depends"
