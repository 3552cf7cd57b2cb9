// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/answer_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace kriv
