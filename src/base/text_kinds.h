// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <string>
#include <string_view>

namespace kriv {

// The game's text comes in two kinds, both held as std::string:
//
// Puzzle text is Latin-1, one byte a character: the puzzle file's lines,
// the clue's forms of an answer, the board's cells, the guess and the
// Hangman mask, and the game's own English as written in the source (ASCII
// but for the accented type name, the byte 0xE9).
//
// Display text is UTF-8: whatever the player reads or hears. Tr, TrC, TrN
// and Format give it, and every caption, box, announcement and painted text
// of the forms holds it; the Qt back end shows it as UTF-8 and nothing else.
// A path becomes display text through PathForDisplay.
//
// Puzzle text becomes display text here, and nowhere else: in the
// translation helper for the English, in the round for the display line and
// what is said, and in the window for the board's buttons. Format reads the
// same way an argument of the system's bytes that is not UTF-8, a path in a
// line of a report. The one way back, a typed character to a cell's byte,
// is the Qt back end's TypedByte.
[[nodiscard]] std::string Latin1ToDisplay(std::string_view latin1);
[[nodiscard]] inline std::string Latin1ToDisplay(char latin1) { return Latin1ToDisplay(std::string_view(&latin1, 1)); }

}  // namespace kriv
