// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/session_bus.h"

#include "base/file_io.h"
#include "base/ready_before.h"
#include "base/translation.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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

using Clock = std::chrono::steady_clock;

// A socket's name in an address: a file, or one of the abstract names
// Linux keeps apart from files (a first byte of 0).
struct SocketName {
  std::string Name;
  bool Abstract = false;
};

// A value in an address, its %XX escapes undone.
std::string Unescaped(std::string_view value) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && digit(value[i + 1]) >= 0 && digit(value[i + 2]) >= 0) {
      out += static_cast<char>(digit(value[i + 1]) * 16 + digit(value[i + 2]));
      i += 2;
      continue;
    }
    out += value[i];
  }
  return out;
}

// The socket of one address of libdbus's list, when it names a Unix socket
// a client connects to; nothing for another kind.
std::optional<SocketName> UnixSocketOf(std::string_view address, const char* runtime) {
  if (!address.starts_with("unix:")) return std::nullopt;
  std::string_view keys = address.substr(5);
  while (!keys.empty()) {
    const std::size_t comma = keys.find(',');
    const std::string_view pair = keys.substr(0, comma);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view key = pair.substr(0, equals);
      const std::string value = Unescaped(pair.substr(equals + 1));
      if (key == "path") return SocketName{value, false};
      if (key == "abstract") return SocketName{value, true};
      if (key == "runtime" && value == "yes" && Set(runtime)) return SocketName{std::string(runtime) + "/bus", false};
    }
    if (comma == std::string_view::npos) break;
    keys.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

enum class Reached { Answers, Silent, NoConnection };

// A bus says its first word to a client that offers to show who it is.
Reached Ask(const SocketName& name, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = name.Abstract ? 1 : 0;
  if (name.Name.empty() || name.Name.size() + offset >= sizeof address.sun_path) return Reached::NoConnection;
  std::memcpy(address.sun_path + offset, name.Name.data(), name.Name.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.Name.size() + (name.Abstract ? 0 : 1));
  FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.Get() < 0) return Reached::NoConnection;
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    // A full queue is a bus that does not keep up; anything else is no bus.
    if (errno != EAGAIN && errno != EINPROGRESS) return Reached::NoConnection;
    if (!ReadyBefore(socket.Get(), POLLOUT, deadline)) return Reached::Silent;
  }
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(socket.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
    return Reached::Silent;  // another user's, which is no bus of the player's
  std::string hello = std::string(1, '\0') + "AUTH EXTERNAL ";
  for (const char c : std::to_string(::geteuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    hello += hex;
  }
  hello += "\r\n";
  if (::send(socket.Get(), hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size()))
    return Reached::Silent;
  // Any line back, accepted or not, is a bus that answers rather than hangs.
  std::string heard;
  while (heard.find('\n') == std::string::npos && heard.size() < 256) {
    if (!ReadyBefore(socket.Get(), POLLIN, deadline)) return Reached::Silent;
    char bytes[64];
    const ssize_t got = ::recv(socket.Get(), bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return Reached::NoConnection;
    heard.append(bytes, static_cast<std::size_t>(got));
  }
  return Reached::Answers;
}

}  // namespace

BusAnswer AskSessionBus(const SessionBusPlaces& places, std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  const char* runtime = places.Environment("XDG_RUNTIME_DIR");
  std::string list;
  if (const char* address = places.Environment("DBUS_SESSION_BUS_ADDRESS"); Set(address)) {
    list = address;
  } else if (Set(runtime)) {
    list = "unix:runtime=yes";
  } else {
    return BusAnswer::NotAsked;
  }
  // libdbus takes the first address it can connect to.
  std::string_view addresses = list;
  while (!addresses.empty()) {
    const std::size_t semicolon = addresses.find(';');
    const std::optional<SocketName> socket = UnixSocketOf(addresses.substr(0, semicolon), runtime);
    if (!socket) return BusAnswer::NotAsked;
    switch (Ask(*socket, deadline)) {
      case Reached::Answers:
        return BusAnswer::Answers;
      case Reached::Silent:
        return BusAnswer::Silent;
      case Reached::NoConnection:
        break;
    }
    if (semicolon == std::string_view::npos) break;
    addresses.remove_prefix(semicolon + 1);
  }
  return BusAnswer::NotAsked;
}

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
  const SessionBusPlaces places{[](const char* name) { return std::getenv(name); }};
  const bool reachable = SessionBusWithinReach(places);
  if (reachable && AskSessionBus(places) != BusAnswer::Silent) return true;
  if (reachable) {
    std::fprintf(stderr, "kriv: %s\n", Tr("the session bus does not answer; the game goes on without it").c_str());
  }
  // No transport of that name: libdbus fails at once, and the game needs no
  // bus for anything but a screen reader, which could not reach it either.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  return false;
}

}  // namespace kriv::qt
