// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "fixtures.h"
#include "recording_platform.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace kriv::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char Request[] = "front\n";

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), std::min(path.size(), sizeof address.sun_path - 1));
  return address;
}

FileDescriptor ConnectTo(const std::string& path) {
  FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = AddressOf(path);
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) socket.Close();
  return socket;
}

// True when the other end hangs up within timeout ms, having said nothing
// (a reset, when it left what we sent unread).
bool ClosedWithin(int socket, int timeout) {
  pollfd entry{socket, POLLIN, 0};
  char byte = 0;
  return ::poll(&entry, 1, timeout) == 1 && ::recv(socket, &byte, 1, 0) <= 0;
}

// An owner on a settings file of the test's, its socket in a folder of the
// test's that stands for the runtime folder.
class SingleCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Owner());
    owner.Serve([this] { ++fronted; });
  }

  // Where the owner listens, as its note tells a later copy.
  [[nodiscard]] std::string SocketPath() const {
    const auto note = OwnerLock(file, runtime.Path().string()).OwnersNote();
    return note ? note->substr(note->find(' ') + 1) : std::string();
  }
  [[nodiscard]] qt::SingleCopy Later() const { return qt::SingleCopy(file, runtime.Path().string()); }

  // Runs talk on a thread of its own while the game's event loop serves the owner.
  static void WhileServing(const std::function<void()>& talk) {
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    std::atomic<bool> done = false;
    std::thread talking([&] {
      talk();
      done = true;
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    talking.join();
    EXPECT_TRUE(done) << "still talking after 10 s";
  }

  TempDir settings;
  TempDir runtime;
  std::string file = (settings.Path() / "KRIV.INI").string();
  qt::SingleCopy owner{file, runtime.Path().string()};
  int fronted = 0;
};

TEST_F(SingleCopyTest, SilentConnectionsKeepNoLaterCopyWaiting) {
  // Ten that say nothing, as a copy stopped halfway through asking would.
  const std::string path = SocketPath();
  std::vector<FileDescriptor> silent;
  for (int i = 0; i < 10; ++i) {
    silent.push_back(ConnectTo(path));
    ASSERT_GE(silent.back().Get(), 0);
  }
  const qt::SingleCopy later = Later();
  ASSERT_FALSE(later.Owner());
  bool answered = false;
  milliseconds took{};
  WhileServing([&] {
    const auto start = std::chrono::steady_clock::now();
    answered = later.AskOwnerToFront();
    took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  });
  EXPECT_TRUE(answered);
  EXPECT_LT(took, milliseconds(100));
  EXPECT_EQ(fronted, 1);
  // Each silent one is let go in its time, so none keeps a place for good.
  const int letGo = static_cast<int>(3 * qt::SingleCopy::ClientTime.count());
  WhileServing([&] {
    for (const FileDescriptor& socket : silent) EXPECT_TRUE(ClosedWithin(socket.Get(), letGo));
  });

  // With every place taken, one more is sent away at once.
  silent.clear();
  while (silent.size() < qt::SingleCopy::MaxClients) silent.push_back(ConnectTo(path));
  const FileDescriptor beyond = ConnectTo(path);
  WhileServing([&] { EXPECT_TRUE(ClosedWithin(beyond.Get(), 300)); });
}

// Root may act as another user, whom no mode of ours keeps out.
TEST_F(SingleCopyTest, NeitherEndTalksToAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const std::string path = SocketPath();
  ASSERT_EQ(::chmod(runtime.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  int code = -1;
  WhileServing([&] {
    code = RunInChild(
        [&path] {
          const FileDescriptor socket = ConnectTo(path);
          if (socket.Get() < 0 || ::send(socket.Get(), Request, sizeof Request - 1, MSG_NOSIGNAL) < 0) return 2;
          return ClosedWithin(socket.Get(), 3000) ? 0 : 1;
        },
        true);
  });
  EXPECT_EQ(code, 0) << "the owner answered another user";
  EXPECT_EQ(fronted, 0);

  // Another user's listener, answering anything, at the name the note gives.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::thread listener([&] {
    code = RunInChild(
        [&] {
          const FileDescriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
          const sockaddr_un address = AddressOf(path);
          if (::bind(server.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
              ::listen(server.Get(), 8) != 0 || ::write(ready[1], "y", 1) != 1) {
            return 2;
          }
          pollfd entry{server.Get(), POLLIN, 0};
          while (::poll(&entry, 1, 500) == 1) {
            const FileDescriptor client(::accept(server.Get(), nullptr, nullptr));
            [[maybe_unused]] const auto sent = ::send(client.Get(), "ok\n", 3, MSG_NOSIGNAL);
          }
          return 0;
        },
        true);
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(Later().AskOwnerToFront(milliseconds(200)));
  listener.join();
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(code, 0);
}

TEST(SingleCopyUnlocked, SaysOnceThatAnotherCopyMayOverwriteAndPlaysOn) {
  TempDir dir;
  // Where the lock file would go, and no private folder to fall back on.
  fs::create_directory(dir.Path() / ".KRIV.INI.lock");
  const std::string file = (dir.Path() / "KRIV.INI").string();
  const qt::SingleCopy unlocked(file, "");
  EXPECT_TRUE(unlocked.Owner());
  RecordingPlatform platform;
  qt::WarnWhenUnlocked(unlocked, file, platform);
  ASSERT_EQ(platform.boxes.size(), 1U);
  EXPECT_EQ(
      platform.boxes[0].text,
      "Kriv cannot lock " + file + ",\rso another copy of Kriv started on it may overwrite this one's statistics.");
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Information);

  const std::string lockable = (dir.Path() / "own" / "KRIV.INI").string();
  qt::WarnWhenUnlocked(qt::SingleCopy(lockable, ""), lockable, platform);
  EXPECT_EQ(platform.boxes.size(), 1U) << "a held lock needs no word";
}

}  // namespace
}  // namespace kriv::test
