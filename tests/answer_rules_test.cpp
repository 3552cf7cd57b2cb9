// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/answer_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include "puzzle/game_types.h"

namespace kriv {
namespace {

TEST(AnswerRules, RefuseWhatTheGameCannotStoreOrShow) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"", "empty"},
      {std::string(41, 'a'), "41 characters"},
      {" apple", "blank at the start"},
      {"apple ", "blank at the end"},
      {"Plan  B", "doubled blank"},
      {"Extraordinary day", "\"Extraordinary\" has 13"},
      {"caf\xE9", "not printable ASCII"},
      {"tab\there", "not printable ASCII"},
      {"1984", "no letter"},
  };
  for (const auto& [answer, reason] : bad) {
    const auto fault = AnswerFault(answer);
    ASSERT_TRUE(fault) << answer;
    EXPECT_NE(fault->find(reason), std::string::npos) << *fault;
  }
  // The longest answer, its tilde on the last column, where it is stored as the highest byte.
  const std::string longest = "Abcdefghij abcdefghij abcdefghij abcdef~";
  ASSERT_EQ(longest.size(), MaxAnswerLength);
  const std::vector<std::string> goods = {"Rock 'n' roll",         "Plan B",  "Spider-Man", "WALL-E",
                                          "Abcdefghij abcdefghij", "~tilde~", longest};
  for (const std::string& good : goods) {
    EXPECT_FALSE(AnswerFault(good)) << good;
    EXPECT_FALSE(BoardFault(good)) << good;
  }
  EXPECT_TRUE(BoardFault("one two three four five"));
}

// The one-pass check that krivdat runs on every entry says what the rules
// with their reasons say.
TEST(AnswerRules, TheQuickCheckAgreesWithTheRulesAndTheirReasons) {
  const std::vector<std::string> answers = {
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
  };
  for (const std::string& answer : answers) {
    EXPECT_EQ(PassesAnswerAndBoardRules(answer), !AnswerFault(answer) && !BoardFault(answer)) << answer;
  }
  // Every byte at every place where storing it is in question.
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < MaxAnswerLength; at += 13) {
      std::string answer(at + 1, 'a');
      answer[at] = static_cast<char>(byte);
      EXPECT_EQ(PassesAnswerAndBoardRules(answer), !AnswerFault(answer) && !BoardFault(answer)) << byte << " " << at;
    }
  }
}

}  // namespace
}  // namespace kriv
