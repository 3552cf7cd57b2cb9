# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced first by the runs that talk to the accessibility bus: runs the
# script again on a D-Bus session of its own, so that every service the
# run starts ends with it.
if [ -z "${KRIV_IN_SESSION:-}" ]; then
  KRIV_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
