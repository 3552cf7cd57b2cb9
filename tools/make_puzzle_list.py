#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes one puzzle list of another language from answers chosen by hand.

    make_puzzle_list.py LANGUAGE --title TEXT [--length N --dictionary FILE] < CHOSEN > LIST

CHOSEN holds one answer a line, spelled as the language spells it (UTF-8,
accents and all). The list gets them with the game's letters A to Z, as
crosswords write them (crossword_letters.py), in the order given, after a
comment line TEXT. A word list (--length) takes words of that many letters
once folded, lower case, that the dictionary knows (Debian's wngerman,
wfrench); a phrase list keeps the case. Left out, each named on standard
error: what breaks the list rules, a repeat, and an anagram of an answer
already taken. Run when a list is made, never by the build.
"""

import argparse
import re
import sys

from crossword_letters import fold
from check_puzzle_lists import letters_of, phrase_fault, same_key, word_fault


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("language", choices=["de", "fr"])
    parser.add_argument("--title", required=True, help="the list's comment line, without its '#'")
    parser.add_argument("--length", type=int, help="a word list of words of this many letters")
    parser.add_argument("--dictionary", help="one word a line, spelled as the language does")
    args = parser.parse_args()

    known = None
    if args.length:
        if not args.dictionary:
            parser.error("a word list needs --dictionary")
        with open(args.dictionary, encoding="utf-8") as f:
            known = {fold(line.strip(), args.language).lower() for line in f}

    taken, keys, letters = [], set(), {}
    for line in sys.stdin.read().splitlines():
        chosen = line.strip()
        if not chosen or chosen.startswith("#"):
            continue
        answer = fold(re.sub(r"\s+", " ", chosen), args.language)
        if args.length:
            answer = answer.lower()
            fault = word_fault(answer, args.length)
            if not fault and answer not in known:
                fault = "not in %s" % args.dictionary
        else:
            fault = phrase_fault(answer)
        if not fault and same_key(answer) in keys:
            fault = "a repeat"
        if not fault and letters_of(answer) in letters:
            fault = "an anagram of \"%s\"" % letters[letters_of(answer)]
        if fault:
            print("left out \"%s\" (%s): %s" % (chosen, answer, fault), file=sys.stderr)
            continue
        taken.append(answer)
        keys.add(same_key(answer))
        letters[letters_of(answer)] = answer
    sys.stdout.write("# %s\n" % args.title)
    sys.stdout.write("".join(a + "\n" for a in taken))
    print("%d answers" % len(taken), file=sys.stderr)


if __name__ == "__main__":
    main()
