# SPDX-License-Identifier: GPL-3.0-or-later
# Six answer lists like the real ones, drawn from a fixed seed, for a puzzle
# file of the given number of lines (with a heading and a closing empty line
# for each section): words of 5, 6 and 7 letters, and phrases of 1 to 4
# words of 2 to 9 letters, no answer twice in a list (krivdat refuses that).
#
#   awk -v dir=FOLDER -v lines=1000000 -f bench/puzzle_lists.awk
#
# writes FOLDER/5letter.txt 6letter.txt 7letter.txt cliche.txt music.txt movies.txt.
BEGIN {
  srand(1)
  split("5letter 6letter 7letter cliche music movies", name, " ")
  per = int(lines / 6) - 1
  for (s = 1; s <= 6; ++s) {
    out = dir "/" name[s] ".txt"
    count = s < 6 ? per : lines - 12 - 5 * per
    split("", seen)
    for (i = 0; i < count; ++i) {
      do {
        if (s <= 3) { line = tolower(word(s + 4)) }
        else { n = 1 + int(rand() * 4); line = word(2 + int(rand() * 8))
               for (w = 1; w < n; ++w) line = line " " tolower(word(2 + int(rand() * 8))) }
      } while (tolower(line) in seen)
      seen[tolower(line)] = 1
      print line > out
    }
    close(out)
  }
}
function word(length_,   w, k) {
  w = sprintf("%c", 65 + int(rand() * 26))
  for (k = 1; k < length_; ++k) w = w sprintf("%c", 97 + int(rand() * 26))
  return w
}
