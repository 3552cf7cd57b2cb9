// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class QWidget;

namespace kriv::qt {

// A launcher gives the program it starts a token that lets its window take
// the focus: XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11. A
// later copy has no window, so it hands its token to the copy that has one.
inline constexpr std::size_t MaxLaunchToken = 255;

// A token comes from outside: one word of printable ASCII, without the
// quotes and backslashes an X startup message would need escaped.
[[nodiscard]] bool IsLaunchToken(std::string_view token);

// This copy's own token, empty without a good one. Read before Qt starts,
// as Qt's X11 platform takes DESKTOP_STARTUP_ID out of the environment.
[[nodiscard]] std::string LaunchToken();

// Qt's Wayland platform activates a window with XDG_ACTIVATION_TOKEN, read
// as the window asks for the focus; set for that moment only, so no stale
// token is used later or handed to a program the game starts.
class WaylandToken {
 public:
  WaylandToken(const std::string& token, std::string_view platform);
  ~WaylandToken();
  WaylandToken(const WaylandToken&) = delete;
  WaylandToken& operator=(const WaylandToken&) = delete;

 private:
  bool set_ = false;
};

// Brings the window, and the box in front of it, to the player, with a later
// copy's launch token (or none).
void BringToFront(QWidget* window, const std::string& token);

}  // namespace kriv::qt
