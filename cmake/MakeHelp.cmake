# SPDX-License-Identifier: GPL-3.0-or-later
# Writes kriv.hlp from the readable help source:
#   "# Title" (the first line) is dropped, "## NNNN Title" opens topic NNNN
#   as "@NNNN Title", and every other line is kept as it stands (Markdown).
# Every link must name a topic of the file, "[text](topic:NNNN)", and every
# picture one of the game's own, "![text](art:NAME)" for ART_DIR/NAME.svg;
# anything else fails the build with each fault named, so the player never
# meets a dead link. The text stays UTF-8, which the help viewer reads as such.
cmake_policy(VERSION 3.25)
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REGEX REPLACE "^# [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "(^|\n)## ([0-9]+) " "\\1@\\2 " text "${text}")

string(REGEX MATCHALL "(^|\n)@[0-9]+ " headings "${text}")
set(topics "")
set(faults "")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "[^0-9]" "" number "${heading}")
  if(number IN_LIST topics)
    list(APPEND faults "topic ${number} appears twice")
  endif()
  list(APPEND topics ${number})
endforeach()
if(NOT topics)
  list(APPEND faults "no topics")
endif()

# Code spans may show link syntax as an example; they are not links.
string(REGEX REPLACE "`[^`\n]*`" "" prose "${text}")
string(REGEX MATCHALL "!?\\[[^]\n]*\\]\\([^)\n]*\\)" links "${prose}")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^!?\\[[^]]*\\]\\(([^)]*)\\)$" "\\1" target "${link}")
  string(SUBSTRING "${link}" 0 1 bang)
  if(bang STREQUAL "!")
    string(REGEX REPLACE "^art:" "" picture "${target}")
    if(NOT target MATCHES "^art:[a-z0-9_]+$" OR NOT EXISTS "${ART_DIR}/${picture}.svg")
      list(APPEND faults "picture ${link} is none of the game's pictures (art:NAME for ${ART_DIR}/NAME.svg)")
    endif()
  elseif(target MATCHES "^topic:([0-9]+)$")
    if(NOT CMAKE_MATCH_1 IN_LIST topics)
      list(APPEND faults "link ${link} names topic ${CMAKE_MATCH_1}, which is not in the file")
    endif()
  else()
    list(APPEND faults "link ${link} names no topic (write [text](topic:NNNN))")
  endif()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${SOURCE}: ${count} fault(s):\n  ${listed}")
endif()
file(WRITE "${OUTPUT}" "KRIV HELP 2\n${text}")
