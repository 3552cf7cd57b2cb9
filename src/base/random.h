// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstdint>

namespace kriv {

// The one generator of the program. Seeded from the clock at start-up;
// tests seed it to replay a game.
void SeedRandom(std::uint32_t seed);
void SeedRandomFromClock();

// A whole number from 0 to n - 1, uniformly; 0 when n is not positive.
[[nodiscard]] int Random(int n);

}  // namespace kriv
