#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stages an install with DESTDIR and checks what lands where: the programs in
# bin, the data in share/kriv, pages, desktop entry and metainfo that their
# validators pass, and programs that answer --help and --version with no display.
#   check_staged_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "check_staged_install: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$stage.log" 2>&1 || { cat "$stage.log" >&2; rm -f "$stage.log"; fail "install failed"; }
rm -f "$stage.log"
usr="$stage/usr"

expected="bin/kriv
bin/krivdat
share/applications/io.github.kriv.Kriv.desktop
share/doc/kriv/COPYING
share/doc/kriv/README.md
share/doc/kriv/copyright
share/icons/hicolor/128x128/apps/io.github.kriv.Kriv.png
share/icons/hicolor/256x256/apps/io.github.kriv.Kriv.png
share/icons/hicolor/32x32/apps/io.github.kriv.Kriv.png
share/icons/hicolor/48x48/apps/io.github.kriv.Kriv.png
share/icons/hicolor/scalable/apps/io.github.kriv.Kriv.svg
share/kriv/KRIV.DAT
share/kriv/kriv.hlp
share/locale/de/LC_MESSAGES/kriv.mo
share/locale/fr/LC_MESSAGES/kriv.mo
share/man/man1/krivdat.1.gz
share/man/man6/kriv.6.gz
share/metainfo/io.github.kriv.Kriv.metainfo.xml"
found=$(cd "$usr" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$(cd "$stage" && find . -mindepth 1 -maxdepth 1)" = "./usr" ] || fail "files outside the prefix"
if [ "$found" != "$(LC_ALL=C sort <<< "$expected")" ]; then
  diff <(LC_ALL=C sort <<< "$expected") <(echo "$found") >&2 || true
  fail "the installed files differ from the layout (- expected, + found)"
fi
for program in kriv krivdat; do [ -x "$usr/bin/$program" ] || fail "bin/$program is not executable"; done
grep -q '^GPL-3.0-or-later\|GNU GENERAL PUBLIC LICENSE' "$usr/share/doc/kriv/COPYING" || fail "COPYING is not the GPL"

# The validators print nothing for a good file.
out=$(desktop-file-validate "$usr/share/applications/io.github.kriv.Kriv.desktop" 2>&1) || fail "desktop entry: $out"
[ -z "$out" ] || fail "desktop entry: $out"
grep -qx 'StartupWMClass=kriv' "$usr/share/applications/io.github.kriv.Kriv.desktop" || fail "no StartupWMClass=kriv"
out=$(appstreamcli validate --no-net "$usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml" 2>&1) || fail "metainfo: $out"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml" ||
  fail "metainfo has no release $version"
for page in man6/kriv.6.gz man1/krivdat.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  MANWIDTH=80 man -l "$usr/share/man/$page" 2> /dev/null | grep -q "$version" || fail "$page does not name version $version"
done

# No display, no Qt: the command line is answered first.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/kriv" --version) || fail "kriv --version failed"
[ "$answer" = "Kriv $version" ] || fail "kriv --version said '$answer'"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME=/home/ann XDG_DATA_HOME= "$usr/bin/kriv" --help) || fail "kriv --help failed"
for part in "$usr/share/kriv/KRIV.DAT" "$usr/share/kriv/kriv.hlp" "/home/ann/.local/share/kriv/KRIV.INI"; do
  grep -qF "$part" <<< "$help" || fail "kriv --help does not name $part"
done
set +e
err=$(env -u DISPLAY "$usr/bin/kriv" --no-such-option 2>&1 > /dev/null)
code=$?
set -e
[ "$code" -eq 2 ] || fail "an unknown option exited with $code"
[ "$(wc -l <<< "$err")" -eq 1 ] || fail "an unknown option gave more than one line: $err"
answer=$("$usr/bin/krivdat" --version) || fail "krivdat --version failed"
[ "$answer" = "krivdat (Kriv) $version" ] || fail "krivdat --version said '$answer'"
"$usr/bin/krivdat" check "$usr/share/kriv/KRIV.DAT" > /dev/null || fail "the installed KRIV.DAT has faults"
# Each installed catalogue is found from the installed program's folder, and
# its language is in the desktop entry and the metainfo.
for catalogue in "$usr"/share/locale/*/LC_MESSAGES/kriv.mo; do
  language=$(basename "$(dirname "$(dirname "$catalogue")")")
  err=$(env -u DISPLAY LC_ALL=C.UTF-8 LANGUAGE="$language" "$usr/bin/kriv" --no-such-option 2>&1 > /dev/null || true)
  ! grep -q 'unknown option' <<< "$err" || fail "the installed kriv does not speak $language: $err"
  grep -q "^Comment\[$language\]=" "$usr/share/applications/io.github.kriv.Kriv.desktop" ||
    fail "the desktop entry has no $language comment"
  grep -q "<summary xml:lang=\"$language\">" "$usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml" ||
    fail "the metainfo has no $language summary"
done
echo "check_staged_install: $(wc -l <<< "$found") files where they belong, validated, version $version"
