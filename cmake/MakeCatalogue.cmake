# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles PO into MO, and stops on a catalogue that is not complete: one
# untranslated or fuzzy text would show the player English among their own
# language, so such a catalogue is not shipped at all.
cmake_policy(VERSION 3.25)
get_filename_component(folder "${MO}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${MSGFMT}" --check --statistics -o "${MO}" "${PO}"
                RESULT_VARIABLE failed ERROR_VARIABLE report OUTPUT_VARIABLE out)
string(STRIP "${report}${out}" report)
if(failed OR NOT report MATCHES "^[0-9]+ translated messages?\\.$")
  file(REMOVE "${MO}")
  message(FATAL_ERROR "${PO} is not complete: ${report}")
endif()
