// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kriv {
namespace {

// Checks the letter test, both case changes and UpperText on ASCII letters and on bytes that must
// stay as they are; this helper applies a one-character function to a whole string.
std::string EachByte(std::string text, char (*change)(char)) {
  std::transform(text.begin(), text.end(), text.begin(), change);
  return text;
}

TEST(Letters, OnlyAsciiLettersAreLettersAndChangeCase) {
  const std::string letters = "AMZamz";
  // The neighbours of both alphabets, a digit, a blank, control bytes and Latin-1 letters.
  const std::string others = std::string("@[`{0 -\x7F\xC0\xC9\xDF\xE9\xFF", 13) + '\0';
  EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), IsLetter));
  // Printed through unsigned char, since plain char may be signed and \xE9 would then show as -23,
  // not 233.
  for (const char c : others) EXPECT_FALSE(IsLetter(c)) << static_cast<int>(static_cast<unsigned char>(c));
  EXPECT_EQ(EachByte(letters, LowerLetter), "amzamz");
  EXPECT_EQ(EachByte(letters, UpperLetter), "AMZAMZ");
  EXPECT_EQ(EachByte(others, LowerLetter), others);
  EXPECT_EQ(EachByte(others, UpperLetter), others);
  EXPECT_EQ(UpperText("Rock 'n' roll, caf\xE9 #9"), "ROCK 'N' ROLL, CAF\xE9 #9");
}

}  // namespace
}  // namespace kriv
