// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/spoken.h"

#include "base/letters.h"
#include "base/text_kinds.h"
#include "base/translation.h"

#include <algorithm>
#include <vector>

namespace kriv {
namespace {

// A comma between letters makes each a letter's name: "A" alone in a run of
// letters would be read as the article.
constexpr std::string_view LetterGap = ", ";
constexpr std::string_view WordGap = ". ";

std::string Join(const std::vector<std::string>& items, std::string_view gap) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += gap;
    joined += item;
  }
  return joined;
}

std::string PlaceholderName(PlayOption option, std::size_t run) {
  switch (option) {
    case PlayOption::DeVowel:
      return Tr("vowel");
    case PlayOption::WildCard:
      return Tr("wild card");
    case PlayOption::Hangman:
      // TRANSLATORS: a hidden letter of the Hangman mask, as a screen reader says it.
      return run == 1 ? TrC("hidden letter", "blank")
                      : Format(TrN("%1 blank", "%1 blanks", static_cast<unsigned long>(run)), {std::to_string(run)});
    case PlayOption::Standard:
      break;
  }
  return "|";
}

std::string SpelledWord(std::string_view word, PlayOption option) {
  const char placeholder = PlaceholderChar(option);
  std::vector<std::string> items;
  for (std::size_t i = 0; i < word.size();) {
    if (word[i] == placeholder && option != PlayOption::Standard) {
      std::size_t run = 1;
      // Only the Hangman mask can be all placeholders; its runs are counted.
      while (option == PlayOption::Hangman && i + run < word.size() && word[i + run] == placeholder) ++run;
      items.push_back(PlaceholderName(option, run));
      i += run;
      continue;
    }
    items.push_back(Latin1ToDisplay(UpperLetter(word[i])));
    ++i;
  }
  return Join(items, LetterGap);
}

}  // namespace

std::string Spelled(std::string_view text, PlayOption option) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(SpelledWord(text.substr(start, end - start), option));
    start = end + 1;
  }
  // A guess that ends in a blank awaits its next word: the blank is heard too.
  if (!words.empty() && text.back() == ' ') words.back() += std::string(LetterGap) + Tr("space");
  return Join(words, WordGap);
}

std::string SpokenCharacter(char c) {
  if (c == ' ') return Tr("space");
  return Latin1ToDisplay(UpperLetter(c));
}

}  // namespace kriv
