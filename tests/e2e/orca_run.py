# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the installed Orca as it is, with two changes a test needs:

    orca_run.py LOG

- its debug log, where it notes every line it speaks, is written line by
  line, so the test reads what was said as soon as it is said (Orca opens
  it with the default buffer, which holds back the last 8 KiB);
- another Orca of the same user, on another desktop, does not stop this
  one from starting, nor is it touched: each talks to its own session."""

import sys

log = sys.argv[1]
orca = "/usr/bin/orca"
sys.argv = ["orca", "--debug-file=" + log]
program = {"__name__": "orca_under_test", "__file__": orca}
with open(orca, encoding="utf-8") as source:
    exec(compile(source.read(), orca, "exec"), program)  # pylint: disable=exec-used


def line_buffered(file, mode="r", *args, **kwargs):
    if file == log:
        return open(file, mode, 1, encoding="utf-8")
    return open(file, mode, *args, **kwargs)


program["open"] = line_buffered
program["otherOrcas"] = lambda: []
sys.exit(program["main"]())
