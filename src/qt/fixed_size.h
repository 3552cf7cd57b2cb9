// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

namespace kriv::qt {

// What a window of one size (the game's windows and boxes) does when it is
// maximised. An X window manager offers no maximise for it, and one
// maximised all the same is taken straight back to its size. Under Wayland
// the title bar Qt draws has a maximise button on every window, and a
// maximised window must take the size the compositor gives it, exactly, or
// the compositor ends the connection: the window gives up its fixed size as
// the maximise is asked for, before the compositor answers, shows its face
// centred in whatever size it is given, and takes its size back once the
// compositor has restored it.
class FixedSize final : public QObject {
 public:
  // takeGivenSize: the Wayland way; elsewhere the window stays unmaximised.
  FixedSize(QWidget& window, bool takeGivenSize);

  // The room round the face: the face is centred in a window larger than
  // it, and lies in the window's corner otherwise.
  [[nodiscard]] QMargins Room() const;
  [[nodiscard]] QPoint Corner() const { return {Room().left(), Room().top()}; }
  [[nodiscard]] bool Free() const { return free_; }
  // Called whenever the corner may have moved.
  std::function<void()> CornerMoved;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Whether Qt draws the title bar on a Wayland compositor, whose
  // maximised windows take the size it gives.
  [[nodiscard]] static bool TakesGivenSize();

 private:
  void Follow(Qt::WindowStates state);
  void Fix();

  QWidget& window_;
  bool takeGivenSize_;
  bool free_ = false;
  // The face's size, the window's fixed one.
  QSize face_;
};

}  // namespace kriv::qt
