// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/languages.h"

#include <string>

namespace kriv::qt {

// Where libdbus finds the session bus: DBUS_SESSION_BUS_ADDRESS, else the
// socket XDG_RUNTIME_DIR/bus of the player's own, else it starts one by
// forking and running dbus-launch (from LauncherFolder, else from PATH).
struct SessionBusPlaces {
  EnvironmentLookup Environment;
  std::string LauncherFolder = "/usr/bin";
};

// False when none of those can give a bus, so that asking for one is sure
// to fail, and only after a fork of the whole game and a dozen failed execs.
[[nodiscard]] bool SessionBusWithinReach(const SessionBusPlaces& places);

// Before any thread starts: where no session bus can be had, the game (and
// Qt's accessibility, which asks for one) is told so at once rather than
// after that fork. True when a bus may be there.
bool LeaveOutAnUnreachableSessionBus();

}  // namespace kriv::qt
