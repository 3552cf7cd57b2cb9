#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Feeds the list checker small lists with one fault of each kind and a
# dictionary of its own, and fails unless each fault is named.
#   check_bad_puzzle_lists.sh PYTHON CHECKER
python=$1 checker=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
words() { printf '%s\n' "$@"; }
words apple heart earth apple Lemon > "$work/5letter.txt"
words garden bottle zzzzzz > "$work/6letter.txt"
words kitchen blanket morning kitchens > "$work/7letter.txt"
words "Break the ice" "Time flies" "One two three four five" "Hit the hay " > "$work/cliche.txt"
printf 'Let It Be\rHey Jude\r' > "$work/music.txt"
words "Jaws" "Hey Jude" "The Extraordinary" "Let it be!" "1984" "$(printf 'Caf\351')" \
  "Abcdefghij abcdefghij abcdefghij abcdefgh" "Abcdefghij abcdefghij abcdefghij abcdefg" > "$work/movies.txt"
words apple heart earth lemon garden bottle kitchen blanket morning > "$work/words"

out=$("$python" "$checker" --min-words 3 --min-phrases 3 --dictionary "$work/words" "$work" 2>&1)
code=$?
status=0
while read -r expected; do
  case "$out" in
    *"$expected"*) ;;
    *) echo "not reported: $expected"; status=1 ;;
  esac
done <<'TABLE'
5letter.txt:2: "heart" is an anagram of "earth" (line 3)
5letter.txt:4: "apple" repeats line 1
5letter.txt:5: "Lemon": not a word in lower-case letters a to z
6letter.txt:3: "zzzzzz" is not in
cliche.txt: 2 answers; at least 3 are needed
cliche.txt:3: "One two three four five": 5 words
cliche.txt:4: "Hit the hay ": a blank at either end or a doubled blank
7letter.txt:4: "kitchens": 8 letters, not 7
music.txt: 2 answers; at least 3 are needed
movies.txt:2: "Hey Jude" is also in
movies.txt:3: "The Extraordinary": "Extraordinary" has 13 characters
movies.txt:4: "Let it be!" is also in
movies.txt:5: "1984": no letter
movies.txt:6: "Caf
' is not plain printable ASCII
movies.txt:7: "Abcdefghij abcdefghij abcdefghij abcdefgh": 41 characters; at most 40 fit
TABLE
# The longest answer that fits is no fault.
case "$out" in
  *movies.txt:8:*) echo "reported: movies.txt:8, an answer of 40 characters"; status=1 ;;
esac
[ "$code" -eq 1 ] || { echo "the checker exited with $code instead of 1"; status=1; }
[ "$status" -eq 0 ] || echo "$out"

# German lists are looked up with the game's letters: a dictionary's "Straße"
# and "müde" are the lists' strasse and muede.
mkdir "$work/de"
words muede zzzzz > "$work/de/5letter.txt"
words klasse > "$work/de/6letter.txt"
words strasse > "$work/de/7letter.txt"
words "Ende gut, alles gut" > "$work/de/cliche.txt"
words "Ueber den Wolken" > "$work/de/music.txt"
words "Das Boot" > "$work/de/movies.txt"
printf 'müde\nKlasse\nStraße\n' > "$work/de/words"
out=$("$python" "$checker" --min-words 1 --min-phrases 1 --language de --dictionary "$work/de/words" "$work/de" 2>&1)
faults=$(printf '%s\n' "$out" | grep -c "is not in" || true)
case "$out" in
  *'5letter.txt:2: "zzzzz" is not in'*) [ "$faults" -eq 1 ] || { echo "German words not folded:"; echo "$out"; status=1; } ;;
  *) echo "not reported: a German word no dictionary knows"; echo "$out"; status=1 ;;
esac
exit "$status"
