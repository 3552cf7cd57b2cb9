// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace kriv::qt {

// The frame the window manager will put round a window, asked of it before
// the window is first shown, so that the window can be placed by its outer
// size at once instead of jumping once the frame is known. Empty where no
// window manager answers (none at all, or not X11).
[[nodiscard]] std::optional<QMargins> FrameBeforeShow(QWidget& window);

}  // namespace kriv::qt
