// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "base/path_display.h"
#include "base/ready_before.h"
#include "base/translation.h"
#include "qt/activation.h"
#include "ui/platform.h"

#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A plain Unix socket and QtCore's notifier: QtNetwork would bring a dozen
// libraries into every start for one line of talk.
namespace kriv::qt {
namespace {

using Clock = std::chrono::steady_clock;

// A later copy says "front-on", a space and the displays it runs on, then a
// space and its launch token if it has one, then a newline. An owner of an
// older game knows "front" and its token, or only the bare word. The owner
// answers "ok", or, on another display, "elsewhere" and its own displays.
constexpr std::string_view Request = "front";
constexpr std::string_view RequestOn = "front-on";
constexpr std::size_t MaxDisplayName = 255;
constexpr std::size_t MaxDisplays = 2 * MaxDisplayName + 1;
constexpr std::size_t LongestOlderRequest = Request.size() + 1 + MaxLaunchToken + 1;
constexpr std::size_t LongestRequest = RequestOn.size() + 1 + MaxDisplays + 1 + MaxLaunchToken + 1;
constexpr std::string_view Reply = "ok\n";
constexpr std::string_view ElsewhereReply = "elsewhere";
constexpr std::size_t LongestReply = ElsewhereReply.size() + 1 + MaxDisplays + 1;
// How often a later copy looks again for an owner that is still starting.
constexpr std::chrono::milliseconds RetryPause{25};

// Empty when the path does not fit a socket's address.
std::optional<sockaddr_un> AddressOf(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.front() != '/' || path.size() >= sizeof address.sun_path) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

const sockaddr* AsAddress(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

// Whatever the folder, only a process of the player's is talked to.
bool PeerIsPlayer(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

// The owner's note is "PID PATH": its process, for a person who reads the
// lock file, and the socket it listens on, for a later copy.
std::string NoteOf(const std::string& socketPath) { return std::to_string(::getpid()) + " " + socketPath; }

std::optional<std::string> SocketInNote(const std::optional<std::string>& note) {
  const std::size_t space = note ? note->find(' ') : std::string::npos;
  if (space == std::string::npos) return std::nullopt;
  return note->substr(space + 1);
}

// The token in a later copy's line, without its newline: empty for none, or
// for one that is no token, as the copy is still answered; nothing when the
// line asks for nothing.
std::optional<std::string> TokenIn(std::string_view line) {
  if (line == Request) return std::string();
  if (!line.starts_with(Request) || line.substr(Request.size(), 1) != " ") return std::nullopt;
  const std::string_view token = line.substr(Request.size() + 1);
  return IsLaunchToken(token) ? std::string(token) : std::string();
}

// A display's name comes from outside too: one word of printable ASCII, as a token is.
bool IsDisplayName(std::string_view name) {
  return name.empty() ||
         (name.size() <= MaxDisplayName && name.find('|') == std::string_view::npos && IsLaunchToken(name));
}

// The displays' two parts, each empty when unnamed.
std::pair<std::string_view, std::string_view> PartsOf(std::string_view displays) {
  const std::size_t bar = displays.find('|');
  if (bar == std::string_view::npos) return {displays, {}};
  return {displays.substr(0, bar), displays.substr(bar + 1)};
}

bool AreDisplays(std::string_view displays) {
  const auto [x, wayland] = PartsOf(displays);
  return displays.find('|') != std::string_view::npos && IsDisplayName(x) && IsDisplayName(wayland);
}

// ":0", ":0.0" and "unix:0" are one X display; its screens are one too.
std::string XDisplay(std::string_view name) {
  if (name.starts_with("unix:")) name.remove_prefix(4);
  const std::size_t colon = name.rfind(':');
  const std::size_t dot = name.find('.', colon == std::string_view::npos ? 0 : colon);
  if (colon != std::string_view::npos && dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

struct Answer {
  enum class Kind : std::uint8_t { Ok, Elsewhere, HungUp, None } Is = Kind::None;
  std::string Displays;
};

Answer AskAt(const std::string& path, const std::string& line, Clock::time_point deadline) {
  const std::optional<sockaddr_un> address = AddressOf(path);
  if (!address) return {};
  // Never blocks: the full queue of a stopped owner is no answer, not a wait.
  FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.Get() < 0 || ::connect(socket.Get(), AsAddress(*address), sizeof *address) != 0) return {};
  // Another user may have bound a name that an owner since gone once used.
  if (!PeerIsPlayer(socket.Get())) return {};
  if (::send(socket.Get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return {};
  std::string reply;
  while (reply.find('\n') == std::string::npos) {
    if (reply.size() > LongestReply || !ReadyBefore(socket.Get(), POLLIN, deadline)) return {};
    char bytes[64];
    const ssize_t got = ::recv(socket.Get(), bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return {reply.empty() ? Answer::Kind::HungUp : Answer::Kind::None, {}};
    reply.append(bytes, static_cast<std::size_t>(got));
  }
  if (reply == Reply) return {Answer::Kind::Ok, {}};
  const std::string_view said = std::string_view(reply).substr(0, reply.size() - 1);
  if (said.starts_with(ElsewhereReply) && said.substr(ElsewhereReply.size(), 1) == " ") {
    const std::string_view displays = said.substr(ElsewhereReply.size() + 1);
    return {Answer::Kind::Elsewhere, AreDisplays(displays) ? std::string(displays) : std::string()};
  }
  return {};
}

}  // namespace

std::string ThisCopysDisplays() {
  const auto named = [](const char* variable, bool x) {
    const char* value = std::getenv(variable);
    const std::string name = value != nullptr ? (x ? XDisplay(value) : std::string(value)) : std::string();
    return IsDisplayName(name) ? name : std::string();
  };
  return named("DISPLAY", true) + "|" + named("WAYLAND_DISPLAY", false);
}

bool SameDisplay(std::string_view one, std::string_view other) {
  const auto [oneX, oneWayland] = PartsOf(one);
  const auto [otherX, otherWayland] = PartsOf(other);
  // A copy that cannot tell where it runs is taken for one on the same display, as before.
  if ((oneX.empty() && oneWayland.empty()) || (otherX.empty() && otherWayland.empty())) return true;
  return (!oneX.empty() && oneX == otherX) || (!oneWayland.empty() && oneWayland == otherWayland);
}

std::string ShownDisplays(std::string_view displays) {
  const auto [x, wayland] = PartsOf(displays);
  if (x.empty() || wayland.empty()) return std::string(x.empty() ? wayland : x);
  return std::string(x) + ", " + std::string(wayland);
}

SingleCopy::SingleCopy(const std::string& settingsFile, const std::string& privateFolder)
    : lock_(settingsFile, privateFolder), privateFolder_(privateFolder) {}

SingleCopy::~SingleCopy() {
  // Still under the lock: no later copy can have taken the name over yet.
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
  if (!madeFolder_.empty()) ::rmdir(madeFolder_.c_str());
}

void SingleCopy::Serve(std::function<void(const std::string& token)> toFront, std::string displays) {
  // Without a lock file there is nowhere to tell a later copy where we
  // listen; and finding no lock either, it plays on by itself.
  if (lock_.Get() != OwnerLock::State::Held || !Listen()) return;
  toFront_ = std::move(toFront);
  displays_ = AreDisplays(displays) ? std::move(displays) : std::string();
  auto* listening = new QSocketNotifier(server_.Get(), QSocketNotifier::Read, this);
  connect(listening, &QSocketNotifier::activated, this, [this] { AcceptAll(); });
  // Only now, so that a later copy which reads it can connect.
  lock_.SetNote(NoteOf(socketPath_));
}

bool SingleCopy::Listen() {
  struct stat identity {};
  // Named by the lock file, so the next owner of the file replaces a socket a crash left.
  if (!privateFolder_.empty() && ::lstat(lock_.Path().c_str(), &identity) == 0 &&
      ListenAt(privateFolder_ + "/kriv-" + std::to_string(identity.st_dev) + "-" + std::to_string(identity.st_ino) +
               ".socket")) {
    return true;
  }
  // No private folder, or one whose path is too long for a socket: a new folder of our own.
  char folder[] = "/tmp/kriv-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return false;
  madeFolder_ = folder;
  if (ListenAt(madeFolder_ + "/socket")) return true;
  ::rmdir(madeFolder_.c_str());
  madeFolder_.clear();
  return false;
}

bool SingleCopy::ListenAt(const std::string& path) {
  const std::optional<sockaddr_un> address = AddressOf(path);
  // The note is one line.
  if (!address || path.find('\n') != std::string::npos) return false;
  FileDescriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (server.Get() < 0) return false;
  // The folder is the player's alone and we own the file: a socket under
  // this name is a crashed copy's. Its mode is left to the folder, as the
  // umask is the whole process's and other threads are making files.
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISSOCK(old.st_mode)) ::unlink(path.c_str());
  if (::bind(server.Get(), AsAddress(*address), sizeof *address) != 0) return false;
  // Room for as many again as may be served, waiting to be accepted.
  if (::listen(server.Get(), static_cast<int>(2 * MaxClients)) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  socketPath_ = path;
  server_ = std::move(server);
  return true;
}

void SingleCopy::AcceptAll() {
  for (;;) {
    FileDescriptor client(::accept4(server_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (client.Get() < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    if (clients_.size() >= MaxClients || !PeerIsPlayer(client.Get())) continue;
    const std::uint64_t id = ++lastClient_;
    auto* readable = new QSocketNotifier(client.Get(), QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, [this, id] { Read(id); });
    QTimer::singleShot(ClientTime, readable, [this, id] { Drop(id); });
    clients_.emplace(id, Client{std::move(client), {}, readable});
  }
}

void SingleCopy::Read(std::uint64_t id) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  Client& client = found->second;
  char bytes[64];
  const ssize_t got = ::recv(client.socket.Get(), bytes, sizeof bytes, 0);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (got > 0) client.said.append(bytes, static_cast<std::size_t>(got));
  // A copy asks in one short line, maybe in pieces; anything else ends the talk.
  const std::size_t end = client.said.find('\n');
  if (got > 0 && end == std::string::npos && client.said.size() < LongestRequest) return;
  const bool oneLine = end != std::string::npos && end + 1 == client.said.size() && end < LongestRequest;
  std::string line = oneLine ? client.said.substr(0, end) : std::string();
  // "front-on DISPLAYS TOKEN" is "front TOKEN" from a copy that says where it runs.
  std::optional<std::string> from;
  if (line.starts_with(RequestOn) && line.substr(RequestOn.size(), 1) == " ") {
    const std::string rest = line.substr(RequestOn.size() + 1);
    const std::string displays = rest.substr(0, rest.find(' '));
    if (AreDisplays(displays)) from = displays;
    line = from ? std::string(Request) + rest.substr(displays.size()) : std::string();
  }
  // Its token is held to the same length as in the older words.
  if (line.size() >= LongestOlderRequest) line.clear();
  const std::optional<std::string> token = oneLine ? TokenIn(line) : std::nullopt;
  if (token && from && !SameDisplay(*from, displays_)) {
    // The player is at another screen: this window is no use to them there.
    const std::string reply = std::string(ElsewhereReply) + " " + displays_ + "\n";
    [[maybe_unused]] const ssize_t sent = ::send(client.socket.Get(), reply.data(), reply.size(), MSG_NOSIGNAL);
  } else if (token) {
    if (toFront_) toFront_(*token);
    [[maybe_unused]] const ssize_t sent = ::send(client.socket.Get(), Reply.data(), Reply.size(), MSG_NOSIGNAL);
  }
  Drop(id);
}

void SingleCopy::Drop(std::uint64_t id) {
  const auto found = clients_.find(id);
  if (found == clients_.end()) return;
  // Deleted later, as this may run from the notifier's own signal.
  found->second.readable->setEnabled(false);
  found->second.readable->deleteLater();
  clients_.erase(found);
}

HandOver SingleCopy::AskOwnerToFront(const std::string& token, const std::string& displays,
                                     std::chrono::milliseconds within) const {
  const Clock::time_point deadline = Clock::now() + within;
  const std::string withToken = token.empty() ? std::string() : " " + token;
  // An older game hangs up on what it does not know; it is asked again at
  // once in the older words, and at last in the bare word.
  std::vector<std::string> lines;
  if (AreDisplays(displays)) lines.push_back(std::string(RequestOn) + " " + displays + withToken + "\n");
  if (!token.empty()) lines.push_back(std::string(Request) + withToken + "\n");
  lines.push_back(std::string(Request) + "\n");
  std::size_t asking = 0;
  for (;;) {
    // An owner still starting has not yet written its note, or not yet the new one.
    const auto path = SocketInNote(lock_.OwnersNote());
    const Answer answer = path ? AskAt(*path, lines[asking], deadline) : Answer{};
    if (answer.Is == Answer::Kind::Ok) return {HandOver::Result::Brought, {}};
    if (answer.Is == Answer::Kind::Elsewhere) return {HandOver::Result::Elsewhere, answer.Displays};
    if (answer.Is == Answer::Kind::HungUp && asking + 1 < lines.size()) {
      ++asking;
      continue;
    }
    if (Clock::now() + RetryPause >= deadline) return {};
    std::this_thread::sleep_for(RetryPause);
  }
}

int HandOverToOwner(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform,
                    const std::string& token, const std::string& displays) {
  const HandOver handed = copy.AskOwnerToFront(token, displays);
  if (handed.Came == HandOver::Result::Elsewhere) {
    // Shown here, where the player is, rather than ending unseen.
    const std::string where = ShownDisplays(handed.OwnersDisplays);
    platform.MessageBox(where.empty()
                            ? GameLines(Tr("Kriv is already running for you on another display.\nClose it there, then "
                                           "start Kriv again here."))
                            : Format(GameLines(Tr("Kriv is already running for you on another display (%1).\nClose it "
                                                  "there, then start Kriv again here.")),
                                     {where}),
                        MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  } else if (!handed) {
    platform.MessageBox(
        Format(GameLines(Tr("Another copy of Kriv is using %1,\nbut it does not answer. Close that copy, then "
                            "start Kriv again.")),
               {PathForDisplay(settingsFile)}),
        MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  }
  return 0;
}

void WarnWhenUnlocked(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform) {
  std::string text;
  if (copy.Lock().Get() == OwnerLock::State::Unavailable) {
    text = Format(GameLines(Tr("Kriv cannot lock %1,\nso another copy of Kriv started on it may overwrite this "
                               "one's statistics.")),
                  {PathForDisplay(settingsFile)});
  } else if (copy.Lock().Movable()) {
    text = Format(GameLines(Tr("Others may write the folder of %1,\nand Kriv has no private folder to keep its lock "
                               "where they cannot move it, so another copy of Kriv started on it may overwrite this "
                               "one's statistics.")),
                  {PathForDisplay(settingsFile)});
  } else {
    return;
  }
  platform.MessageBox(text, MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
}

}  // namespace kriv::qt
