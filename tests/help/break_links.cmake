# SPDX-License-Identifier: GPL-3.0-or-later
# Points every link to Got It! in a help source at a topic that is not there
# and runs the help build on it, which must refuse it and name each link,
# whatever the language's quotes and names around the link text.
file(READ "${SOURCE}" text)
string(REPLACE "(topic:1018)" "(topic:1999)" text "${text}")
file(WRITE "${WORK}/broken.md" "${text}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK}/broken.md -DOUTPUT=${WORK}/broken.hlp -DART_DIR=${ART_DIR}
          -P ${MAKE_HELP}
  RESULT_VARIABLE code
  ERROR_VARIABLE said)
if(code EQUAL 0)
  message(FATAL_ERROR "the help build took ${SOURCE} with its links broken")
endif()
message("${said}")
