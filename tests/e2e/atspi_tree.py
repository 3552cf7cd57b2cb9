# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the game's live AT-SPI tree while xdotool plays: roles, the status
names, the display line and its change events, the Hangman picture, the
praise box and the statistics table, before and after a clear.

    atspi_tree.py GAME_PID

The game is already running on $DISPLAY with accessibility on, and was given
the settings record that read_accessibility_tree.sh writes."""

import subprocess
import sys
import time
from decimal import ROUND_HALF_UP, Decimal

import pyatspi
from gi.repository import GLib

game_pid = int(sys.argv[1])
failures = []
name_changes = []

WAIT = 30.0  # seconds for anything the game does; it takes a fraction of one


def pump(seconds):
    """Lets AT-SPI deliver its events while the game works."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def soon(condition, bound=WAIT):
    """Whether condition() holds, asked as AT-SPI's events come in, within the bound."""
    end = time.monotonic() + bound
    while True:
        pump(0)
        if condition():
            return True
        if time.monotonic() > end:
            return False
        pump(0.05)


def check(what, found, expected):
    """found, a function: what it gives must come to be expected."""
    if not soon(lambda: found() == expected):
        failures.append(f"{what}: expected {expected!r}, found {found()!r}")


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "100", text], check=True)


def visible(title_pattern):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern],
                          check=False, capture_output=True, text=True).stdout.split()


def focus(title_pattern):
    if not soon(lambda: visible(title_pattern)):
        sys.exit(f"atspi_tree: no window named {title_pattern}\n  " + "\n  ".join(failures))
    subprocess.run(["xdotool", "windowfocus", "--sync", visible(title_pattern)[0]], check=True)


def game():
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == game_pid:
                return app
        time.sleep(0.1)
    sys.exit("atspi_tree: the game never joined the accessibility bus")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name_start="", wait=WAIT):
    """The first node of the role, among those on the screen, whose name starts so."""
    end = time.monotonic() + wait
    while True:
        for node in walk(root):
            if (node.getRole() == role and node.name.startswith(name_start)
                    and node.getState().contains(pyatspi.STATE_SHOWING)):
                return node
        if time.monotonic() > end:
            failures.append(f"no {pyatspi.Role(role)!s} named {name_start!r}…")
            return None
        pump(0.2)


def window(app, role, name_start=""):
    """A top-level window of the game, which a new window may take a moment to join."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        for node in app:
            if (node is not None and node.getRole() == role and node.name.startswith(name_start)
                    and node.getState().contains(pyatspi.STATE_SHOWING)):
                return node
        pump(0.2)
    failures.append(f"no window of role {pyatspi.Role(role)!s} named {name_start!r}…")
    return None


def label_names(frame):
    return {node.name for node in walk(frame) if node.getRole() == pyatspi.ROLE_LABEL}


def status(frame, what):
    for name in label_names(frame):
        if name.startswith(what + ": "):
            return name
    return None


def rounded(value, places):
    return Decimal(value).quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)


def table_rows(table):
    cells = table.queryTable()
    return [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)] for r in range(cells.nRows)]


def on_name_change(event):
    name_changes.append((event.source.getRole(), event.source.name))


app = game()
# The registry tells the game of the listener before it answers us, and the
# game reads the bus in order: whatever it is asked next, it answers knowing.
pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")

frame = window(app, pyatspi.ROLE_FRAME, "Kriv #")
if frame is None:
    sys.exit("\n".join(failures))
check("the main window's role", frame.getRole, pyatspi.ROLE_FRAME)
for what, expected in [("Wins", "Wins: 3"), ("Play option", "Play option: Hangman"),
                       ("Puzzle type", "Puzzle type: 5 Letter"), ("Points", "Points: 225")]:
    check(f"the {what} panel", lambda what=what: status(frame, what), expected)
# Before any puzzle the board holds nothing: its cells are there, but not shown to a screen reader.
letter = next((node for node in walk(frame)
               if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.split(":")[0] == "Letter 1"), None)
check("a letter button before any puzzle",
      lambda: (letter.name, letter.getState().contains(pyatspi.STATE_SHOWING)) if letter else None, ("Letter 1", False))


def picture():
    node = find(frame, pyatspi.ROLE_IMAGE)
    return node.name if node else None


def heard(event):
    """Whether the name change was announced, waiting for it as it comes."""
    return soon(lambda: event in name_changes)


# A Music puzzle ("Cat") in Hangman play: a wrong guess, then the letters.
focus("^Kriv #")
before = status(frame, "Display")
key("alt+m")
if not soon(lambda: status(frame, "Display") != before):
    failures.append(f"Alt+M started no puzzle: {status(frame, 'Display')!r}")
if status(frame, "Display") != "Display: ###":
    key("alt+m")  # the other entry was drawn; the next start draws "Cat"
check("the display after the start", lambda: status(frame, "Display"), "Display: ###")
check("the picture before a guess", picture, "Puzzle in play")
type_text("z")
check("the Hangman stage", picture, "1 of 7 wrong guesses")
name_changes.clear()
type_text("c")
check("the display after a letter", lambda: status(frame, "Display"), "Display: c##")
if not heard((pyatspi.ROLE_LABEL, "Display: c##")):
    failures.append(f"no name change announced for the display; heard {name_changes}")

type_text("at")
alert = window(app, pyatspi.ROLE_ALERT)
if alert is not None:
    check("the praise box's role", alert.getRole, pyatspi.ROLE_ALERT)
    focus("^kriv$")
    key("Return")
check("the display after the solve", lambda: status(frame, "Display"), "Display: Cat!")
check("the wins after the solve", lambda: status(frame, "Wins"), "Wins: 4")
points_text = status(frame, "Points") or "Points: 0"
won = int(points_text.split(": ")[1]) - 225
if won <= 0:
    failures.append(f"the solve scored nothing: {points_text}")

# The statistics dialog, its table read cell by cell.
if not soon(lambda: not visible("^kriv$")):
    failures.append("Return left the praise box open")
focus("^Kriv #")
key("F9")
dialog = window(app, pyatspi.ROLE_DIALOG, "Kriv - Statistics")
if dialog is None:
    sys.exit("\n".join(failures))
table = find(dialog, pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("atspi_tree:\n  " + "\n  ".join(failures))
cells = table.queryTable()
check("the table's headings", lambda: [cells.getColumnDescription(c) for c in range(cells.nColumns)],
      ["Puzzle", "Starts", "Wins", "% Won", "Points", "Pt.  Avg"])
check("a heading cell's role", lambda: table[0].getRole(), pyatspi.ROLE_TABLE_COLUMN_HEADER)
check("a cell's role", lambda: cells.getAccessibleAt(0, 0).getRole(), pyatspi.ROLE_TABLE_CELL)


def avg(points, starts):
    return str(rounded(Decimal(points) / starts, 1))


def row(r):
    rows = table_rows(table)
    return rows[r] if r < len(rows) else None


check("the table's size", lambda: (len(table_rows(table)), len(row(0) or [])), (10, 6))
expected = {
    0: ["5 Letter", "8", "1", "13", "23", "2.9"],
    1: ["6 Letter", "3", "2", "67", "202", "67.3"],
    3: ["Cliche", "0", "0", "0", "0", "0"],
    4: ["Music", "1", "1", "100", str(won), avg(won, 1)],
    8: ["Hangman", "5", "2", "40", str(23 + won), avg(23 + won, 5)],
    9: ["Total", "12", "4", "33", str(225 + won), avg(225 + won, 12)],
}
for r, cells_expected in expected.items():
    check(f"row {r + 1} of the table", lambda r=r: row(r), cells_expected)

# Clear: the confirmation is an alert, and every number turns to 0 at once.
focus("^Kriv - Statistics")
key("shift+Tab")  # from OK back to Clear, as a keyboard user reaches it
key("space")
confirm = window(app, pyatspi.ROLE_ALERT)
if confirm is not None:
    check("the confirmation's role", confirm.getRole, pyatspi.ROLE_ALERT)
    name_changes.clear()
    focus("^Warning")
    key("Return")
check("the first row after a clear", lambda: row(0), ["5 Letter", "0", "0", "0", "0", "0"])
check("the totals after a clear", lambda: row(9), ["Total", "0", "0", "0", "0", "0.0"])
if not heard((pyatspi.ROLE_TABLE_CELL, "0.0")):
    failures.append(f"no name change announced for the cleared cells; heard {name_changes}")
if not soon(lambda: not visible("^Warning")):
    failures.append("Return left the confirmation open")
focus("^Kriv - Statistics")
key("Tab", "space")  # on to OK, which closes the dialog
if not soon(lambda: not visible("^Kriv - Statistics")):
    failures.append("OK left the statistics dialog open")

if failures:
    sys.exit("atspi_tree:\n  " + "\n  ".join(failures))
print("atspi_tree: roles, status names, the display and its events, the Hangman stage and the table all read")
