// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/stats.h"

#include <gtest/gtest.h>

#include <limits>

namespace kriv {
namespace {

using Getter = std::int32_t (TStatsClass::*)(bool, int) const;
// The three getters share one signature, so one table of member pointers lets NonZero walk starts,
// wins and points with the same loop.
const Getter Getters[] = {&TStatsClass::GetStarts, &TStatsClass::GetWins, &TStatsClass::GetPoints};

// Counts the slots that are not zero in the three counters, by type and by option, for indices 0
// to CounterCount - 1. Slot 0 is the total, so two starts of type 3 leave two slots filled: the
// element and its total.
int NonZero(const TStatsClass& stats) {
  int count = 0;
  for (Getter get : Getters) {
    for (bool byOption : {false, true}) {
      for (int i = 0; i < CounterCount; ++i) count += (stats.*get)(byOption, i) != 0;
    }
  }
  return count;
}

TEST(Stats, StartsAtZeroAndAddsToTheTotalAndTheElement) {
  TStatsClass stats;
  EXPECT_EQ(NonZero(stats), 0);
  stats.AddStart(false, 3);
  stats.AddStart(false, 3);
  EXPECT_EQ(stats.GetStarts(false, 3), 2);
  EXPECT_EQ(stats.GetStarts(false, 0), 2);
  EXPECT_EQ(NonZero(stats), 2);
}

// Option 0 is Standard and also the slot of the option total, so adding to it lands there twice:
// one start gives 2, and a start of option 2 then makes the total 3.
TEST(Stats, StandardCountsTwiceOnTheOptionTotal) {
  TStatsClass stats;
  stats.AddStart(true, 0);
  EXPECT_EQ(stats.GetStarts(true, 0), 2);
  stats.AddStart(true, 2);
  EXPECT_EQ(stats.GetStarts(true, 0), 3);
  EXPECT_EQ(stats.GetStarts(true, 2), 1);
  stats.AddWin(true, 0);
  EXPECT_EQ(stats.GetWins(true, 0), 2);
  stats.AddPoints(true, 0, 10);
  EXPECT_EQ(stats.GetPoints(true, 0), 20);
}

// 65535 fills sixteen bits; widened with a sign it would come back as -1.
TEST(Stats, PointsAreWidenedWithoutSign) {
  TStatsClass stats;
  stats.AddPoints(false, 5, 65535);
  EXPECT_EQ(stats.GetPoints(false, 5), 65535);
  EXPECT_EQ(stats.GetPoints(false, 0), 65535);
}

TEST(Stats, SetAndGetRoundTripWithoutTouchingTheTotal) {
  TStatsClass stats;
  // 70000 does not fit in sixteen bits, and the two negative values show that the sign survives
  // storage.
  for (std::int32_t value : {-1, 70000, std::numeric_limits<std::int32_t>::min()}) {
    stats.SetStarts(false, 4, value);
    stats.SetWins(true, 10, value);
    stats.SetPoints(false, 7, value);
    EXPECT_EQ(stats.GetStarts(false, 4), value);
    EXPECT_EQ(stats.GetWins(true, 10), value);
    EXPECT_EQ(stats.GetPoints(false, 7), value);
  }
  EXPECT_EQ(stats.GetStarts(false, 0), 0);
  EXPECT_EQ(stats.GetWins(true, 0), 0);
  stats.SetPoints(true, 0, 42);
  EXPECT_EQ(stats.GetPoints(true, 0), 42);
}

TEST(Stats, ClearZeroesEverything) {
  TStatsClass stats;
  stats.AddStart(false, 1);
  stats.AddWin(true, 3);
  stats.AddPoints(false, 6, 24);
  stats.SetPoints(true, 9, 5);
  stats.Clear();
  EXPECT_EQ(NonZero(stats), 0);
}

TEST(Stats, CountersWrapAtTheirMaximum) {
  TStatsClass stats;
  stats.SetStarts(false, 0, std::numeric_limits<std::int32_t>::max());
  stats.AddStart(false, 1);
  EXPECT_EQ(stats.GetStarts(false, 0), std::numeric_limits<std::int32_t>::min());
  // Adding 65535 to the maximum less 10 goes 65525 past the maximum. The first step past it lands
  // on the minimum, which leaves 65524 to add there.
  stats.SetPoints(true, 2, std::numeric_limits<std::int32_t>::max() - 10);
  stats.AddPoints(true, 2, 65535);
  EXPECT_EQ(stats.GetPoints(true, 2), std::numeric_limits<std::int32_t>::min() + 65524);
}

TEST(Stats, IndicesOutsideTheArraysAreIgnored) {
  TStatsClass stats;
  // -1 and 11 lie just outside the valid range of 0 to 10. The final count also shows that a
  // refused index leaves the total alone.
  for (int index : {-1, 11, 255, 1000}) {
    stats.AddStart(false, index);
    stats.AddWin(true, index);
    stats.AddPoints(false, index, 7);
    stats.SetStarts(true, index, 9);
    EXPECT_EQ(stats.GetStarts(true, index), 0);
  }
  EXPECT_EQ(NonZero(stats), 0);
}

}  // namespace
}  // namespace kriv
