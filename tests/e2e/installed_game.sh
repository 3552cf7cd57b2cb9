#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stages an install and plays it under Xvfb as an ordinary player whose home
# is a fresh folder (as root: user nobody, the home a tmpfs mounted noexec
# when this machine lets us mount). The player's KRIV.INI must appear in the
# data home with the start counted; a puzzle file of the player's own, made
# with the installed krivdat, is played to a win that KRIV.INI then counts;
# and the installed tree must not change. The programs and the data lie in
# the folders of one of the layouts of tests/install/layouts.sh. The
# package's autopkgtest is this run on the installed package.
#   installed_game.sh BUILD_DIR           stages the build's install
#   installed_game.sh --installed PREFIX  plays what is installed there
set -euo pipefail

e2e_name=installed_game
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../install/layouts.sh"
chmod 755 "$work"
stage="$work/stage"
home="$work/home"
mkdir "$home"
mounted=""
# A game stopped by a failed check may still hold files in the home for a
# moment after runuser has gone.
e2e_more_cleanup() {
  [ -n "$mounted" ] || return 0
  within "$e2e_bound" umount "$home" 2>/dev/null && return 0
  echo "installed_game: $home is still mounted" >&2
}
fail() {
  echo "installed_game: $*" >&2
  [ -s "$work/kriv.log" ] && sed 's/^/  kriv: /' "$work/kriv.log" >&2
  exit 1
}

if [ "$1" = --installed ]; then
  prefix=$2
  kriv_layout_of_prefix "$prefix" || fail "nothing to play under $prefix"
else
  kriv_layout_of_build "$1" || fail "the build's layout is none of the table"
  DESTDIR="$stage" cmake --install "$1" --prefix /usr > "$work/install.log" 2>&1 || fail "install failed"
  chmod -R a+rX "$stage"
  prefix="$stage/usr"
fi
snapshot() { find "$prefix/$bindir/kriv" "$prefix/$bindir/krivdat" "$prefix/$datadir" -printf '%p %s %T@ %m %U\n' | LC_ALL=C sort; }
before=$(snapshot)

# Root plays as nobody; anyone else plays as themselves. The player has a
# runtime folder of the run's own, where the game keeps its socket.
runtime="$work/runtime"
mkdir "$runtime"
if [ "$(id -u)" -eq 0 ]; then
  player=nobody
  if mount -t tmpfs -o noexec,nosuid,nodev,size=16m tmpfs "$home" 2>/dev/null; then mounted=yes; fi
  chown nobody: "$home" "$runtime"
  as_player() { runuser -u nobody -- "$@"; }
else
  player=$(id -un)
  as_player() { "$@"; }
fi
chmod 700 "$home" "$runtime"

start_xvfb 1024x768 -ac

# A sanitizer build keeps its options, with the leak suppressions copied
# where the player may read them.
sanitizer_env=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  value=${!name:-}
  [ -n "$value" ] || continue
  if [[ "$value" =~ suppressions=([^:]*) ]]; then
    cp "${BASH_REMATCH[1]}" "$work/$name.supp"
    chmod 644 "$work/$name.supp"
    value=${value/"${BASH_REMATCH[1]}"/"$work/$name.supp"}
  fi
  sanitizer_env+=("$name=$value")
done

play() {
  cd /
  as_player env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 "${sanitizer_env[@]}" \
    "$prefix/$bindir/kriv" > "$work/kriv.log" 2>&1 &
  game_pid=$!
}

# The first run says it will make KRIV.INI, then plays a 5 Letter puzzle.
play
info=$(find_window '^Information$') || fail "no word of a new KRIV.INI"
xdotool windowfocus --sync "$info" key Return
window=$(find_window '^Kriv #') || fail "no game window"
wm_class=$(xprop -id "$window" WM_CLASS)
grep -q '"kriv"' <<< "$wm_class" || fail "WM_CLASS is $wm_class, not kriv as the desktop entry says"
# The start counts at the first letter played: every word has a vowel.
xdotool windowfocus --sync "$window" key --delay 100 alt+5
xdotool type --delay 100 aeiouy
caught_up "$window"
close_game "$window"

ini="$home/.local/share/kriv/KRIV.INI"
[ -f "$ini" ] || fail "no KRIV.INI in the player's data folder; the home holds: $(cd "$home" && find . | tr '\n' ' ')"
[ "$(stat -c %s "$ini")" -eq 405 ] || fail "KRIV.INI is not 405 bytes"
[ "$(stat -c %U "$ini")" = "$player" ] || fail "KRIV.INI belongs to $(stat -c %U "$ini"), not $player"
starts=$(counter 53 "$ini")
[ "$starts" = 1 ] || fail "KRIV.INI counts $starts starts, not 1"
[ -z "$(find "$home" -type f -perm /111)" ] || fail "a program was copied into the home"
[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot) >&2 || true; fail "the installed tree changed"; }

# The second run reads it without a word, and a puzzle author's own file
# takes the place of the installed one: one whose every Music puzzle is
# "Cat", made by the installed krivdat, is played to a win.
own="$home/.local/share/kriv/KRIV.DAT"
build_known_music "$prefix/$bindir/krivdat" "$work/known.dat" > "$work/krivdat.log" 2>&1 ||
  fail "the installed krivdat could not write a puzzle file: $(cat "$work/krivdat.log")"
chmod 644 "$work/known.dat"
as_player cp "$work/known.dat" "$own"
play
window=$(find_window '^Kriv #') || fail "no game window on the second run"
xdotool windowfocus --sync "$window" key --delay 100 alt+m
wait_title "$window" '^Kriv #[1-9]' || fail "Alt+M started no puzzle"
xdotool type --delay 100 cat
praise=$(find_window '^kriv$') || fail "no praise box for the solved Music puzzle"
xdotool windowfocus --sync "$praise" key Return
close_game "$window"
expect "starts, all types" "$(counter 53 "$ini")" 2
expect "wins, Music" "$(counter $((97 + 4 * 5)) "$ini")" 1
expect "points, Music" "$(counter $((141 + 4 * 5)) "$ini")" 6
[ "$(snapshot)" = "$before" ] || fail "the installed tree changed on the second run"

# A damaged own file is named, and the game ends cleanly.
as_player cp "$prefix/$datadir/KRIV.DAT" "$own"
as_player truncate -s 100 "$own"
play
error=$(find_window '^Error$') || fail "the player's own KRIV.DAT was not read"
xdotool windowfocus --sync "$error" key Return
await_exit "the third run"
expect "exit code of the third run" "$code" 0
[ "$(snapshot)" = "$before" ] || fail "the installed tree changed on the third run"
where="a fresh home"
[ -n "$mounted" ] && where="a home mounted noexec"
echo "installed_game: $player played $prefix/$bindir/kriv from $where and won a puzzle of a file the installed" \
  "krivdat made; KRIV.INI saved there, the installed tree unchanged"
