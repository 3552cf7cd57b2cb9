#include "qt/canvas_qt.h"

#include "qt/text.h"
#include "qt/widgets.h"

#include <QFontMetrics>

namespace kriv::qt {

void QtCanvas::SetFont(const ui::Font& font) {
  QFont qfont = ToQFont(font);
  painter_.setFont(qfont);
  QPen pen = painter_.pen();
  pen.setColor(ToQColor(font.Colour));
  painter_.setPen(pen);
}

void QtCanvas::SetPenColour(ui::Color colour) {
  painter_.setPen(QPen(ToQColor(colour), 1));
}

void QtCanvas::SetBrushColour(ui::Color colour) { brush_ = ToQColor(colour); }

void QtCanvas::LineTo(int x, int y) {
  // The last point is left out, so that lines drawn on from it join cleanly.
  const QPoint to(x, y);
  const QPoint step((x > at_.x()) - (x < at_.x()), (y > at_.y()) - (y < at_.y()));
  if (to != at_) painter_.drawLine(at_, to - step);
  at_ = to;
}

void QtCanvas::TextOut(int x, int y, std::string_view text) {
  const QString qtext = ToQString(text);
  const QFontMetrics metrics(painter_.font());
  const QRect box(x, y, metrics.horizontalAdvance(qtext), metrics.height());
  painter_.fillRect(box, brush_);
  const QPen pen = painter_.pen();
  painter_.drawText(QPoint(x, y + metrics.ascent()), qtext);
  painter_.setPen(pen);
}

ui::TextSize QtCanvas::TextExtent(std::string_view text) {
  const QFontMetrics metrics(painter_.font());
  return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

}  // namespace kriv::qt
