// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/game_types.h"

#include <array>
#include <cstdint>

namespace kriv {

// Each kind of counter is an array of this many: the total, then one for
// each type or option, and spares the settings record keeps room for.
inline constexpr int CounterCount = 11;

// Starts, wins and points, once by puzzle type and once by play option.
// Element 0 of each array is the running total; by option, Standard (0) has
// no element of its own, so its counts land on element 0 twice.
class TStatsClass {
 public:
  using Counters = std::array<std::int32_t, CounterCount>;

  void AddStart(bool byOption, int index) { Add(Pick(byOption, StartsByType, StartsByOption), index, 1); }
  void AddWin(bool byOption, int index) { Add(Pick(byOption, WinsByType, WinsByOption), index, 1); }
  void AddPoints(bool byOption, int index, std::uint16_t points) {
    Add(Pick(byOption, PointsByType, PointsByOption), index, points);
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

  [[nodiscard]] std::int32_t GetStarts(bool byOption, int index) const {
    return Get(Pick(byOption, StartsByType, StartsByOption), index);
  }
  [[nodiscard]] std::int32_t GetWins(bool byOption, int index) const {
    return Get(Pick(byOption, WinsByType, WinsByOption), index);
  }
  [[nodiscard]] std::int32_t GetPoints(bool byOption, int index) const {
    return Get(Pick(byOption, PointsByType, PointsByOption), index);
  }

  void SetStarts(bool byOption, int index, std::int32_t value) {
    Set(Pick(byOption, StartsByType, StartsByOption), index, value);
  }
  void SetWins(bool byOption, int index, std::int32_t value) {
    Set(Pick(byOption, WinsByType, WinsByOption), index, value);
  }
  void SetPoints(bool byOption, int index, std::int32_t value) {
    Set(Pick(byOption, PointsByType, PointsByOption), index, value);
  }

  void Clear() {
    for (Counters* counters :
         {&StartsByType, &WinsByType, &PointsByType, &StartsByOption, &WinsByOption, &PointsByOption}) {
      counters->fill(0);
    }
  }

 private:
  [[nodiscard]] static bool InRange(int index) { return index >= 0 && index < CounterCount; }

  template <typename C>
  static C& Pick(bool byOption, C& byType, C& byOptionArray) {
    return byOption ? byOptionArray : byType;
  }

  // The counters are plain 32-bit sums that wrap like the machine's; done in
  // unsigned arithmetic so a counter at its maximum is no undefined behaviour.
  // An index outside the arrays is ignored: no caller makes one, and a
  // damaged file must never write past them.
  static void Add(Counters& counters, int index, std::uint32_t amount) {
    if (!InRange(index)) return;
    for (const int i : {0, index}) {
      auto& counter = counters[static_cast<std::size_t>(i)];
      counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + amount);
    }
  }
  [[nodiscard]] static std::int32_t Get(const Counters& counters, int index) {
    return InRange(index) ? counters[static_cast<std::size_t>(index)] : 0;
  }
  static void Set(Counters& counters, int index, std::int32_t value) {
    if (InRange(index)) counters[static_cast<std::size_t>(index)] = value;
  }

  Counters StartsByType{};
  Counters WinsByType{};
  Counters PointsByType{};
  Counters StartsByOption{};
  Counters WinsByOption{};
  Counters PointsByOption{};
};

}  // namespace kriv
