// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/game_types.h"

#include <string>
#include <string_view>

namespace kriv {

// A text of the board or the display as a listener hears it: each letter on
// its own, so that a synthesiser never reads a scramble or half a guess as a
// word, and the words apart as short sentences. A placeholder is said as
// what it stands for, and a run of hidden Hangman letters is counted. From
// puzzle text to display text.
[[nodiscard]] std::string Spelled(std::string_view text, PlayOption option);

// The way a cell's or a key's character (puzzle text) is named.
[[nodiscard]] std::string SpokenCharacter(char c);

}  // namespace kriv
