#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the answer lists that krivdat builds into KRIV.DAT.

    check_puzzle_lists.py [--min-words N] [--min-phrases N] [--dictionary FILE] [--language de|fr] FOLDER

Each fault is printed as FILE:LINE: reason; the exit code is 1 when there is
one. Beyond what krivdat refuses, this looks for what makes a puzzle unfair:
two anagrams in one list (the player who builds the other word is not
credited), an answer in two lists, and words no dictionary knows. With
--language, the dictionary is that language's, spelled with its accents, and
its words are looked up with the game's letters, as crosswords write them.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

from crossword_letters import fold

# The file names, in the order krivdat takes them; word lists give their length.
LISTS = [
    ("5letter.txt", 5),
    ("6letter.txt", 6),
    ("7letter.txt", 7),
    ("cliche.txt", None),
    ("music.txt", None),
    ("movies.txt", None),
]

MAX_ANSWER = 40
MAX_WORD = 10
MAX_WORDS = 4
DEBIAN_DICTIONARY = "/usr/share/dict/american-english"
# Each language's own, and the Debian package it comes in.
DICTIONARIES = {
    None: (DEBIAN_DICTIONARY, "wamerican"),
    "de": ("/usr/share/dict/ngerman", "wngerman"),
    "fr": ("/usr/share/dict/french", "wfrench"),
}


def read_answers(path):
    """(line number, answer) pairs; lines split where the game splits them."""
    with open(path, "rb") as f:
        data = f.read()
    answers = []
    for number, raw in enumerate(re.split(rb"\r\n|\r|\n", data), start=1):
        text = raw.decode("latin-1")
        if not text.strip(" \t") or text.startswith("#"):
            continue
        answers.append((number, text))
    return answers


def phrase_fault(text):
    if len(text) > MAX_ANSWER:
        return "%d characters; at most %d fit" % (len(text), MAX_ANSWER)
    bad = [c for c in text if not " " <= c <= "~"]
    if bad:
        return "%r is not plain printable ASCII" % bad[0]
    if text != text.strip(" ") or "  " in text:
        return "a blank at either end or a doubled blank"
    words = text.split(" ")
    if len(words) > MAX_WORDS:
        return "%d words; at most %d fit" % (len(words), MAX_WORDS)
    long_words = [w for w in words if len(w) > MAX_WORD]
    if long_words:
        return "\"%s\" has %d characters; a word has at most %d" % (long_words[0], len(long_words[0]), MAX_WORD)
    if not re.search(r"[A-Za-z]", text):
        return "no letter"
    return None


def word_fault(text, length):
    if not re.fullmatch(r"[a-z]+", text):
        return "not a word in lower-case letters a to z"
    if len(text) != length:
        return "%d letters, not %d" % (len(text), length)
    return None


def same_key(text):
    """Answers that differ only in case, blanks or punctuation are the same answer."""
    return "".join(c for c in text.lower() if c.isalnum())


def letters_of(text):
    return "".join(sorted(c for c in text.lower() if c.isalpha()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--min-words", type=int, default=1000, help="answers each word list needs")
    parser.add_argument("--min-phrases", type=int, default=300, help="answers each phrase list needs")
    parser.add_argument("--language", choices=["de", "fr"], help="the lists' language, when not English")
    parser.add_argument("--dictionary", help="one word a line; every word of the word lists must be there")
    args = parser.parse_args()

    faults = []
    dictionary = None
    path, package = DICTIONARIES[args.language]
    args.dictionary = args.dictionary or path
    if os.path.exists(args.dictionary):
        with open(args.dictionary, encoding="utf-8", errors="replace") as f:
            words = (line.strip() for line in f)
            dictionary = {fold(w, args.language).lower() for w in words} if args.language else set(words)
    else:
        print("%s missing (Debian's %s): words not looked up" % (args.dictionary, package))

    everywhere = {}  # same_key of an answer -> (file, line)
    for name, length in LISTS:
        path = os.path.join(args.folder, name)
        answers = read_answers(path)
        seen = {}
        by_letters = defaultdict(list)
        for number, text in answers:
            where = "%s:%d" % (path, number)
            fault = word_fault(text, length) if length else phrase_fault(text)
            if fault:
                faults.append("%s: \"%s\": %s" % (where, text, fault))
                continue
            key = same_key(text)
            if key in seen:
                faults.append("%s: \"%s\" repeats line %d" % (where, text, seen[key]))
                continue
            seen[key] = number
            by_letters[letters_of(text)].append((number, text))
            if key in everywhere and everywhere[key][0] != path:
                faults.append("%s: \"%s\" is also in %s:%d" % ((where, text) + everywhere[key]))
            everywhere.setdefault(key, (path, number))
            if length and dictionary is not None and text not in dictionary:
                faults.append("%s: \"%s\" is not in %s" % (where, text, args.dictionary))
        for group in by_letters.values():
            if len(group) > 1:
                others = ", ".join("\"%s\" (line %d)" % (t, n) for n, t in group[1:])
                faults.append("%s:%d: \"%s\" is an anagram of %s" % (path, group[0][0], group[0][1], others))
        needed = args.min_words if length else args.min_phrases
        if len(seen) < needed:
            faults.append("%s: %d answers; at least %d are needed" % (path, len(seen), needed))
        print("%s: %d answers" % (path, len(seen)))

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("%d fault%s" % (len(faults), "" if len(faults) == 1 else "s"), file=sys.stderr)
        return 1
    print("no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
