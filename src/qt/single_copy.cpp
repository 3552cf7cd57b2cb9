// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "base/path_display.h"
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

// A plain Unix socket and QtCore's notifier: QtNetwork would bring a dozen
// libraries into every start for one line of talk.
namespace kriv::qt {
namespace {

using Clock = std::chrono::steady_clock;

// A later copy says "front", then a space and its launch token if it has
// one, then a newline; an owner of an older game knows only the bare word.
constexpr std::string_view Request = "front";
constexpr std::size_t LongestRequest = Request.size() + 1 + MaxLaunchToken + 1;
constexpr std::string_view Reply = "ok\n";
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

bool ReadableBefore(int socket, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{socket, POLLIN, 0};
    const int result = ::poll(&entry, 1, static_cast<int>(left));
    if (result < 0 && errno == EINTR) continue;
    return result == 1;
  }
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

enum class Answer { Ok, HungUp, None };

Answer AskAt(const std::string& path, const std::string& line, Clock::time_point deadline) {
  const std::optional<sockaddr_un> address = AddressOf(path);
  if (!address) return Answer::None;
  // Never blocks: the full queue of a stopped owner is no answer, not a wait.
  FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.Get() < 0 || ::connect(socket.Get(), AsAddress(*address), sizeof *address) != 0) return Answer::None;
  // Another user may have bound a name that an owner since gone once used.
  if (!PeerIsPlayer(socket.Get())) return Answer::None;
  if (::send(socket.Get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
    return Answer::None;
  }
  std::string reply;
  while (reply.size() < Reply.size()) {
    if (!ReadableBefore(socket.Get(), deadline)) return Answer::None;
    char bytes[8];
    const ssize_t got = ::recv(socket.Get(), bytes, sizeof bytes, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return reply.empty() ? Answer::HungUp : Answer::None;
    reply.append(bytes, static_cast<std::size_t>(got));
  }
  return reply == Reply ? Answer::Ok : Answer::None;
}

}  // namespace

SingleCopy::SingleCopy(const std::string& settingsFile, const std::string& privateFolder)
    : lock_(settingsFile, privateFolder), privateFolder_(privateFolder) {}

SingleCopy::~SingleCopy() {
  // Still under the lock: no later copy can have taken the name over yet.
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
  if (!madeFolder_.empty()) ::rmdir(madeFolder_.c_str());
}

void SingleCopy::Serve(std::function<void(const std::string& token)> toFront) {
  // Without a lock file there is nowhere to tell a later copy where we
  // listen; and finding no lock either, it plays on by itself.
  if (lock_.Get() != OwnerLock::State::Held || !Listen()) return;
  toFront_ = std::move(toFront);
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
  const std::optional<std::string> token =
      oneLine ? TokenIn(std::string_view(client.said).substr(0, end)) : std::nullopt;
  if (token) {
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

bool SingleCopy::AskOwnerToFront(const std::string& token, std::chrono::milliseconds within) const {
  const Clock::time_point deadline = Clock::now() + within;
  std::string line = std::string(Request) + (token.empty() ? std::string() : " " + token) + "\n";
  for (;;) {
    // An owner still starting has not yet written its note, or not yet the new one.
    const auto path = SocketInNote(lock_.OwnersNote());
    const Answer answer = path ? AskAt(*path, line, deadline) : Answer::None;
    if (answer == Answer::Ok) return true;
    // An older game hangs up on a token; it is asked again at once without.
    if (answer == Answer::HungUp && line.size() > Request.size() + 1) {
      line = std::string(Request) + "\n";
      continue;
    }
    if (Clock::now() + RetryPause >= deadline) return false;
    std::this_thread::sleep_for(RetryPause);
  }
}

int HandOverToOwner(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform,
                    const std::string& token) {
  if (!copy.AskOwnerToFront(token)) {
    platform.MessageBox(
        Format(GameLines(Tr("Another copy of Kriv is using %1,\nbut it does not answer. Close that copy, then "
                            "start Kriv again.")),
               {PathForDisplay(settingsFile)}),
        MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  }
  return 0;
}

void WarnWhenUnlocked(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform) {
  if (copy.Lock().Get() != OwnerLock::State::Unavailable) return;
  platform.MessageBox(
      Format(GameLines(Tr("Kriv cannot lock %1,\nso another copy of Kriv started on it may overwrite this "
                          "one's statistics.")),
             {PathForDisplay(settingsFile)}),
      MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
}

}  // namespace kriv::qt
