// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"
#include "base/translation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kriv {

// The number of each type is its section of the puzzle file, its counter
// in the statistics and its byte in the settings record; None is no type
// chosen yet.
enum class PuzzleType : std::uint8_t { None = 0, FiveLetter, SixLetter, SevenLetter, Cliche, Music, Movies };
// Every type in number order. The count follows from the list, and each
// table by type is sized by its own entries and checked against the count,
// so a new type stops the build at every table that lacks it.
inline constexpr std::array PuzzleTypes = {PuzzleType::FiveLetter, PuzzleType::SixLetter, PuzzleType::SevenLetter,
                                           PuzzleType::Cliche,     PuzzleType::Music,     PuzzleType::Movies};
inline constexpr int TypeCount = static_cast<int>(PuzzleTypes.size());

enum class PlayOption : std::uint8_t { Standard = 0, DeVowel, WildCard, Hangman };
inline constexpr std::array PlayOptions = {PlayOption::Standard, PlayOption::DeVowel, PlayOption::WildCard,
                                           PlayOption::Hangman};
inline constexpr int OptionCount = static_cast<int>(PlayOptions.size());

[[nodiscard]] constexpr int Number(PuzzleType type) { return static_cast<int>(type); }
[[nodiscard]] constexpr int Number(PlayOption option) { return static_cast<int>(option); }

// The lists are in number order from the first of each kind, so that a
// number and a place in a table are one.
static_assert([] {
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i)
    if (Number(PuzzleTypes[i]) != static_cast<int>(i) + 1) return false;
  for (std::size_t i = 0; i < PlayOptions.size(); ++i)
    if (Number(PlayOptions[i]) != static_cast<int>(i)) return false;
  return true;
}());

// A damaged settings record or a stray tag can carry any number: out of
// range means no type, and Standard play.
[[nodiscard]] constexpr PuzzleType PuzzleTypeFrom(int number) {
  return number >= 1 && number <= TypeCount ? static_cast<PuzzleType>(number) : PuzzleType::None;
}
[[nodiscard]] constexpr PlayOption PlayOptionFrom(int number) {
  return number >= 0 && number < OptionCount ? static_cast<PlayOption>(number) : PlayOption::Standard;
}

// The words of a word type have this many letters; phrases have none.
[[nodiscard]] constexpr std::size_t WordTypeLength(PuzzleType type) {
  switch (type) {
    case PuzzleType::FiveLetter:
      return 5;
    case PuzzleType::SixLetter:
      return 6;
    case PuzzleType::SevenLetter:
      return 7;
    case PuzzleType::None:
    case PuzzleType::Cliche:
    case PuzzleType::Music:
    case PuzzleType::Movies:
      return 0;
  }
  return 0;
}
[[nodiscard]] constexpr bool IsPhraseType(PuzzleType type) {
  switch (type) {
    case PuzzleType::Cliche:
    case PuzzleType::Music:
    case PuzzleType::Movies:
      return true;
    case PuzzleType::None:
    case PuzzleType::FiveLetter:
    case PuzzleType::SixLetter:
    case PuzzleType::SevenLetter:
      return false;
  }
  return false;
}

// The English names, which the player reads through Tr. Like all the game's
// English they are puzzle text (see base/text_kinds.h): the accent is the
// Latin-1 byte 0xE9.
[[nodiscard]] constexpr std::string_view TypeName(PuzzleType type) {
  constexpr auto Names =
      std::to_array<std::string_view>({"", TrMark("5 Letter"), TrMark("6 Letter"), TrMark("7 Letter"),
                                       TrMark("Clich\xE9"), TrMark("Music"), TrMark("Movies")});
  static_assert(Names.size() == TypeCount + 1, "a name for None and for every type");
  return static_cast<std::size_t>(type) < Names.size() ? Names[static_cast<std::size_t>(type)] : Names[0];
}

[[nodiscard]] constexpr std::string_view OptionName(PlayOption option) {
  constexpr auto Names =
      std::to_array<std::string_view>({TrMark("Standard"), TrMark("De-Vowel"), TrMark("Wild Card"), TrMark("Hangman")});
  static_assert(Names.size() == OptionCount, "a name for every option");
  return static_cast<std::size_t>(option) < Names.size() ? Names[static_cast<std::size_t>(option)] : Names[0];
}

// The stand-in for a hidden letter; Standard play never shows its "|".
[[nodiscard]] constexpr char PlaceholderChar(PlayOption option) {
  constexpr std::array Chars = {'|', '*', '?', '#'};
  static_assert(Chars.size() == OptionCount, "a placeholder for every option");
  return static_cast<std::size_t>(option) < Chars.size() ? Chars[static_cast<std::size_t>(option)] : Chars[0];
}

// The heading line of each section, in type order. The Cliche heading
// carries no accent, unlike the name the player sees.
inline constexpr auto SectionHeadings =
    std::to_array<std::string_view>({"[5 Letter]", "[6 Letter]", "[7 Letter]", "[Cliche]", "[Music]", "[Movies]"});
static_assert(SectionHeadings.size() == TypeCount, "a heading for every type");

[[nodiscard]] constexpr std::string_view SectionHeading(PuzzleType type) {
  const auto number = static_cast<std::size_t>(type);
  return number >= 1 && number <= SectionHeadings.size() ? SectionHeadings[number - 1] : std::string_view();
}

// The longest answer, and the longest word, that the display and the board hold.
inline constexpr std::size_t MaxAnswerLength = 40;
inline constexpr std::size_t MaxWordLength = 10;

// The letters that De-Vowel play hides.
inline constexpr std::string_view Vowels = "AEIOU";

// Hangman play is lost on this wrong guess.
inline constexpr int HangmanWrongGuesses = 7;

}  // namespace kriv
