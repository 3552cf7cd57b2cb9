// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class QScreen;
class QWidget;
struct xcb_connection_t;

namespace kriv::qt {

// The frame the window manager will put round a window, asked of it before
// the window is first shown, so that the window can be placed by its outer
// size at once instead of jumping once the frame is known. Empty where no
// window manager answers (none at all, or not X11).
class FrameExtents {
 public:
  // The names the question needs are asked of the X server at once, and
  // their answers taken when the first window needs them: waiting for the
  // server here would hold up the first paint.
  FrameExtents();
  ~FrameExtents();
  FrameExtents(const FrameExtents&) = delete;
  FrameExtents& operator=(const FrameExtents&) = delete;

  [[nodiscard]] std::optional<QMargins> BeforeShow(QWidget& window);

  // What the window manager supports; the atoms are 0 without X11.
  struct Support {
    std::uint32_t Request = 0;
    std::uint32_t Extents = 0;
    bool Answered = false;
  };

 private:
  // The sequence numbers of those questions (xcb's cookies), 0 once answered.
  struct Asked {
    unsigned int Request = 0;
    unsigned int Extents = 0;
    unsigned int Supported = 0;
  };
  Asked early_;
  static Asked AskNames(xcb_connection_t* connection);
};

// The frame Qt has measured round a shown window; nothing before the window
// manager has framed it.
[[nodiscard]] std::optional<QMargins> MeasuredFrame(const QWidget& window);

// Puts a window's outer corner at corner: past the announced frame, where the
// window manager then keeps it, or with none announced by Qt's own move.
void PlaceCorner(QWidget& window, QPoint corner, const std::optional<QMargins>& announced);

// The game keeps window places in the screen's pixels, where the window
// manager sees them and the player left the window; Qt's are larger by the
// screen's scale factor. A screen's corner is the same in both.
[[nodiscard]] QPoint ToScreenPixels(QPoint place);
[[nodiscard]] QPoint FromScreenPixels(QPoint place);
[[nodiscard]] QRect ScreenPixels(const QScreen& screen);

}  // namespace kriv::qt
