#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

inline constexpr std::size_t MaxAnswerLength = 40;
inline constexpr std::size_t MaxWordLength = 10;
// Rows 0 to 3 take the words; row 4 belongs to the vowel or candidate row.
inline constexpr std::size_t MaxBoardWords = 4;

// Why an answer cannot be stored or played, or nothing when it can:
// empty, too long, a stray or doubled blank, an over-long word, a byte that
// is not printable ASCII or cannot be stored, or no letter at all.
[[nodiscard]] std::optional<std::string> AnswerFault(std::string_view answer);

// Why a good answer would not fit the letter grid, or nothing.
[[nodiscard]] std::optional<std::string> BoardFault(std::string_view answer);

}  // namespace kriv
