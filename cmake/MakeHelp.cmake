# Writes kriv.hlp from the readable help source:
#   "# Title" (the first line) is dropped, "## NNNN Title" opens topic NNNN
#   as "@NNNN Title", and every other line is kept as it stands.
# The text stays UTF-8, which the help viewer reads as such.
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REGEX REPLACE "^# [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "(^|\n)## ([0-9]+) " "\\1@\\2 " text "${text}")
string(REGEX MATCHALL "(^|\n)@[0-9]+ " topics "${text}")
list(LENGTH topics count)
if(count EQUAL 0)
  message(FATAL_ERROR "${SOURCE}: no topics")
endif()
file(WRITE "${OUTPUT}" "KRIV HELP 1\n${text}")
