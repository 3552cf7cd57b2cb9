// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/controls.h"

#include <string_view>

namespace kriv::ui {

struct TextSize {
  int Width = 0;
  int Height = 0;
};

// Painting as the game does it: a font, a pen, a brush, lines from point to
// point and text whose background is the brush.
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void SetFont(const ui::Font& font) = 0;
  virtual void SetPenColour(Color colour) = 0;
  virtual void SetBrushColour(Color colour) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the pen's place to (x, y), leaving out the last point.
  virtual void LineTo(int x, int y) = 0;
  // Text with its top-left corner at (x, y), on a box of the brush colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  [[nodiscard]] virtual TextSize TextExtent(std::string_view text) = 0;
};

}  // namespace kriv::ui
