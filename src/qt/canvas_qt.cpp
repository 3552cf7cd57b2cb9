// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/canvas_qt.h"

#include "qt/text.h"
#include "qt/widgets.h"

#include <QFontMetrics>

namespace kriv::qt {

void QtCanvas::SetFont(const ui::Font& font) {
  painter_.setFont(ToQFont(font));
  text_ = ToQColor(font.Colour);
}

void QtCanvas::SetPenColour(ui::Color colour) { line_ = QPen(ToQColor(colour), 1); }

void QtCanvas::SetBrushColour(ui::Color colour) { brush_ = ToQColor(colour); }

void QtCanvas::LineTo(int x, int y) {
  // The last point is left out, so that lines drawn on from it join cleanly.
  const QPoint to(x, y);
  const QPoint step((x > at_.x()) - (x < at_.x()), (y > at_.y()) - (y < at_.y()));
  painter_.setPen(line_);
  if (to != at_) painter_.drawLine(at_, to - step);
  at_ = to;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
  const QString qtext = ToQString(text);
  const QFontMetrics metrics(painter_.font());
  const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
  painter_.fillRect(box, brush_);
  // Text takes the font's colour, never the pen's.
  painter_.setPen(text_);
  painter_.drawText(QPoint(x, y + metrics.ascent()), qtext);
}

ui::TextSize QtCanvas::TextExtent(std::string_view text) {
  const QFontMetrics metrics(painter_.font());
  return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

}  // namespace kriv::qt
