#pragma once

#include "base/no_qt.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kriv {

// 0 means no type chosen yet; 1 to 6 are the sections of the puzzle file.
using PuzzleType = std::uint8_t;
inline constexpr PuzzleType NoType = 0;
inline constexpr PuzzleType FiveLetter = 1;
inline constexpr PuzzleType SixLetter = 2;
inline constexpr PuzzleType SevenLetter = 3;
inline constexpr PuzzleType Cliche = 4;
inline constexpr PuzzleType Music = 5;
inline constexpr PuzzleType Movies = 6;
inline constexpr int TypeCount = 6;

using PlayOption = std::uint8_t;
inline constexpr PlayOption Standard = 0;
inline constexpr PlayOption DeVowelPlay = 1;
inline constexpr PlayOption WildCardPlay = 2;
inline constexpr PlayOption HangmanPlay = 3;
inline constexpr int OptionCount = 4;

// The accented name is the Latin-1 byte 0xE9, like every text of the game.
inline constexpr std::array<std::string_view, TypeCount + 1> TypeNames = {
    "", "5 Letter", "6 Letter", "7 Letter", "Clich\xE9", "Music", "Movies"};

inline constexpr std::array<std::string_view, OptionCount> OptionNames = {"Standard", "De-Vowel", "Wild Card",
                                                                          "Hangman"};

// The stand-in for a hidden letter; Standard play never shows its "|".
inline constexpr std::array<char, OptionCount> PlaceholderChars = {'|', '*', '?', '#'};

// A damaged settings record can carry any byte; such a value means no type.
[[nodiscard]] constexpr std::string_view TypeName(unsigned type) {
  return type <= TypeCount ? TypeNames[type] : TypeNames[NoType];
}
[[nodiscard]] constexpr std::string_view OptionName(unsigned option) {
  return option < OptionCount ? OptionNames[option] : OptionNames[Standard];
}

}  // namespace kriv
