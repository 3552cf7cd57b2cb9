# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the game under a Wayland compositor, where no tool can type into a
window, through the buttons' AT-SPI actions as a screen reader's user does:
the Music puzzle "Cat" to a win, the praise box's OK, then the door button,
which closes the game. Each window shown on the way must have its title.

    wayland_play.py GAME_PID"""

import sys
import time

import pyatspi

game_pid = int(sys.argv[1])


def fail(text):
    sys.exit(f"wayland_play: {text}")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def game():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == game_pid:
                return app
        time.sleep(0.1)
    fail("the game never joined the accessibility bus")


def find(root, role, name, wait=10.0):
    """The first node of the role, on the screen, whose name matches
    exactly or, given a tuple, starts with its one string."""
    end = time.monotonic() + wait
    while True:
        for node in walk(root):
            matches = node.name.startswith(name[0]) if isinstance(name, tuple) else node.name == name
            if node.getRole() == role and matches and node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        if time.monotonic() > end:
            fail(f"no {pyatspi.Role(role)} named {name!r} showed")
        time.sleep(0.1)


def press(node):
    actions = node.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Press":
            actions.doAction(index)
            time.sleep(0.3)
            return
    fail(f"{node.name!r} cannot be pressed")


def letter_button(frame, letter):
    """The first button still to be used that shows the letter, in either case."""
    for node in walk(frame):
        if (node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.startswith("Letter ")
                and node.name.upper().endswith(": " + letter)
                and node.getState().contains(pyatspi.STATE_ENABLED)):
            return node
    fail(f"no button left shows {letter}")


app = game()
frame = find(app, pyatspi.ROLE_FRAME, ("Kriv #",))
# A type button is a check box, checked while its type is in force.
press(find(frame, pyatspi.ROLE_CHECK_BOX, "Music"))
for letter in "CAT":
    press(letter_button(frame, letter))
praise = find(app, pyatspi.ROLE_ALERT, "kriv")
press(find(praise, pyatspi.ROLE_PUSH_BUTTON, "OK"))
press(find(frame, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
