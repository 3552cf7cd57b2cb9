#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built game under Xvfb on a session bus of its own with the
# accessibility bus, and reads its live AT-SPI tree as a screen reader does
# (atspi_tree.py), from a settings record with known counters.
#   read_accessibility_tree.sh KRIV KRIVDAT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session_bus.sh"
kriv=$1
krivdat=$2

e2e_name=read_accessibility_tree
. "$here/lib.sh"

cp "$kriv" "$work/kriv"
write_signed_lists
# Two entries a section; the game never draws the same one twice in a row.
words Cat "Hey Jude" > "$work/music.txt"
words Jaws Alien > "$work/movies.txt"
build_puzzles "$krivdat" "$work/KRIV.DAT"

# 5 Letter and Hangman in force; 3 wins and 225 points over two types.
/usr/bin/python3 - "$work/KRIV.INI" <<'PY'
import struct, sys
record = bytearray(405)
record[47] = 1  # 5 Letter
record[48] = 3  # Hangman
struct.pack_into("<hh", record, 49, 100, 100)
def counters(offset, values):
    struct.pack_into("<11i", record, offset, *(values + [0] * (11 - len(values))))
counters(53, [11, 8, 3])      # starts by type: total, 5 Letter, 6 Letter
counters(97, [3, 1, 2])       # wins
counters(141, [225, 23, 202])  # points
counters(189, [11, 0, 0, 4])   # starts by option: total, ..., Hangman
counters(233, [3, 0, 0, 1])
counters(277, [225, 0, 0, 23])
open(sys.argv[1], "wb").write(record)
PY

start_xvfb 1024x768

cd /
# The plain C locale: a comma between thousands, a full stop before decimals.
LC_ALL=C QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$work/kriv" > "$work/kriv.log" 2>&1 &
game_pid=$!
window=$(find_window '^Kriv #') || fail "no game window"
/usr/bin/python3 "$here/atspi_tree.py" "$game_pid" || { cat "$work/kriv.log" >&2; fail "the tree did not read right"; }

close_game "$window"
