// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/languages.h"

#include <chrono>
#include <cstdint>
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

// Whether the bus at the places answers: libdbus waits on a bus with no end,
// and Qt's accessibility, on the window's thread, waits on libdbus. A bus
// that says nothing within the time (a stopped daemon, a silent socket),
// or whose socket another user holds, is Silent. Only the Unix sockets are
// asked; an address of another kind is NotAsked.
enum class BusAnswer : std::uint8_t { Answers, Silent, NotAsked };
// Long for a bus on the same machine, short for a player waiting.
inline constexpr std::chrono::milliseconds BusAnswerTime{500};
[[nodiscard]] BusAnswer AskSessionBus(const SessionBusPlaces& places, std::chrono::milliseconds within = BusAnswerTime);

// Before any thread starts: where no session bus can be had, or the one
// named does not answer, the game (and Qt's accessibility, which asks for
// one) is told so at once rather than after that fork or without end. True
// when a bus may be there. A screen reader on AT_SPI_BUS_ADDRESS, which Qt
// takes before the session bus, is reached all the same.
bool LeaveOutAnUnreachableSessionBus();

}  // namespace kriv::qt
