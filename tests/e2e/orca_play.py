# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game by the keyboard alone while Orca listens, and checks what
Orca speaks after each key: each expected line, in its order, once.

    orca_play.py ORCA_LOG GAME_PID

The game is already running on $DISPLAY in the desktop that orca_lib.sh
starts, with a puzzle file whose Music puzzle is "Cat" and whose Movies
puzzle is "Jaws", its help file beside it, and with no puzzle played yet. Prints how long each line
took from its key, which is a figure to read, not a check."""

import datetime
import re
import subprocess
import sys
import time

log_path, game_pid = sys.argv[1], int(sys.argv[2])
failures = []


class Speech:
    """What Orca has spoken so far, read from its debug log as it grows."""

    ENTRY = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*\{'established': \w+\}$", re.S)
    START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")

    def __init__(self):
        self.lines = []  # (seconds since midnight, text)
        self._read = 0
        self._entry = None

    def update(self):
        with open(log_path, "rb") as log:
            log.seek(self._read)
            chunk = log.read()
        complete = chunk[: chunk.rfind(b"\n") + 1]
        self._read += len(complete)
        for line in complete.decode("utf-8", errors="replace").splitlines():
            if self.START.match(line):
                self._close()
                if " - SPEECH OUTPUT: " in line:
                    self._entry = line
            elif self._entry is not None:
                self._entry += "\n" + line.strip()
        self._close(only_if_complete=True)

    def _close(self, only_if_complete=False):
        if self._entry is None:
            return
        found = self.ENTRY.match(self._entry)
        if found is None and only_if_complete:
            return
        if found is not None:
            h, m, s = found.group(1).split(":")
            self.lines.append((int(h) * 3600 + int(m) * 60 + float(s), found.group(2)))
        self._entry = None


speech = Speech()
steps = []  # (what, first line index, key time, patterns)


def now():
    t = datetime.datetime.now()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


def wait_for(patterns, since, what, bound=15.0):
    """Waits until each pattern has matched a line, in order, after line `since`."""
    end = time.monotonic() + bound
    while True:
        speech.update()
        at = since
        for pattern in patterns:
            while at < len(speech.lines) and not re.search(pattern, speech.lines[at][1]):
                at += 1
            if at == len(speech.lines):
                break
            at += 1
        else:
            return True
        if time.monotonic() > end:
            heard = [text for _, text in speech.lines[since:]]
            failures.append(f"{what}: expected {patterns}, heard {heard}")
            return False
        time.sleep(0.05)


def step(what, action, *patterns):
    """Presses keys or types text, then waits for the lines Orca must speak."""
    speech.update()
    since = len(speech.lines)
    sent = now()
    kind, value = action
    subprocess.run(["xdotool", kind, "--delay", "120", value] if kind == "type" else ["xdotool", "key", value],
                   check=True)
    steps.append((what, since, sent, patterns))
    return wait_for(patterns, since, what)


def alive():
    try:
        with open(f"/proc/{game_pid}/stat", encoding="ascii"):
            return True
    except OSError:
        return False


# The window's first show: Orca names it.
if not wait_for([r"^Kriv #0\b"], 0, "the game's window"):
    sys.exit("orca_play: Orca never named the game's window\n  " + "\n  ".join(failures))

step("a Music puzzle", ("key", "alt+m"), r"^Music, Standard\. Letters [CAT], [CAT], [CAT]\.$")
letters = next((text for _, text in reversed(speech.lines) if text.startswith("Music, Standard")), "")
if sorted(re.findall(r"\b[CAT]\b", letters.split("Letters", 1)[-1])) != ["A", "C", "T"]:
    failures.append(f"the letters of the new puzzle: {letters!r}")
step("a letter taken", ("type", "c"), r"^Guess C\.$")
step("a second letter", ("type", "a"), r"^Guess C, A\.$")
step("a letter given back", ("key", "BackSpace"), r"^Guess C\.$")
step("a letter the board lacks", ("type", "q"), r"^No Q on the board\.$")
step("every letter given back", ("key", "Escape"), r"^Guess empty\.$")
step("Got It", ("key", "F7"), r"^Click first and last letters\.$")
step("the first letter named", ("type", "c"), r"^First letter C\.$")
step("the last letter named", ("type", "t"), r"^Last letter T\.$", r"You scored \d+ points?\.")
step("the praise closed", ("key", "Return"), r"^\d+ points? and 1 win in all\.$")
step("Hangman", ("key", "ctrl+h"), r"^Play option Hangman\.$")
step("a Movies puzzle", ("key", "alt+v"), r"^Movies, Hangman\. To guess, 4 blanks\.$")
step("a wrong guess", ("type", "z"), r"^1 of 7 wrong guesses\. 4 blanks\.$")
step("a right guess", ("type", "a"), r"^blank, A, 2 blanks\.$")
step("a letter guessed before", ("type", "a"), r"^A was guessed already\.$")
step("giving up", ("key", "F5"), r"The answer was:\s*Jaws")
step("the answer closed", ("key", "Return"), r"^Game over\.?$")
# Help: the window and its topic's title, then the first link Tab reaches.
step("help", ("key", "F1"), r"^Kriv Help frame\.$", r"^How to play\b")
step("a link", ("key", "Tab"), r"^\S.* link\.$")
step("help closed", ("key", "Escape"), r"^Kriv #\d+ frame\.$")

if not alive():
    failures.append("the game ended while it was played")

# Nothing twice: between one key and the next, each expected line once.
speech.update()
for index, (what, since, sent, patterns) in enumerate(steps):
    until = steps[index + 1][1] if index + 1 < len(steps) else len(speech.lines)
    heard = speech.lines[since:until]
    for pattern in patterns:
        times = [t for t, text in heard if re.search(pattern, text)]
        if len(times) > 1:
            failures.append(f"{what}: {pattern} spoken {len(times)} times: {[text for _, text in heard]}")
        if times:
            print(f"orca_play: {what}: {1000 * (times[0] - sent):.0f} ms from the key to {pattern}")

if failures:
    sys.exit("orca_play:\n  " + "\n  ".join(failures))
print(f"orca_play: {len(steps)} steps, each heard as expected, once")
