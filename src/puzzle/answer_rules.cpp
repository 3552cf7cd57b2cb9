// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/answer_rules.h"

#include "base/letters.h"
#include "base/translation.h"
#include "puzzle/codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace kriv {
namespace {

std::string ByteName(unsigned char c) {
  char name[8];
  std::snprintf(name, sizeof name, "0x%02X", c);
  return name;
}

}  // namespace

std::size_t WordCount(std::string_view answer) {
  return answer.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(answer.begin(), answer.end(), ' '));
}

std::optional<std::string> AnswerFault(std::string_view answer) {
  if (answer.empty()) return Tr("empty answer");
  if (answer.size() > MaxAnswerLength) {
    return Format(Tr("%1 characters, more than %2"), {std::to_string(answer.size()), std::to_string(MaxAnswerLength)});
  }
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const auto c = static_cast<unsigned char>(answer[i]);
    if (c < 0x20 || c > 0x7E) {
      return Format(Tr("byte %1 at column %2 is not printable ASCII"), {ByteName(c), std::to_string(i + 1)});
    }
  }
  if (const std::size_t bad = FirstUnstorable(answer); bad != std::string_view::npos) {
    return Format(Tr("character at column %1 cannot be stored"), {std::to_string(bad + 1)});
  }
  if (answer.front() == ' ') return Tr("blank at the start");
  if (answer.back() == ' ') return Tr("blank at the end");
  if (answer.find("  ") != std::string_view::npos) return Tr("doubled blank");

  std::size_t wordStart = 0;
  while (wordStart <= answer.size()) {
    std::size_t wordEnd = answer.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = answer.size();
    const std::string_view word = answer.substr(wordStart, wordEnd - wordStart);
    if (word.size() > MaxWordLength) {
      return Format(Tr("word \"%1\" has %2 characters, more than %3"),
                    {word, std::to_string(word.size()), std::to_string(MaxWordLength)});
    }
    wordStart = wordEnd + 1;
  }
  if (std::none_of(answer.begin(), answer.end(), IsLetter)) return Tr("no letter to play");
  return std::nullopt;
}

namespace {

// What each byte is to the rules, looked up once a character.
enum ByteClass : std::uint8_t { Printable = 1, Blank = 2, Letter = 4 };
constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0x20; c <= 0x7E; ++c) {
    classes[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(Printable | (c == ' ' ? Blank : 0) | (IsLetter(static_cast<char>(c)) ? Letter : 0));
  }
  return classes;
}();

}  // namespace

// Printable ASCII in the first 40 places is always stored clear of the
// bytes that end a line, so the fast check need not ask.
static_assert(0x20 + DecodeBase + DecodeStep > 26 && 0x7E + DecodeBase + DecodeStep * MaxAnswerLength < 256);

bool PassesAnswerAndBoardRules(std::string_view answer) {
  if (answer.empty() || answer.size() > MaxAnswerLength || answer.front() == ' ' || answer.back() == ' ') return false;
  // Without a branch a character: random words would mispredict every one.
  bool bad = false;
  bool blankBefore = false;
  std::uint8_t seen = 0;
  std::size_t words = 1;
  std::size_t wordLength = 0;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const std::uint8_t kind = ByteClasses[static_cast<unsigned char>(answer[i])];
    const bool blank = (kind & Blank) != 0;
    bad |= (kind & Printable) == 0;
    bad |= blank && blankBefore;
    words += blank ? 1 : 0;
    wordLength = blank ? 0 : wordLength + 1;
    longest = std::max(longest, wordLength);
    seen |= kind;
    blankBefore = blank;
  }
  return !bad && (seen & Letter) != 0 && longest <= MaxWordLength && words <= MaxBoardWords;
}

std::optional<std::string> BoardFault(std::string_view answer) {
  const std::size_t words = WordCount(answer);
  if (words > MaxBoardWords) {
    return Format(Tr("%1 words; the board has rows for %2"), {std::to_string(words), std::to_string(MaxBoardWords)});
  }
  return std::nullopt;
}

}  // namespace kriv
