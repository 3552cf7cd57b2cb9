// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kriv {

// Each kind of counter is an array of this many: the total, then one for
// each type or option, and spares the settings record keeps room for.
inline constexpr int CounterCount = 11;

// Starts, wins and points, once by puzzle type and once by play option:
// what the game counts and what the settings record keeps of it, so that
// the two copy into each other whole.
struct TCounterSet {
  using Counters = std::array<std::int32_t, CounterCount>;

  Counters StartsByType{};
  Counters WinsByType{};
  Counters PointsByType{};
  Counters StartsByOption{};
  Counters WinsByOption{};
  Counters PointsByOption{};

  [[nodiscard]] std::int32_t GetStarts(bool byOption, int index) const {
    return Get(byOption ? StartsByOption : StartsByType, index);
  }
  [[nodiscard]] std::int32_t GetWins(bool byOption, int index) const {
    return Get(byOption ? WinsByOption : WinsByType, index);
  }
  [[nodiscard]] std::int32_t GetPoints(bool byOption, int index) const {
    return Get(byOption ? PointsByOption : PointsByType, index);
  }
  void SetStarts(bool byOption, int index, std::int32_t value) {
    Set(byOption ? StartsByOption : StartsByType, index, value);
  }
  void SetWins(bool byOption, int index, std::int32_t value) {
    Set(byOption ? WinsByOption : WinsByType, index, value);
  }
  void SetPoints(bool byOption, int index, std::int32_t value) {
    Set(byOption ? PointsByOption : PointsByType, index, value);
  }

  friend bool operator==(const TCounterSet&, const TCounterSet&) = default;

 protected:
  // An index outside the arrays is ignored: no caller makes one, and a
  // damaged file must never write past them.
  [[nodiscard]] static bool InRange(int index) { return index >= 0 && index < CounterCount; }
  [[nodiscard]] static std::int32_t Get(const Counters& counters, int index) {
    return InRange(index) ? counters[static_cast<std::size_t>(index)] : 0;
  }
  static void Set(Counters& counters, int index, std::int32_t value) {
    if (InRange(index)) counters[static_cast<std::size_t>(index)] = value;
  }
};

// All eleven elements of all six arrays, whole.
inline void CopyCounters(const TCounterSet& from, TCounterSet& to) { to = from; }

}  // namespace kriv
