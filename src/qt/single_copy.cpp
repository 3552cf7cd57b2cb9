// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "qt/platform_qt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

// A plain Unix socket and QtCore's notifier: QtNetwork would bring a dozen
// libraries into every start for one line of talk.
namespace kriv::qt {
namespace {

constexpr std::string_view Request = "front\n";
constexpr std::string_view Reply = "ok\n";
// Long enough for a copy busy drawing, short enough for a player waiting.
constexpr int AnswerMilliseconds = 3000;

// One name for every copy on the same file, private to the user: the
// socket lives in the user's runtime folder where there is one.
std::string ServerName(const std::string& settingsFile) {
  const QString folder =
      QFileInfo(QFile::decodeName(QByteArray::fromStdString(settingsFile))).absoluteDir().absolutePath();
  const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
  QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) runtime = QDir::tempPath();
  std::string name = QFile::encodeName(runtime).toStdString() + "/kriv-" + std::to_string(::getuid()) + "-" +
                     hash.left(16).toStdString();
  // A socket's path must fit its address; a very long runtime folder gives way.
  if (name.size() >= sizeof(sockaddr_un::sun_path)) name = "/tmp" + name.substr(name.rfind('/'));
  return name;
}

sockaddr_un AddressOf(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.c_str(), std::min(name.size(), sizeof address.sun_path - 1));
  return address;
}

bool Connect(int fd, const sockaddr_un& address) {
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Waits for fd to be ready for events, up to the answer time.
bool Ready(int fd, short events) {
  pollfd entry{fd, events, 0};
  int result = 0;
  do {
    result = ::poll(&entry, 1, AnswerMilliseconds);
  } while (result < 0 && errno == EINTR);
  return result == 1 && (entry.revents & events) != 0;
}

}  // namespace

SingleCopy::SingleCopy(const std::string& settingsFile) : lock_(settingsFile), name_(ServerName(settingsFile)) {}

SingleCopy::~SingleCopy() {
  // Still under the lock: no later copy can have taken the name over yet.
  if (server_.Get() >= 0) ::unlink(name_.c_str());
}

void SingleCopy::Serve(std::function<void()> toFront) {
  if (lock_.Get() != OwnerLock::State::Held) return;
  toFront_ = std::move(toFront);
  // We own the file, so a socket left under this name is a crashed copy's.
  ::unlink(name_.c_str());
  FileDescriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  const sockaddr_un address = AddressOf(name_);
  const mode_t mask = ::umask(0077);  // for the user alone
  const bool bound =
      server.Get() >= 0 && ::bind(server.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound || ::listen(server.Get(), 4) != 0) return;
  server_ = std::move(server);
  auto* listening = new QSocketNotifier(server_.Get(), QSocketNotifier::Read, this);
  connect(listening, &QSocketNotifier::activated, this, [this] {
    int client = -1;
    while ((client = ::accept4(server_.Get(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0) Answer(client);
  });
}

void SingleCopy::Answer(int client) {
  FileDescriptor socket(client);
  // A copy asks in one short line, at once; one that does not is dropped.
  char request[16] = {};
  if (!Ready(socket.Get(), POLLIN)) return;
  const ssize_t got = ::recv(socket.Get(), request, sizeof request, 0);
  if (got <= 0 || std::string_view(request, static_cast<std::size_t>(got)) != Request) return;
  if (toFront_) toFront_();
  [[maybe_unused]] const ssize_t sent = ::send(socket.Get(), Reply.data(), Reply.size(), MSG_NOSIGNAL);
}

bool SingleCopy::AskOwnerToFront() const {
  FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0 || !Connect(socket.Get(), AddressOf(name_))) return false;
  if (::send(socket.Get(), Request.data(), Request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(Request.size())) {
    return false;
  }
  char reply[8] = {};
  if (!Ready(socket.Get(), POLLIN)) return false;
  const ssize_t got = ::recv(socket.Get(), reply, sizeof reply, 0);
  return got > 0 && std::string_view(reply, static_cast<std::size_t>(got)) == Reply;
}

int HandOverToOwner(const SingleCopy& copy, const std::string& settingsFile, QtPlatform& platform) {
  if (!copy.AskOwnerToFront()) {
    platform.MessageBox("Another copy of Kriv is using " + settingsFile +
                            ",\rbut it does not answer. Close that copy, then start Kriv again.",
                        MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  }
  return 0;
}

}  // namespace kriv::qt
