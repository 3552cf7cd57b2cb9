# SPDX-License-Identifier: GPL-3.0-or-later
"""Clicks the buttons of the title bars that Qt draws under a Wayland
compositor (weston on an X display, where xdotool's pointer and keys are
real input), and what the game must do after each: the main window's
minimise (weston's Super+Tab brings it back), a double click on its title
bar, its maximise, after which the game still plays (a Music puzzle, "Cat",
typed to a win; the praise box maximised and restored, and answered), and
its restore; then the
statistics dialog's maximise and restore, minimise (Escape closes it,
unseen) and, shown again, its close box; last the main window's close box,
which ends the game.

The game's Wayland connection is logged (WAYLAND_DEBUG=client): the log
tells which surface is which window, what the compositor asked of each
(its configure) and what the window answered (its geometry), and where the
pointer is on a surface. A window is found on a screenshot of the display,
as what is not the desktop's plain colour, and the pointer put on it tells
its corner. A compositor that ends the connection ends the game, and with
it the run.

    wayland_title_bars.py GAME_PID LOG BACKGROUND"""

import os
import re
import subprocess
import sys
import time

game_pid = int(sys.argv[1])
log_path = sys.argv[2]
background = bytes.fromhex(sys.argv[3])

WAIT = 20.0  # seconds for anything the game or the compositor does

# How Qt's own title bar (its "bradient" decoration) lies on a surface,
# as its screenshots show: a title bar 30 pixels high over the window's
# face, with a border of 3 round the rest; three buttons 18 pixels square,
# 5 apart, the last 8 from the right edge, centred in the title bar.
TITLE_BAR = 30
BORDER = 3
BUTTON, GAP, RIGHT = 18, 5, 8


def button_centre(width, place):
    """The centre of a button, counted from the right: close 0, maximise 1,
    minimise 2."""
    return (width - RIGHT - BUTTON // 2 - place * (BUTTON + GAP), TITLE_BAR // 2)


CLOSE, MAXIMISE, MINIMISE = 0, 1, 2


def fail(text):
    sys.exit(f"wayland_title_bars: {text}")


LINE = re.compile(r"^\[[^\]]*\]\s*(?:\{[^}]*\}\s*)?(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")


class Log:
    """What the game's connection has said and heard so far, read as it grows."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.rest = b""
        self.surface_of = {}  # xdg_surface -> wl_surface
        self.xdg_of = {}  # xdg_toplevel -> xdg_surface
        self.titles = {}  # xdg_toplevel -> title, of the toplevels still there
        self.geometry = {}  # xdg_surface -> window geometry (w, h)
        self.configure_sizes = []  # (xdg_toplevel, size the compositor asked for)
        self.asked = []  # (xdg_toplevel, request) of the states asked for
        self.moves = 0
        self.pointer = None  # (wl_surface, x, y)
        self.keyboard = None  # wl_surface
        self.error = None

    def read(self):
        chunk = self.file.read()
        if not chunk:
            return
        lines = (self.rest + chunk).split(b"\n")
        self.rest = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            if "wl_display@1.error" in line or "experienced a fatal error" in line:
                self.error = self.error or line.strip()
            match = LINE.match(line)
            if match:
                self.take(bool(match.group(1)), match.group(2), match.group(3), match.group(4), match.group(5))

    def take(self, request, kind, number, message, args):
        ids = re.findall(r"@(\d+)", args)
        numbers = [float(n) for n in re.findall(r"(?<![@\w])-?\d+(?:\.\d+)?", args)]
        if request and kind == "xdg_wm_base" and message == "get_xdg_surface":
            self.surface_of[ids[0]] = ids[1]
        elif request and kind == "xdg_surface" and message == "get_toplevel":
            self.xdg_of[ids[0]] = number
            self.titles.pop(ids[0], None)
        elif request and kind == "xdg_toplevel" and message == "set_title":
            self.titles[number] = args.strip().strip('"')
        elif request and kind == "xdg_toplevel" and message == "destroy":
            self.titles.pop(number, None)
        elif request and kind == "xdg_toplevel" and message in ("set_minimized", "set_maximized", "unset_maximized"):
            self.asked.append((number, message))
        elif request and kind == "xdg_toplevel" and message == "move":
            self.moves += 1
        elif request and kind == "xdg_surface" and message == "set_window_geometry":
            self.geometry[number] = (int(numbers[2]), int(numbers[3]))
        elif not request and kind == "xdg_toplevel" and message == "configure":
            self.configure_sizes.append((number, (int(numbers[0]), int(numbers[1]))))
        elif not request and kind == "wl_pointer" and message == "enter":
            self.pointer = (ids[0], numbers[-2], numbers[-1])
        elif not request and kind == "wl_pointer" and message == "motion" and self.pointer:
            self.pointer = (self.pointer[0], numbers[-2], numbers[-1])
        elif not request and kind == "wl_pointer" and message == "leave":
            self.pointer = None
        elif not request and kind == "wl_keyboard" and message == "enter":
            self.keyboard = ids[0]
        elif not request and kind == "wl_keyboard" and message == "leave":
            self.keyboard = None
        elif request and kind == "wl_surface" and message == "destroy":
            # No word comes of a surface gone, and its number may soon name another.
            if self.pointer and self.pointer[0] == number:
                self.pointer = None
            if self.keyboard == number:
                self.keyboard = None


log = Log(log_path)


def running():
    try:
        os.kill(game_pid, 0)
    except ProcessLookupError:
        return False
    return log.error is None


def poll(what, found, bound):
    """The first true answer of found(), read from the log as it grows, or
    None once the bound has passed; fails once the game has ended."""
    end = time.monotonic() + bound
    while True:
        log.read()
        if not running():
            log.read()
            fail(f"the game ended waiting for {what}: {log.error or 'it exited'}")
        answer = found()
        if answer or time.monotonic() > end:
            return answer
        time.sleep(0.05)


def wait(what, found, bound=WAIT):
    answer = poll(what, found, bound)
    if not answer:
        fail(f"no {what} within {bound:.0f} seconds")
    return answer


class Window:
    def __init__(self, title):
        self.title = title
        self.toplevel = wait(f"a window titled {title!r}",
                             lambda: next((t for t, name in log.titles.items() if name == title), None))
        self.xdg = log.xdg_of[self.toplevel]
        self.surface = log.surface_of[self.xdg]
        self.corner = None

    def size(self):
        return log.geometry.get(self.xdg)

    def gone(self):
        return self.toplevel not in log.titles


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def screenshot():
    """The display's pixels as (width, height, RGB bytes)."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields = shot.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        fail("the screenshot is not a plain 8-bit picture")
    return int(fields[1]), int(fields[2]), fields[4]


def plain_run(row, plain, backwards):
    """How many pixels from the row's start (or end) are the desktop's."""
    low, high = 0, len(row) // 3
    while low < high:
        middle = (low + high + 1) // 2
        same = row[-3 * middle:] == plain[-3 * middle:] if backwards else row[:3 * middle] == plain[:3 * middle]
        low, high = (middle, high) if same else (low, middle - 1)
    return low


CORNER = 8  # pixels of the screen's far corner, where the pointer is parked


def drawn(shot, outside=()):
    """The box round what the display shows that is not the desktop (nor
    within the rectangles outside), or None. The pointer's own corner is left
    out, where the run parks it: a window never reaches the last pixels."""
    width, height, pixels = shot
    width -= CORNER
    plain = background * width
    left = top = right = bottom = None
    for y in range(height - CORNER):
        row = pixels[3 * (width + CORNER) * y:3 * ((width + CORNER) * y + width)]
        for ox, oy, ow, oh in outside:
            if oy <= y < oy + oh:
                start, end = 3 * max(0, ox), 3 * min(width, ox + ow)
                row = row[:start] + plain[start:end] + row[end:] if start < end else row
        if row == plain:
            continue
        first, last = plain_run(row, plain, False), width - 1 - plain_run(row, plain, True)
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
        top = y if top is None else top
        bottom = y
    return None if left is None else (left, top, right - left + 1, bottom - top + 1)


def drawn_as(shot, size):
    """Whether what is drawn is as large as size, but for the corner drawn()
    leaves out."""
    box = drawn(shot)
    return box and all(box[i + 2] == min(size[i], shot[i] - CORNER - box[i]) for i in (0, 1))


def park():
    """The pointer to the display's far corner, off every window."""
    width, height, _ = screenshot()
    xdotool("mousemove", width - 1, height - 1)


def point(window, x, y):
    """Puts the pointer at (x, y) on the window's surface, once the game has
    heard it is there."""
    xdotool("mousemove", window.corner[0] + x, window.corner[1] + y)
    wait(f"the pointer at {x},{y} on {window.title!r}", lambda: on_surface(window, x, y))


def click(window, place, what):
    width = window.size()[0]
    x, y = button_centre(width, place)
    point(window, x, y)
    xdotool("click", 1)
    print(f"wayland_title_bars: clicked {what} of {window.title!r}")


def on_surface(window, x, y):
    return log.pointer and log.pointer[0] == window.surface and abs(log.pointer[1] - x) < 1 and abs(
        log.pointer[2] - y) < 1


def pointer_on(window):
    return log.pointer if log.pointer and log.pointer[0] == window.surface else None


def locate(window, beside=()):
    """Finds where the window's surface lies: something drawn that lies
    outside the windows beside it is the window (the newest is on top), the
    pointer put there tells where on its surface it is, and a step aside
    shows that was no older word of the pointer. A window still being mapped
    may not be there yet: the screen is looked at again."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        park()
        box = wait(f"{window.title!r} on the screen", lambda: window.size() and drawn(screenshot(), beside))
        x, y = box[0] + box[2] // 2, box[1] + box[3] // 2
        xdotool("mousemove", x, y)
        on = poll(f"the pointer on {window.title!r}", lambda: pointer_on(window), 2.0)
        # A window that covers the parked pointer already had it, so the first
        # word may be of the park: then the newest word is taken for where the
        # pointer is, and the step taken back must move it by as much.
        at, there = (x, y), (x + 1, y + 1)
        for _ in range(4):
            if not on:
                break
            xdotool("mousemove", *there)
            expected = (on[1] + there[0] - at[0], on[2] + there[1] - at[1])
            if poll(f"the pointer a step aside on {window.title!r}", lambda: on_surface(window, *expected), 2.0):
                window.corner = (there[0] - round(expected[0]), there[1] - round(expected[1]))
                return window.corner + window.size()
            on, at, there = pointer_on(window), there, at
    known = {log.surface_of.get(log.xdg_of.get(top)): name for top, name in log.titles.items()}
    fail(f"the pointer in the middle of {box} is not on {window.title!r} (surface {window.surface}) but on "
         f"{log.pointer}; the windows' surfaces: {known}")


def probe(window, under):
    """Finds a window that lies over one filling the screen: the pointer
    crosses the screen in steps shorter than the window's sides, each step
    heard on the one surface or the other, until it is on the window."""
    w, h = wait(f"the size of {window.title!r}", window.size)
    width, height, _ = screenshot()
    for y in range(h // 2, height, h // 2):
        for x in range(w // 2, width, w // 2):
            xdotool("mousemove", x, y)
            wait(f"the pointer at {x},{y}", lambda: log.pointer and log.pointer[0] == window.surface
                 or on_surface(under, x - under.corner[0], y - under.corner[1]))
            if log.pointer[0] == window.surface:
                window.corner = (x - round(log.pointer[1]), y - round(log.pointer[2]))
                point(window, x + 1 - window.corner[0], y + 1 - window.corner[1])
                return window.corner + window.size()
    fail(f"the pointer never found {window.title!r}")


def shown_alone(window):
    """A window alone on the screen is drawn exactly where its surface lies
    (once the pointer is off it)."""
    rect = locate(window)
    park()
    if not poll(f"{window.title!r} drawn", lambda: drawn(screenshot()) == rect, WAIT):
        fail(f"{window.title!r} is drawn at {drawn(screenshot())}, its surface lies at {rect}")
    return rect


def face(shot, rect, corner):
    """The window's face (within its title bar and border) at corner within it."""
    width, _, pixels = shot
    x0, y0 = rect[0] + BORDER + corner[0], rect[1] + TITLE_BAR + corner[1]
    w, h = main_face
    return b"".join(pixels[3 * (width * y + x0):3 * (width * y + x0 + w)] for y in range(y0, y0 + h))


def settled(rect, corner):
    """The window's face once two screenshots in a row agree."""
    faces = [None]

    def same():
        faces.append(face(screenshot(), rect, corner))
        return faces[-1] == faces[-2] and faces[-1]

    return wait("the screen to settle", same)


def maximise(window):
    """Clicks the maximise button; the size the compositor then asks for."""
    normal = window.size()
    asked = len(log.asked)
    configured = len(log.configure_sizes)
    click(window, MAXIMISE, "the maximise button")
    wait(f"{window.title!r} asking to be maximised", lambda: (window.toplevel, "set_maximized") in log.asked[asked:])
    return normal, wait(f"weston's size for {window.title!r} maximised",
                        lambda: next((size for top, size in log.configure_sizes[configured:]
                                      if top == window.toplevel and size != (0, 0) and size != normal), None))


def took(window, size):
    """A maximised window must take the size it was given: with another, the
    compositor ends the connection as soon as it is drawn."""
    if not poll(f"{window.title!r} at {size}", lambda: window.size() == size, WAIT):
        fail(f"{window.title!r} was given {size} but keeps {window.size()}")
    park()
    wait(f"{window.title!r} drawn at {size}", lambda: drawn_as(screenshot(), size))
    locate(window)


def restore(window, normal):
    click(window, MAXIMISE, "the restore button")
    wait(f"{window.title!r} restored to {normal}", lambda: window.size() == normal)


def minimise(window):
    asked = len(log.asked)
    click(window, MINIMISE, "the minimise button")
    wait(f"{window.title!r} minimised", lambda: (window.toplevel, "set_minimized") in log.asked[asked:])


def back_with_super_tab(window):
    """weston's window switcher gives a minimised window the keyboard again,
    the window next after the one that has it."""
    for _ in range(5):
        xdotool("keydown", "super", "key", "Tab", "keyup", "super")
        if poll(f"the keyboard on {window.title!r}", lambda: log.keyboard == window.surface, 5.0):
            return
    fail(f"weston's switcher never gave {window.title!r} the keyboard")


def keys_to(window, *keys):
    wait(f"the keyboard on {window.title!r}", lambda: log.keyboard == window.surface)
    for key in keys:
        xdotool("key", key)


# The main window, alone on the screen.
# weston moves its pointer by the X pointer's moves, from its own start in
# the corner: once the X pointer has been there too, both agree.
xdotool("mousemove", 0, 0)
main = Window("Kriv #0")
main_rect = shown_alone(main)
main_face = (main_rect[2] - 2 * BORDER, main_rect[3] - TITLE_BAR - BORDER)

minimise(main)
back_with_super_tab(main)
if shown_alone(main) != main_rect:
    fail("the main window came back elsewhere")

point(main, main_rect[2] // 2, TITLE_BAR // 2)
moves = log.moves
xdotool("click", "--repeat", 2, "--delay", 120, 1)
wait("the two presses on the title bar", lambda: log.moves >= moves + 2)
print("wayland_title_bars: double-clicked the title bar of 'Kriv #0'")

# Maximised, the game plays on: the keys reach it, its face shows the
# puzzle, and the win's box shows.
normal, large = maximise(main)
keys_to(main, "alt+m")
took(main, large)
keys_to(main, *"cat")
praise = Window("kriv")
probe(praise, main)
praise_normal, praise_large = maximise(praise)
took(praise, praise_large)
restore(praise, praise_normal)
keys_to(praise, "Return")
wait("the praise box closed", praise.gone)
park()
centred = ((large[0] - 2 * BORDER - main_face[0]) // 2, (large[1] - TITLE_BAR - BORDER - main_face[1]) // 2)
maximised_face = settled(main.corner + large, centred)

# Restored, the window is where it was, its face as it was, centred, maximised.
restore(main, normal)
if shown_alone(main) != main_rect:
    fail("the main window was restored elsewhere")
if settled(main_rect, (0, 0)) != maximised_face:
    fail("the maximised window did not show its face whole and centred")

keys_to(main, "F9")
stats = Window("Kriv - Statistics")
locate(stats, [main_rect])
stats_normal, stats_large = maximise(stats)
took(stats, stats_large)
restore(stats, stats_normal)
locate(stats, [main_rect])
minimise(stats)
back_with_super_tab(stats)
keys_to(stats, "Escape")
wait("the statistics dialog closed", stats.gone)

keys_to(main, "F9")
stats = Window("Kriv - Statistics")
locate(stats, [main_rect])
click(stats, CLOSE, "the close button")
wait("the statistics dialog closed", stats.gone)

locate(main)
click(main, CLOSE, "the close button")
