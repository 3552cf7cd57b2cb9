// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/game_types.h"
#include "stats/counters.h"

#include <cstdint>

namespace kriv {

// The player's counters while the game runs. Element 0 of each array is the
// running total; by option, Standard (0) has no element of its own, so its
// counts land on element 0 twice.
class TStatsClass : public TCounterSet {
 public:
  void AddStart(bool byOption, int index) { Add(byOption ? StartsByOption : StartsByType, index, 1); }
  void AddWin(bool byOption, int index) { Add(byOption ? WinsByOption : WinsByType, index, 1); }
  void AddPoints(bool byOption, int index, std::uint16_t points) {
    Add(byOption ? PointsByOption : PointsByType, index, points);
  }

  // The play's own: its type and its option each count.
  void AddStart(PuzzleType type, PlayOption option) {
    AddStart(false, Number(type));
    AddStart(true, Number(option));
  }
  void AddWin(PuzzleType type, PlayOption option) {
    AddWin(false, Number(type));
    AddWin(true, Number(option));
  }
  void AddPoints(PuzzleType type, PlayOption option, std::uint16_t points) {
    AddPoints(false, Number(type), points);
    AddPoints(true, Number(option), points);
  }

  void Clear() { TCounterSet::operator=(TCounterSet{}); }

 private:
  // The counters are plain 32-bit sums that wrap like the machine's; done in
  // unsigned arithmetic so a counter at its maximum is no undefined behaviour.
  static void Add(Counters& counters, int index, std::uint32_t amount) {
    if (!InRange(index)) return;
    for (const int i : {0, index}) {
      auto& counter = counters[static_cast<std::size_t>(i)];
      counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
    }
  }
};

}  // namespace kriv
