// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/codec.h"

#include <gtest/gtest.h>

#include <array>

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

// Each byte that would end or cut the stored line, at the first place and
// the last of an answer: the character stored as it is refused, and only it.
TEST(Codec, RefusesAnAnswerThatWouldHoldALineBreakingByte) {
  for (const int breaking : {0, 10, 13, 26}) {
    for (const std::size_t position : {0u, 39u}) {
      const auto code = static_cast<char>(breaking - static_cast<int>(DecodeBase + DecodeStep * (position + 1)));
      std::string answer(position + 1, 'a');
      answer[position] = code;
      EXPECT_FALSE(EncodeEntry(answer)) << breaking << " at " << position;
      EXPECT_EQ(FirstUnstorable(answer), position) << breaking << " at " << position;
      EXPECT_FALSE(StorableAt(code, position));
      answer[position] = static_cast<char>(code + 1);
      EXPECT_TRUE(EncodeEntry(answer)) << breaking + 1 << " at " << position;
    }
  }
  EXPECT_EQ(FirstUnstorable("fine"), std::string_view::npos);
}

// Files written by earlier builds of krivdat must still read, and fail
// their signature no sooner: the codec and the signature stay as they are.
TEST(Codec, ReadsAFileOfAnEarlierBuild) {
  EXPECT_EQ(DecodeEntry("k}\x80\x7f{"), "apple");
  EXPECT_EQ(EncodeEntry("Jaws"), "Tn\x87\x86");
  EXPECT_EQ(FileSignature, "wordplAY");
  EXPECT_EQ(SignatureEntries, (std::array<int, 2>{7, 11}));
}

TEST(Codec, DecodingWrapsModulo256) {
  const std::string stored = {static_cast<char>(0x05)};
  // Adding 256 first keeps the left side of % from going negative, where C++ would give a negative
  // remainder.
  EXPECT_EQ(static_cast<unsigned char>(DecodeEntry(stored)[0]), (0x05 + 256 - DecodeBase - DecodeStep) % 256);
}

}  // namespace
}  // namespace kriv
