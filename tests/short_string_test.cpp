// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/short_string.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

// Checks that text beyond the template's limit is dropped from the end on construction, assignment
// and append, and that Truncate and Clear shorten what is held.
TEST(ShortString, CutsOnEveryAssignmentAndAppend) {
  ShortString<5> s("abcdefgh");
  EXPECT_EQ(s.View(), "abcde");
  s = "xy";
  s.Append("zzzz");
  EXPECT_EQ(s.View(), "xyzzz");
  s.Append('!');
  EXPECT_EQ(s.size(), 5u);
  s.Truncate(2);
  EXPECT_EQ(s.View(), "xy");
  s.Truncate(4);  // never lengthens
  EXPECT_EQ(s.View(), "xy");
  s.Clear();
  EXPECT_TRUE(s.empty());
  const ShortString<255> full(std::string(300, 'q'));
  EXPECT_EQ(full.size(), 255u);
}

}  // namespace
}  // namespace kriv
