// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/session_bus.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace kriv::test {
namespace {

namespace fs = std::filesystem;

// A socket file at path, as a running bus leaves it.
void MakeSocket(const fs::path& path) {
  // Binding creates the file and closing the descriptor does not remove it, so a socket stays at
  // path with nobody listening.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the name stays terminated; a longer path
  // would be cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

// The file is empty, as the cases differ only in its folder and mode. fs::permissions replaces the
// whole mode, so the umask has no part in it.
void MakeProgram(const test::TempDir& dir, const std::string& folder, fs::perms perms) {
  fs::create_directories(dir.Path() / folder);
  fs::permissions(dir.Write(folder + "/dbus-launch", ""), perms);
}

TEST(SessionBus, WithinReachOnlyWhereLibdbusWouldFindOrStartOne) {
  const fs::perms runnable = fs::perms::owner_all;
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* what;
    bool address;
    const char* runtimeBus;  // "", "socket", "file", "others"
    // "folder" puts dbus-launch in bin; both "path" values put it in path2, the second entry of
    // PATH, after a path1 that is never made.
    const char* launcher;    // "", "folder", "path", "path-unrunnable"
    bool withinReach;
  };
  const Case cases[] = {
      {"nothing at all", false, "", "", false},
      {"an address in the environment", true, "", "", true},
      {"the player's socket in the runtime folder", false, "socket", "", true},
      {"a plain file where the socket would be", false, "file", "", false},
      {"another user's socket there", false, "others", "", false},
      {"dbus-launch in its own folder", false, "", "folder", true},
      {"dbus-launch on PATH", false, "", "path", true},
      {"a dbus-launch that may not be run", false, "", "path-unrunnable", false},
  };
  for (const Case& c : cases) {
    // Giving a file to another user takes root, so without it this case is skipped, not failed.
    if (std::string_view(c.runtimeBus) == "others" && ::geteuid() != 0) continue;
    const TempDir dir;
    const fs::path runtime = dir.Path() / "runtime";
    fs::create_directories(runtime);
    const std::string_view bus = c.runtimeBus;
    if (bus == "socket" || bus == "others") MakeSocket(runtime / "bus");
    if (bus == "others") {
      ASSERT_EQ(::lchown((runtime / "bus").c_str(), ChildUser(), ChildUser()), 0);
    }
    if (bus == "file") dir.Write("runtime/bus", "");
    const std::string_view launcher = c.launcher;
    if (launcher == "folder") MakeProgram(dir, "bin", runnable);
    if (launcher == "path") MakeProgram(dir, "path2", runnable);
    if (launcher == "path-unrunnable") MakeProgram(dir, "path2", readable);
    // Made in each case, so the folder exists even when no launcher lies in it.
    fs::create_directories(dir.Path() / "bin");

    std::map<std::string, std::string> env{
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"PATH", (dir.Path() / "path1").string() + ":" + (dir.Path() / "path2").string()},
    };
    // The test makes no socket at this path, yet the case expects true: a set address is enough.
    if (c.address) env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nowhere";
    // Answers as getenv does: null for an unset name, else a pointer into env's own string, so env
    // must outlive places and stay unchanged meanwhile.
    const qt::SessionBusPlaces places{[&env](const char* name) {
                                        const auto found = env.find(name);
                                        return found == env.end() ? nullptr : found->second.c_str();
                                      },
                                      (dir.Path() / "bin").string()};
    EXPECT_EQ(qt::SessionBusWithinReach(places), c.withinReach) << c.what;
  }
}

}  // namespace
}  // namespace kriv::test
