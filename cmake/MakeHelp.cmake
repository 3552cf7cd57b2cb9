# SPDX-License-Identifier: GPL-3.0-or-later
# Writes kriv.hlp from the readable help source:
#   "# Title" (the first line) is dropped, "## NNNN Title" opens topic NNNN
#   as "@NNNN Title", and every other line is kept as it stands (Markdown).
# Every link must name a topic of the file, "[text](topic:NNNN)", and every
# picture one of the game's own, "![text](art:NAME)" for ART_DIR/NAME.svg;
# anything else fails the build with each fault named, so the player never
# meets a dead link. The text stays UTF-8, which the help viewer reads as such.
#
# A help in another language names the game's own texts (menu items, buttons,
# messages) as "{{Play same}}", or "{{statistics|Wins}}" for the text of
# that context: each becomes its translation in CATALOGUE, a .po file, with
# the "&" of its access key dropped, or stays as written where the catalogue
# leaves it untranslated or there is none. A name that the catalogue does not
# hold is a fault, as a dead link is, so the help never names a control the
# player cannot find.
cmake_policy(VERSION 3.25)
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
set(faults "")

string(REGEX MATCHALL "{{[^}\n]*}}" names "${text}")
list(REMOVE_DUPLICATES names)
set(po "")
if(names AND CATALOGUE AND EXISTS "${CATALOGUE}")
  file(READ "${CATALOGUE}" po)
  string(REPLACE "\r\n" "\n" po "${po}")
  # Continued lines joined, so each text is one line.
  string(REPLACE "\"\n\"" "" po "${po}")
  # msgfmt leaves a fuzzy translation out, so it counts as none.
  string(REGEX REPLACE "#,[^\n]*fuzzy[^\n]*\n((msgctxt [^\n]*\n)?msgid [^\n]*\n)msgstr [^\n]*" "\\1msgstr \"\""
                       po "${po}")
  # A text without a context comes first; with one, it is the next choice.
  string(REGEX REPLACE "(^|\n)(msgctxt [^\n]*\n)msgid " "\\1\\2msgid-in-context " plain "${po}")
endif()
foreach(name IN LISTS names)
  string(REGEX REPLACE "^{{(.*)}}$" "\\1" english "${name}")
  set(context "")
  if(english MATCHES "^([^|]*)[|](.*)$")
    set(context "msgctxt \"${CMAKE_MATCH_1}\"\n")
    set(english "${CMAKE_MATCH_2}")
  endif()
  set(translation "")
  if(po)
    # Each character as itself, an access key's "&" allowed between any two;
    # the text exactly as written comes first, so "6 Letter" is the button's
    # and not the menu's "&6 Letter".
    string(LENGTH "${english}" length)
    math(EXPR last "${length} - 1")
    set(exact "")
    set(keyed "")
    foreach(at RANGE 0 ${last})
      string(SUBSTRING "${english}" ${at} 1 char)
      if(char STREQUAL " ")
        set(char " +")
      elseif(char MATCHES "[][.*+?^$()|\\]")
        set(char "\\${char}")
      endif()
      string(APPEND exact "${char}")
      string(APPEND keyed "&?${char}")
    endforeach()
    # Without a context, the texts without one are searched first.
    set(found FALSE)
    set(searches po)
    if(NOT context)
      set(searches plain po)
    endif()
    foreach(search IN LISTS searches)
      foreach(pattern "${exact}" "${keyed}&?")
        if(${search} MATCHES "(^|\n)${context}msgid \" *${pattern} *\"\nmsgstr \"([^\n]*)\"")
          set(translation "${CMAKE_MATCH_2}")
          set(found TRUE)
          break()
        endif()
      endforeach()
      if(found)
        break()
      endif()
    endforeach()
    if(NOT found)
      list(APPEND faults "name ${name} is none of the texts of ${CATALOGUE}")
    endif()
    string(REPLACE "\\\"" "\"" translation "${translation}")
  endif()
  if(translation STREQUAL "")
    set(translation "${english}")
  endif()
  string(REPLACE "&" "" translation "${translation}")
  # A number keeps to its word, so "5 Letter" is never split across lines.
  string(REGEX REPLACE "([0-9]) " "\\1 " translation "${translation}")
  string(REPLACE "${name}" "${translation}" text "${text}")
endforeach()

string(REGEX REPLACE "^# [^\n]*\n" "" text "${text}")
string(REGEX REPLACE "(^|\n)## ([0-9]+) " "\\1@\\2 " text "${text}")

string(REGEX MATCHALL "(^|\n)@[0-9]+ " headings "${text}")
set(topics "")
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
