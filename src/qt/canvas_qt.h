// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/canvas.h"

#include <QPainter>
#include <QPoint>

namespace kriv::qt {

// The game's canvas over a QPainter.
class QtCanvas final : public ui::Canvas {
 public:
  // The painter is only borrowed, so it must outlive the canvas.
  explicit QtCanvas(QPainter& painter) : painter_(painter) {}
  void SetFont(const ui::Font& font) override;
  void SetPenColour(ui::Color colour) override;
  void SetBrushColour(ui::Color colour) override;
  void MoveTo(int x, int y) override { at_ = {x, y}; }
  // From (0, 0) to (5, 0) this draws x from 0 to 4 and leaves at_ at (5, 0).
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  [[nodiscard]] ui::TextSize TextExtent(std::string_view text) override;

 private:
  QPainter& painter_;
  QPoint at_;
  QColor brush_ = Qt::white;
  QColor text_ = Qt::black;
  // Kept apart from the painter's own pen, which TextOut overwrites with text_; LineTo sets it
  // again.
  QPen line_{Qt::black};
};

}  // namespace kriv::qt
