#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs krivdat as a script or a packager would, with lists of its own: each
# command line gives its exit code (0 done, 1 a fault, 2 a wrong command
# line) and says what it must, and a build that fails writes nothing.
#   krivdat_commands.sh KRIVDAT
krivdat=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
words() { printf '%s\n' "$@"; }
words apple bread chair dance eagle flame water grape house igloo ocean > 5.txt
words garden bottle winter candle forest silver rabbit pepper monkey castle dinner > 6.txt
words kitchen blanket morning teacher holiday giraffe pumpkin chicken balloon rainbow library > 7.txt
words "Break the ice" "Time flies" "Hit the hay" "Spill the beans" "Cut corners" "Go the extra mile" \
  "A piece of cake" "Bite the bullet" "Under the weather" "Call it a day" "You snooze, you lose" > cliche.txt
words "Yellow Submarine" "Hotel California" > music.txt
words "Jaws" "Star Wars" "hotel california" > movies.txt
words apple bread > short.txt
printf '[5 Letter]\r\n\000\r\n' > zero.dat
lists="5.txt 6.txt 7.txt cliche.txt music.txt movies.txt"

status=0
# Each case: the exit code, what the output must hold, a file that must not
# exist afterwards (or -), and the arguments.
while IFS='|' read -r code expected absent args; do
  rm -f out.dat
  # shellcheck disable=SC2086
  out=$("$krivdat" $args 2>&1)
  got=$?
  if [ "$got" -ne "$code" ]; then
    echo "krivdat $args: exit code $got instead of $code"
    status=1
  fi
  case "$out" in
    *"$expected"*) ;;
    *) echo "krivdat $args: no \"$expected\" in:"; echo "$out"; status=1 ;;
  esac
  if [ "$absent" != - ] && [ -e "$absent" ]; then
    echo "krivdat $args: left $absent behind"
    status=1
  fi
done <<TABLE
2|krivdat: no command|-|
2|krivdat: unknown command 'bogus'|-|bogus
0|Usage: krivdat COMMAND|-|--help
0|Usage: krivdat COMMAND|-|-h
0|  [5 Letter]: 'w' (lower case) and 'o' (lower case)|-|build --help
2|krivdat: build takes six lists|out.dat|build 5.txt 6.txt 7.txt cliche.txt music.txt -o out.dat
2|krivdat: build takes six lists|out.dat|build $lists movies.txt -o out.dat
2|krivdat: build needs -o OUTPUT|-|build $lists
2|krivdat: -o needs a file name|-|build $lists -o
1|is list 6 (movies.txt)|-|build $lists -o movies.txt
1|short.txt: 2 answers; the signature needs at least 11|out.dat|build short.txt 6.txt 7.txt cliche.txt music.txt movies.txt -o out.dat
1|nothing.txt|out.dat|build nothing.txt 6.txt 7.txt cliche.txt music.txt movies.txt -o out.dat
0|movies.txt:3: warning: "hotel california" is also in music.txt:2|-|build $lists -o out.dat
1|zero.dat: the game cannot load it: byte 0 at offset 12|-|check zero.dat
2|krivdat: check takes one file|-|check zero.dat zero.dat
1|krivdat: |-|check nothing.dat
1|krivdat: zero.dat: byte 0 at offset 12|-|dump zero.dat
2|krivdat: dump takes one file|-|dump
2|krivdat: dump takes one file|-|dump zero.dat zero.dat
TABLE

# A file built is one check passes and dump reads back.
"$krivdat" build $lists -o built.dat 2>/dev/null || { echo "the build failed"; status=1; }
out=$("$krivdat" check built.dat 2>&1) || { echo "check of the built file failed: $out"; status=1; }
[ "$out" = "built.dat: no faults" ] || { echo "check of the built file says: $out"; status=1; }
out=$("$krivdat" dump built.dat 2>&1)
case "$out" in
  *"[Movies]
     57  Jaws
     58  Star Wars
     59  hotel california"*) ;;
  *) echo "dump of the built file says:"; echo "$out"; status=1 ;;
esac
# A damaged one fails the check and counts its faults.
head -c 100 built.dat > cut.dat
out=$("$krivdat" check cut.dat 2>&1)
[ $? -eq 1 ] || { echo "check of a cut file did not exit with 1"; status=1; }
case "$out" in
  *"
6 faults") ;;
  *) echo "check of a cut file says:"; echo "$out"; status=1 ;;
esac
exit "$status"
