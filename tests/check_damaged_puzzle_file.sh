#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs krivdat check on a copy of the shipped puzzle file whose [Music]
# heading is misspelt. ctest ignores the exit code once it matches output, so
# a wrong code is printed for the test's FAIL_REGULAR_EXPRESSION to see.
#   check_damaged_puzzle_file.sh KRIVDAT KRIV.DAT DAMAGED
krivdat=$1 puzzles=$2 damaged=$3
LC_ALL=C sed 's/^\[Music\]\r$/[Musik]\r/' "$puzzles" >"$damaged"
if cmp -s "$puzzles" "$damaged"; then
  echo "no [Music] heading in $puzzles to damage"
  exit 1
fi
"$krivdat" check "$damaged" 2>&1
code=$?
[ "$code" -eq 1 ] || echo "krivdat check exited with $code instead of 1"
