// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "qt/platform_qt.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace kriv::qt {
namespace {

constexpr char Request[] = "front\n";
constexpr char Answer[] = "ok\n";
// Long enough for a copy busy drawing, short enough for a player waiting.
constexpr int AnswerMilliseconds = 3000;

// One name for every copy on the same file, private to the user: the
// socket lives in the user's runtime folder where there is one.
QString ServerName(const std::string& settingsFile) {
  const QString folder =
      QFileInfo(QFile::decodeName(QByteArray::fromStdString(FollowLinks(settingsFile)))).absoluteDir().absolutePath();
  const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
  QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  if (runtime.isEmpty() || !QFileInfo(runtime).isDir()) runtime = QDir::tempPath();
  return runtime + QStringLiteral("/kriv-") + QString::number(::getuid()) + QLatin1Char('-') +
         QString::fromLatin1(hash.left(16));
}

}  // namespace

SingleCopy::SingleCopy(const std::string& settingsFile) : lock_(settingsFile), name_(ServerName(settingsFile)) {}

void SingleCopy::Serve(std::function<void()> toFront) {
  if (lock_.Get() != FolderLock::State::Held) return;
  toFront_ = std::move(toFront);
  // We own the file, so a socket left under this name is a crashed copy's.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) return;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) return;
        if (socket->readLine() == QByteArray(Request) && toFront_) toFront_();
        socket->write(Answer);
        socket->flush();
      });
    }
  });
}

bool SingleCopy::AskOwnerToFront() const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(AnswerMilliseconds)) return false;
  socket.write(Request);
  if (!socket.waitForBytesWritten(AnswerMilliseconds)) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(AnswerMilliseconds)) return false;
  }
  return socket.readLine() == QByteArray(Answer);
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
