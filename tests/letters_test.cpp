// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/letters.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

TEST(Letters, OnlyAsciiLettersAreLettersAndChangeCase) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(IsLetter(ch), ascii) << c;
    EXPECT_EQ(LowerLetter(ch), (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : ch) << c;
    EXPECT_EQ(UpperLetter(ch), (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : ch) << c;
  }
}

}  // namespace
}  // namespace kriv
