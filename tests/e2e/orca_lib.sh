# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by an end-to-end run after lib.sh: start_orca_session gives the
# run a desktop of its own with the Orca screen reader, as a blind player
# has it, with no screen and no sound card. Orca notes each line it speaks
# in $orca_log; the run's processes, and the speech service Orca starts,
# end with the run.
#
# Two things this setup needs that a real desktop has anyway: the desktop's
# accessibility switch (org.a11y.Status IsEnabled), set before any program
# starts, as a Qt program started before it is on never joins the
# accessibility bus; and a speech service that can speak, here one whose
# synthesiser says nothing, since without a sound card speech-dispatcher's
# own would block Orca on every line.

orca_pids=()
orca_log=""
orca_more_cleanup() {
  local pid
  end_own "${orca_pids[@]}"
  # Orca started a speech-dispatcher of the run's own, known by its socket in the run's folder.
  for pid in $(grep -l -F -- "$work/run/speech-dispatcher" /proc/[0-9]*/cmdline 2>/dev/null | cut -d/ -f3); do
    kill "$pid" 2>/dev/null || true
  done
}
e2e_more_cleanup() { orca_more_cleanup; }

accessibility_on() {
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true > /dev/null 2>&1
}
start_orca_session() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  mkdir -p "$work/home/.config/speech-dispatcher/modules" "$work/run"
  chmod 700 "$work/run"
  printf 'AddModule "quiet" "sd_generic" "quiet.conf"\nDefaultModule quiet\n' \
    > "$work/home/.config/speech-dispatcher/speechd.conf"
  printf 'GenericExecuteSynth "true"\nAddVoice "en" "male1" "quiet"\nGenericLanguage "en" "en" "utf-8"\n' \
    > "$work/home/.config/speech-dispatcher/modules/quiet.conf"
  start_xvfb 1280x1024
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run
  unset AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<< "$bus")
  orca_pids+=("$(sed -n 2p <<< "$bus")")
  start_openbox
  /usr/libexec/at-spi-bus-launcher --launch-immediately > "$work/atspi.log" 2>&1 &
  orca_pids+=($!)
  within "$e2e_bound" accessibility_on || fail "the accessibility bus did not start"
  orca_log=$work/orca.log
  /usr/bin/python3 "$here/orca_run.py" "$orca_log" > "$work/orca.out" 2>&1 &
  orca_pids+=($!)
  disown  # its end at the run's end is no news
  within 60 grep -q 'SPEECH OUTPUT' "$orca_log" 2> /dev/null && return 0
  cat "$work/orca.out" >&2
  fail "Orca did not speak within 60 seconds"
}
