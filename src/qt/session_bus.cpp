// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace kriv::qt {

namespace {

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

bool Runnable(const std::string& file) { return ::access(file.c_str(), X_OK) == 0; }

// The places execvp tries: PATH's folders in order, an empty one being the
// current folder, or the C library's default without a PATH.
bool OnPath(const char* path, std::string_view name) {
  std::string_view folders = path != nullptr ? path : "/bin:/usr/bin";
  for (;;) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    if (Runnable((folder.empty() ? std::string(".") : std::string(folder)) + '/' + std::string(name))) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace

bool SessionBusWithinReach(const SessionBusPlaces& places) {
  if (Set(places.Environment("DBUS_SESSION_BUS_ADDRESS"))) return true;
  if (const char* runtime = places.Environment("XDG_RUNTIME_DIR"); Set(runtime)) {
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    if (::lstat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) return true;
  }
  return Runnable(places.LauncherFolder + "/dbus-launch") || OnPath(places.Environment("PATH"), "dbus-launch");
}

bool LeaveOutAnUnreachableSessionBus() {
  if (SessionBusWithinReach({[](const char* name) { return std::getenv(name); }})) return true;
  // No transport of that name: libdbus fails at once, and the game needs no
  // bus for anything but a screen reader, which could not reach it either.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  return false;
}

}  // namespace kriv::qt
