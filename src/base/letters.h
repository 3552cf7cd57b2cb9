// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kriv {

// Only ASCII A to Z and a to z are letters to the game; accented bytes,
// digits and punctuation never are, whatever the locale says.
[[nodiscard]] constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

[[nodiscard]] constexpr char LowerLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] constexpr char UpperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal texts, ASCII letters compared without regard to case.
[[nodiscard]] constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperLetter(a[i]) != UpperLetter(b[i])) return false;
  }
  return true;
}

[[nodiscard]] inline std::string UpperText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperLetter(c);
  return result;
}

}  // namespace kriv
