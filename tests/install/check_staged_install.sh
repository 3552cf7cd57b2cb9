#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stages an install with DESTDIR and checks what lands where: the programs
# and the data in the folders of the build's layout (a row of layouts.sh),
# everything a desktop or man looks for under share/ whatever the layout,
# pages, desktop entry and metainfo that their validators pass, and programs
# that answer --help and --version with no display.
#   check_staged_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
. "$(dirname "$0")/layouts.sh"
kriv_layout_of_build "$build"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "check_staged_install: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$stage.log" 2>&1 || { cat "$stage.log" >&2; rm -f "$stage.log"; fail "install failed"; }
rm -f "$stage.log"
usr="$stage/usr"

icons=""
for size in 16 22 24 32 48 64 128 256; do
  icons="$icons
share/icons/hicolor/${size}x${size}/apps/io.github.kriv.Kriv.png"
done
expected="$bindir/kriv
$bindir/krivdat
share/applications/io.github.kriv.Kriv.desktop
share/doc/kriv/COPYING
share/doc/kriv/README.md
share/doc/kriv/copyright$icons
share/icons/hicolor/scalable/apps/io.github.kriv.Kriv.svg
$datadir/KRIV.DAT
$datadir/KRIV.de.DAT
$datadir/KRIV.fr.DAT
$datadir/kriv.hlp
$datadir/kriv.de.hlp
$datadir/kriv.fr.hlp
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
for program in kriv krivdat; do [ -x "$usr/$bindir/$program" ] || fail "$bindir/$program is not executable"; done
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/io.github.kriv.Kriv.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "the ${size}x${size} icon is $(file -b "$png")"
done
grep -q '^GPL-3.0-or-later\|GNU GENERAL PUBLIC LICENSE' "$usr/share/doc/kriv/COPYING" || fail "COPYING is not the GPL"

# The validators print nothing for a good file. desktop-file-utils before
# 0.27 does not know SingleMainWindow, which the entry format has had since
# 1.5 and which tells a desktop to offer no "New Window"; that one line is let by.
entry=$usr/share/applications/io.github.kriv.Kriv.desktop
out=$(desktop-file-validate "$entry" 2>&1 | grep -v 'contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"$') ||
  true
[ -z "$out" ] || fail "desktop entry: $out"
# A launcher hands the game a startup id or an activation token only for an
# entry that asks for one, which the game hands on to a copy already running.
for line in StartupWMClass=kriv StartupNotify=true SingleMainWindow=true; do
  grep -qx "$line" "$entry" || fail "the desktop entry lacks $line"
done
# The metainfo as software centres' validators read it, pedantic. Two hints
# stay: bookworm's appstreamcli (0.16) knows no <developer> element yet, and
# would have the component ID in lower case; and appstream-util's full check
# wants a home page, which the project has none of yet. Any other fails.
metainfo="$usr/share/metainfo/io.github.kriv.Kriv.metainfo.xml"
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "metainfo: $out"
hints=$(grep -E '^[EWIP]: ' <<< "$out" | grep -v -e ': cid-contains-uppercase-letter ' -e ': unknown-tag developer$' || true)
[ -z "$hints" ] || fail "metainfo, appstreamcli: $hints"
out=$(appstream-util validate-relax "$metainfo" 2>&1) || fail "metainfo, appstream-util validate-relax: $out"
out=$(appstream-util validate "$metainfo" 2>&1) || true
hints=$(grep '^• ' <<< "$out" | grep -v '^• tag-missing *: <url> is not present$' || true)
[ -z "$hints" ] || fail "metainfo, appstream-util validate: $hints"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
for page in man6/kriv.6.gz man1/krivdat.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  MANWIDTH=80 man -l "$usr/share/man/$page" 2> /dev/null | grep -q "$version" || fail "$page does not name version $version"
done
MANWIDTH=200 man -l "$usr/share/man/man6/kriv.6.gz" 2> /dev/null | grep -qF "PREFIX/$datadir/KRIV.DAT" ||
  fail "kriv(6) does not name PREFIX/$datadir/KRIV.DAT"

# No display, no Qt: the command line is answered first.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/$bindir/kriv" --version) || fail "kriv --version failed"
[ "$answer" = "Kriv $version" ] || fail "kriv --version said '$answer'"
# The C locale names the English help, whatever the desktop's language.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C HOME=/home/ann XDG_DATA_HOME= "$usr/$bindir/kriv" --help) || fail "kriv --help failed"
for part in "$usr/$datadir/KRIV.DAT" "$usr/$datadir/KRIV.de.DAT" "$usr/$datadir/KRIV.fr.DAT" "$usr/$datadir/kriv.hlp" \
  "/home/ann/.local/share/kriv/KRIV.INI" "/home/ann/.local/share/kriv/KRIV.LNG"; do
  grep -qF "$part" <<< "$help" || fail "kriv --help does not name $part"
done
set +e
err=$(env -u DISPLAY "$usr/$bindir/kriv" --no-such-option 2>&1 > /dev/null)
code=$?
set -e
[ "$code" -eq 2 ] || fail "an unknown option exited with $code"
[ "$(wc -l <<< "$err")" -eq 1 ] || fail "an unknown option gave more than one line: $err"
answer=$("$usr/$bindir/krivdat" --version) || fail "krivdat --version failed"
[ "$answer" = "krivdat (Kriv) $version" ] || fail "krivdat --version said '$answer'"
for puzzles in KRIV.DAT KRIV.de.DAT KRIV.fr.DAT; do
  "$usr/$bindir/krivdat" check "$usr/$datadir/$puzzles" > /dev/null || fail "the installed $puzzles has faults"
done
# Each installed catalogue is found from the installed program's folder, and
# its language is in the desktop entry and the metainfo.
for catalogue in "$usr"/share/locale/*/LC_MESSAGES/kriv.mo; do
  language=$(basename "$(dirname "$(dirname "$catalogue")")")
  err=$(env -u DISPLAY LC_ALL=C.UTF-8 LANGUAGE="$language" "$usr/$bindir/kriv" --no-such-option 2>&1 > /dev/null || true)
  ! grep -q 'unknown option' <<< "$err" || fail "the installed kriv does not speak $language: $err"
  grep -q "^Comment\[$language\]=" "$usr/share/applications/io.github.kriv.Kriv.desktop" ||
    fail "the desktop entry has no $language comment"
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "the metainfo has no $language summary"
  # The release notes are translated with the rest.
  grep -q "<p xml:lang=\"$language\">" <<< "$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo")" ||
    fail "the metainfo's release notes have no $language text"
done
echo "check_staged_install: $(wc -l <<< "$found") files where the $bindir layout puts them, validated, version $version"
