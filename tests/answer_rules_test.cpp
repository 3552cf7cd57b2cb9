// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/answer_rules.h"

#include "base/letters.h"
#include "puzzle/codec.h"
#include "puzzle/game_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kriv {
namespace {

TEST(AnswerRules, RefuseWhatTheGameCannotStoreOrShow) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"", "empty answer"},
      {std::string(41, 'a'), "41 characters, more than 40"},
      {" apple", "blank at the start"},
      {"apple ", "blank at the end"},
      {"Plan  B", "doubled blank"},
      {"Extraordinary day", "word \"Extraordinary\" has 13 characters, more than 10"},
      {"day Abcdefghijk", "word \"Abcdefghijk\" has 11 characters, more than 10"},
      {"caf\xE9", "byte 0xE9 at column 4 is not printable ASCII"},
      {"tab\there", "byte 0x09 at column 4 is not printable ASCII"},
      {"\x7F", "byte 0x7F at column 1 is not printable ASCII"},
      {"1984", "no letter to play"},
  };
  for (const auto& [answer, reason] : bad) EXPECT_EQ(AnswerFault(answer), reason) << answer;
  // The longest answer, its tilde on the last column, where it is stored as the highest byte.
  const std::string longest = "Abcdefghij abcdefghij abcdefghij abcdef~";
  ASSERT_EQ(longest.size(), MaxAnswerLength);
  const std::vector<std::string> goods = {"Rock 'n' roll",         "Plan B",  "Spider-Man", "WALL-E",
                                          "Abcdefghij abcdefghij", "~tilde~", longest};
  for (const std::string& good : goods) {
    EXPECT_FALSE(AnswerFault(good)) << good;
    EXPECT_FALSE(BoardFault(good)) << good;
  }
  EXPECT_EQ(BoardFault("one two three four five"), "5 words; the board has rows for 4");
  EXPECT_FALSE(BoardFault("one two three four"));
}

// Answers at the edges of every rule, for the quick checks.
std::vector<std::string> EdgeAnswers() {
  std::vector<std::string> answers = {
      "",
      "a",
      std::string(40, 'a'),
      std::string(41, 'a'),
      " apple",
      "apple ",
      "Plan  B",
      "Plan B",
      "Extraordinary day",
      "Abcdefghij abcdefghij",
      "Abcdefghijk",
      "abcdefgh abcdefghijk",
      "abcde abcdefghijk",
      "a b c abcdefghij",
      "a b c  d",
      "caf\xE9",
      "tab\there",
      "1984",
      "Rock 'n' roll",
      "~tilde~",
      "one two three four",
      "one two three four five",
      "A b c d",
      "Spider-Man",
      std::string("nul\0x", 5),
      "\x7F",
      "apple",
      "APPLE",
      "appl3",
      "app e",
      "orange",
      "oranges",
  };
  // Every byte at every place, where storing it or reading it eight at a
  // time is in question.
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < MaxAnswerLength; ++at) {
      std::string answer(at + 1, 'a');
      answer[at] = static_cast<char>(byte);
      answers.push_back(answer);
      if (at >= 8) answers.push_back(answer.substr(at - 7));
    }
  }
  // Words and blanks of every length, at every place.
  std::mt19937 random(7);
  const std::string_view pieces = "aZ -~\x7F\x80";
  for (int k = 0; k < 20000; ++k) {
    std::string answer(random() % (MaxAnswerLength + 2), 'a');
    for (char& c : answer) c = random() % 4 == 0 ? pieces[random() % pieces.size()] : 'a';
    answers.push_back(answer);
  }
  return answers;
}

// The one-pass checks that krivdat runs on every entry say what the rules
// with their reasons say.
TEST(AnswerRules, TheQuickChecksAgreeWithTheRulesAndTheirReasons) {
  for (const std::string& answer : EdgeAnswers()) {
    const bool passes = !AnswerFault(answer) && !BoardFault(answer);
    EXPECT_EQ(PassesAnswerAndBoardRules(answer), passes) << testing::PrintToString(answer);
    std::string stored = answer;  // stored as the game would, whether it can be or not
    for (std::size_t i = 0; i < stored.size(); ++i) {
      stored[i] = static_cast<char>(static_cast<unsigned char>(stored[i]) + DecodeBase + DecodeStep * (i + 1));
    }
    ASSERT_EQ(DecodeEntry(stored), answer);
    for (const std::size_t wordLength : {0u, 5u, 6u, 7u, 11u}) {
      const bool word = answer.size() == wordLength && std::all_of(answer.begin(), answer.end(), IsLetter);
      EXPECT_EQ(StoredEntryPasses(stored, wordLength), passes && (wordLength == 0 || word))
          << testing::PrintToString(answer) << " " << wordLength;
    }
  }
}

}  // namespace
}  // namespace kriv
