// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/game_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// Rows 0 to 3 take the words; row 4 belongs to the vowel or candidate row.
inline constexpr std::size_t MaxBoardWords = 4;

// Words are parted by single blanks; an empty text has none.
[[nodiscard]] std::size_t WordCount(std::string_view answer);

// Why an answer cannot be stored or played, or nothing when it can:
// empty, too long, a stray or doubled blank, an over-long word, a byte that
// is not printable ASCII or cannot be stored, or no letter at all.
[[nodiscard]] std::optional<std::string> AnswerFault(std::string_view answer);

// Why a good answer would not fit the letter grid, or nothing.
[[nodiscard]] std::optional<std::string> BoardFault(std::string_view answer);

// True exactly when neither AnswerFault nor BoardFault finds anything: the
// same rules in one pass with nothing to say, for a check of a million
// entries, where the reasons are worked out only for the few that fail.
[[nodiscard]] bool PassesAnswerAndBoardRules(std::string_view answer);

// True exactly when the decoded entry passes PassesAnswerAndBoardRules and,
// for a wordLength other than 0, is a word of that many letters. It decodes
// and checks eight characters at a time, without writing the entry out.
[[nodiscard]] bool StoredEntryPasses(std::string_view stored, std::size_t wordLength);

}  // namespace kriv
