// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace kriv::qt {
namespace {

constexpr Qt::WindowStates Large = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FixedSize::FixedSize(QWidget& window, bool takeGivenSize)
    : QObject(&window), window_(window), takeGivenSize_(takeGivenSize) {
  window.installEventFilter(this);
}

bool FixedSize::TakesGivenSize() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

QMargins FixedSize::Room() const {
  if (!free_) return {};
  const QSize room = (window_.size() - face_).expandedTo(QSize(0, 0));
  return {room.width() / 2, room.height() / 2, room.width() - room.width() / 2, room.height() - room.height() / 2};
}

// The title bar asks its window for the state, and the window tells the
// compositor at once; its answer, with the size, comes later, and Qt holds
// the window to its limits as it takes that size.
void FixedSize::Follow(Qt::WindowStates state) {
  if (!takeGivenSize_ || free_ || !(state & Large) || window_.minimumSize() != window_.maximumSize()) return;
  free_ = true;
  face_ = window_.minimumSize();
  window_.setMinimumSize(0, 0);
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Once the compositor has given the window its own size back.
void FixedSize::Fix() {
  if (!free_ || (window_.windowState() & Large)) return;
  free_ = false;
  window_.setFixedSize(face_);
  if (CornerMoved) CornerMoved();
}

bool FixedSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      // The native window exists from the first show on.
      if (QWindow* handle = window_.windowHandle(); handle != nullptr)
        connect(handle, &QWindow::windowStateChanged, this, &FixedSize::Follow, Qt::UniqueConnection);
      break;
    case QEvent::Resize:
      if (free_ && CornerMoved) CornerMoved();
      break;
    case QEvent::WindowStateChange:
      if (takeGivenSize_) {
        // The size that comes with the state is taken once this event is
        // done, which Qt delivers first.
        if (free_ && !(window_.windowState() & Large)) QTimer::singleShot(0, this, [this] { Fix(); });
      } else if ((window_.windowState() & Qt::WindowMaximized) && window_.minimumSize() == window_.maximumSize()) {
        // Not from within the state change itself, which Qt is still delivering.
        QTimer::singleShot(0, this, [this] { window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized); });
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace kriv::qt
