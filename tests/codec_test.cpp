// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/codec.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

// Checks the coding of answers as stored lines: each character is raised by DecodeBase plus
// DecodeStep times its position, counted from 1, and decoding takes the same amount off modulo
// 256. EncodeEntry gives no value when a result would break the line, which FirstUnstorable
// locates.
TEST(Codec, EveryPrintableAnswerUpTo40CharactersCanBeStoredAndReadBack) {
  // Every printable character at every position: all such answers are covered.
  for (std::size_t position = 0; position < 40; ++position) {
    for (int c = 0x20; c <= 0x7E; ++c) {
      std::string answer(40, 'a');
      answer[position] = static_cast<char>(c);
      const auto stored = EncodeEntry(answer);
      ASSERT_TRUE(stored) << "char " << c << " at " << position;
      for (char byte : *stored) {
        ASSERT_TRUE(byte != 0 && byte != 10 && byte != 13 && byte != 26);
      }
      ASSERT_EQ(DecodeEntry(*stored), answer);
    }
  }
}

TEST(Codec, StoredLineHasTheAnswersLengthAndDependsOnPosition) {
  const auto stored = EncodeEntry("aaa");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>((*stored)[0]), 'a' + DecodeBase + DecodeStep);
  // Index 2 is position 3, hence three steps; equal letters are stored as different bytes.
  EXPECT_EQ(static_cast<unsigned char>((*stored)[2]), 'a' + DecodeBase + 3 * DecodeStep);
  EXPECT_EQ(DecodeEntry(""), "");
}

TEST(Codec, RefusesAnAnswerThatWouldHoldALineBreakingByte) {
  // The code that lands on LF at position 1.
  const char breaking = static_cast<char>(10 - DecodeBase - DecodeStep);
  EXPECT_FALSE(EncodeEntry(std::string(1, breaking) + "ab"));
  EXPECT_EQ(FirstUnstorable(std::string(1, breaking)), 0u);
  EXPECT_EQ(FirstUnstorable("fine"), std::string_view::npos);
}

TEST(Codec, DecodingWrapsModulo256) {
  const std::string stored = {static_cast<char>(0x05)};
  // Adding 256 first keeps the left side of % from going negative, where C++ would give a negative
  // remainder.
  EXPECT_EQ(static_cast<unsigned char>(DecodeEntry(stored)[0]), (0x05 + 256 - DecodeBase - DecodeStep) % 256);
}

}  // namespace
}  // namespace kriv
