// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace kriv {

// Whether a descriptor is ready for the events (POLLIN, POLLOUT) before the
// deadline: a wait on another process always has an end.
[[nodiscard]] inline bool ReadyBefore(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int result = ::poll(&entry, 1, static_cast<int>(left));
    if (result < 0 && errno == EINTR) continue;
    return result == 1;
  }
}

}  // namespace kriv
