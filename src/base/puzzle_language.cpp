// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/puzzle_language.h"

#include "base/file_places.h"

namespace kriv {

// Reads a language code by the part before any country, encoding or variant, and names the puzzle
// file that belongs to a language.
std::optional<PuzzleLanguage> PuzzleLanguageOf(std::string_view code) {
  // "de_AT" and "de" alike: the puzzles do not differ by country.
  const std::string_view bare = code.substr(0, code.find_first_of("_.@-"));
  // The match is exact and minds case: "DE" finds nothing, nor does an empty code.
  for (const PuzzleLanguage language : PuzzleLanguages)
    if (bare == LanguageCode(language)) return language;
  return std::nullopt;
}

PuzzleLanguage DefaultPuzzleLanguage(std::string_view interfaceLanguage) {
  return PuzzleLanguageOf(interfaceLanguage).value_or(PuzzleLanguage::English);
}

std::string PuzzleFileNameFor(PuzzleLanguage language) {
  // With no default label, a compiler can warn when a language added later is not handled here.
  switch (language) {
    case PuzzleLanguage::English:
      return std::string(PuzzleFileName);
    case PuzzleLanguage::German:
    case PuzzleLanguage::French:
      break;
  }
  return "KRIV." + std::string(LanguageCode(language)) + ".DAT";
}

}  // namespace kriv
