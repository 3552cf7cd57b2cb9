// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"
#include "base/translation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// The languages the game has puzzles in: each its own puzzle file, of the
// same six types, its letters A to Z as crosswords in it write them.
enum class PuzzleLanguage : unsigned char { English = 0, German, French };
inline constexpr std::size_t PuzzleLanguageCount = 3;
inline constexpr std::array<PuzzleLanguage, PuzzleLanguageCount> PuzzleLanguages = {
    PuzzleLanguage::English, PuzzleLanguage::German, PuzzleLanguage::French};

[[nodiscard]] constexpr std::size_t Index(PuzzleLanguage language) { return static_cast<std::size_t>(language); }

// The language's code, as the catalogues and the files name it.
[[nodiscard]] constexpr std::string_view LanguageCode(PuzzleLanguage language) {
  switch (language) {
    case PuzzleLanguage::English:
      return "en";
    case PuzzleLanguage::German:
      return "de";
    case PuzzleLanguage::French:
      return "fr";
  }
  return "en";
}

// Each language by its own name, with its access letter; Latin-1 like the
// game's other texts.
[[nodiscard]] constexpr std::string_view LanguageItemName(PuzzleLanguage language) {
  switch (language) {
    case PuzzleLanguage::English:
      // TRANSLATORS: each language by its own name, the same in every language; the three access letters differ.
      return TrMarkC("puzzle language", "&English");
    case PuzzleLanguage::German:
      return TrMarkC("puzzle language", "&Deutsch");
    case PuzzleLanguage::French:
      return TrMarkC("puzzle language",
                     "&Fran\xE7"
                     "ais");
  }
  return "";
}

// The language of a code such as "de" or "fr_CA"; nothing for one without puzzles.
[[nodiscard]] std::optional<PuzzleLanguage> PuzzleLanguageOf(std::string_view code);
// The puzzles of the interface's language, English where it has none.
[[nodiscard]] PuzzleLanguage DefaultPuzzleLanguage(std::string_view interfaceLanguage);

// KRIV.DAT holds the English puzzles, KRIV.de.DAT the German ones, and so on.
[[nodiscard]] std::string PuzzleFileNameFor(PuzzleLanguage language);

}  // namespace kriv
