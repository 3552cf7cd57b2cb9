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
WAIT = 30.0  # seconds for anything the game does; it takes a fraction of one


def fail(text):
    sys.exit(f"wayland_play: {text}")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def soon(condition):
    end = time.monotonic() + WAIT
    while not condition():
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


def game():
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == game_pid:
                return app
        time.sleep(0.1)
    fail("the game never joined the accessibility bus")


def find(root, role, name, wait=WAIT):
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


def has(node, state):
    return node.getState().contains(state)


def gone(node):
    try:
        return not has(node, pyatspi.STATE_SHOWING) or has(node, pyatspi.STATE_DEFUNCT)
    except Exception:  # pylint: disable=broad-except
        return True  # no longer on the bus at all


def press(node, done, what):
    """Presses the button, whose click comes a moment later (Qt animates
    it), and waits until done() tells it has come."""
    actions = node.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Press":
            actions.doAction(index)
            if not soon(done):
                fail(f"{node.name!r} pressed, but {what}")
            return
    fail(f"{node.name!r} cannot be pressed")


def letter_button(frame, letter):
    """The first button still to be used that shows the letter, in either case."""
    def first():
        return next((node for node in walk(frame)
                     if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.startswith("Letter ")
                     and node.name.upper().endswith(": " + letter) and has(node, pyatspi.STATE_ENABLED)), None)

    if not soon(first):
        fail(f"no button left shows {letter}")
    return first()


app = game()
frame = find(app, pyatspi.ROLE_FRAME, ("Kriv #",))
# A type button is a check box, checked while its type is in force.
music = find(frame, pyatspi.ROLE_CHECK_BOX, "Music")
press(music, lambda: has(music, pyatspi.STATE_CHECKED), "Music is not checked")
for letter in "CA":
    button = letter_button(frame, letter)
    press(button, lambda button=button: not has(button, pyatspi.STATE_ENABLED), "it is still to be used")
# The last letter wins, and the praise box shows.
press(letter_button(frame, "T"), lambda: True, "")
praise = find(app, pyatspi.ROLE_ALERT, "kriv")
press(find(praise, pyatspi.ROLE_PUSH_BUTTON, "OK"), lambda: gone(praise),
      "the praise box still shows")
exit_button = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Exit")
press(exit_button, lambda: True, "")
