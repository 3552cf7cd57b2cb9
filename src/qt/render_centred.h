// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace kriv::qt {

// Draws a picture as large as box holds it at its own proportions, centred:
// the one way the game and its build-time drawings draw, so their pixels agree.
inline void RenderCentred(QSvgRenderer& renderer, QPainter& painter, const QRectF& box) {
  painter.setRenderHint(QPainter::Antialiasing);
  QSizeF fitted = renderer.defaultSize();
  fitted.scale(box.size(), Qt::KeepAspectRatio);
  renderer.render(&painter, QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
}

}  // namespace kriv::qt
