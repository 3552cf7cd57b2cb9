// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "play/round.h"

#include <functional>
#include <string>

namespace kriv::test {

// The letter grid as a test reads it, from the round's cells or from the
// window's buttons: what cell n shows, and whether it can be pressed.
struct Board {
  std::function<char(int)> shows;
  std::function<bool(int)> free;

  // The lowest-numbered free cell that shows c; 0 when there is none.
  [[nodiscard]] int Find(char c) const {
    for (int n = 1; n <= LetterButtonCount; ++n) {
      if (free(n) && shows(n) == c) return n;
    }
    return 0;
  }
  // What the ten cells of a row show, row 0 at the top.
  [[nodiscard]] std::string Row(int row) const {
    std::string text;
    for (int n = row * LetterColumns + 1; n <= (row + 1) * LetterColumns; ++n) text += shows(n);
    return text;
  }
  // The rows from first to last, one after another.
  [[nodiscard]] std::string Rows(int first, int last) const {
    std::string text;
    for (int row = first; row <= last; ++row) text += Row(row);
    return text;
  }
};

}  // namespace kriv::test
