// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/random.h"

#include <chrono>
#include <random>

namespace kriv {
namespace {

// Built on first use, so a call made while other statics are still being built finds it ready.
// Until it is seeded, each run draws the same sequence.
std::mt19937& Generator() {
  static std::mt19937 generator{5489u};
  return generator;
}

}  // namespace

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

void SeedRandomFromClock() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  // Folds the high half into the low one, so the cut to 32 bits drops neither.
  SeedRandom(static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32));
}

int Random(int n) {
  if (n <= 0) return 0;
  // Both ends are included, hence n - 1.
  std::uniform_int_distribution<int> pick(0, n - 1);
  return pick(Generator());
}

}  // namespace kriv
