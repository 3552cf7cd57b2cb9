# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the help build on SOURCE with CATALOGUE and shows the file it writes.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DOUTPUT=${OUTPUT} -DART_DIR=${ART_DIR} -DCATALOGUE=${CATALOGUE}
          -P ${MAKE_HELP}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${OUTPUT}" written)
message("${written}")
