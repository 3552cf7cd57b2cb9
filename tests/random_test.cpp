// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kriv {
namespace {

TEST(Random, StaysInRangeAndReplaysFromASeed) {
  SeedRandom(7);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random(6));
  // Seeding again with 7 must restart the sequence, so the same hundred calls give the same
  // numbers.
  SeedRandom(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(6), first[static_cast<std::size_t>(i)]);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 0 && v < 6; }));
  // No number lies below a limit of 0, and 0 is still expected.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
}

}  // namespace
}  // namespace kriv
