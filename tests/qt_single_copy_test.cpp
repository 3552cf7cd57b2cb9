// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/single_copy.h"

#include "fixtures.h"
#include "qt/activation.h"
#include "recording_platform.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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

// Sets a variable of the environment, or takes it out for null, for as
// long as it lives; then puts back what was there.
class EnvironmentVariable {
 public:
  explicit EnvironmentVariable(const char* name) : name_(name) {
    if (const char* now = std::getenv(name)) before_ = now;
  }
  ~EnvironmentVariable() { Set(before_ ? before_->c_str() : nullptr); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
  void Set(const char* value) const {
    if (value != nullptr) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// An owner on a settings file of the test's, its socket in a folder of the
// test's that stands for the runtime folder.
class SingleCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Owner());
    owner.Serve([this](const std::string& token) { tokens.push_back(token); }, OwnersDisplays);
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

  // The owner's session, under Wayland with an X server beside it.
  static constexpr const char* OwnersDisplays = ":0|wayland-0";

  TempDir settings;
  TempDir runtime;
  std::string file = (settings.Path() / "KRIV.INI").string();
  qt::SingleCopy owner{file, runtime.Path().string()};
  std::vector<std::string> tokens;  // one for each time the owner came to the front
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
    answered = static_cast<bool>(later.AskOwnerToFront());
    took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  });
  EXPECT_TRUE(answered);
  // Well within the time one silent connection is given, which a copy
  // waiting on them in turn would wait at least.
  EXPECT_LT(took, qt::SingleCopy::ClientTime / 2);
  EXPECT_EQ(tokens.size(), 1U);
  // Each silent one is let go in its time, so none keeps a place for good.
  const int letGo = static_cast<int>(3 * qt::SingleCopy::ClientTime.count());
  WhileServing([&] {
    for (const FileDescriptor& socket : silent) EXPECT_TRUE(ClosedWithin(socket.Get(), letGo));
  });

  // With every place taken, one more is sent away at once.
  silent.clear();
  while (silent.size() < qt::SingleCopy::MaxClients) silent.push_back(ConnectTo(path));
  const FileDescriptor beyond = ConnectTo(path);
  WhileServing(
      [&] { EXPECT_TRUE(ClosedWithin(beyond.Get(), static_cast<int>(qt::SingleCopy::ClientTime.count() / 2))); });
}

// What the owner hears is outside input: a token it cannot vouch for is
// dropped and the copy still answered; a line it does not know goes unanswered.
TEST_F(SingleCopyTest, TheOwnerTakesOnlyAGoodTokenFromALine) {
  const std::string longest(qt::MaxLaunchToken, 't');
  const struct {
    std::string line;
    bool answered;
    std::string token;
  } cases[] = {
      {"front\n", true, ""},
      {"front kriv-1234-host_TIME5678\n", true, "kriv-1234-host_TIME5678"},
      {"front " + longest + "\n", true, longest},
      {"front two words\n", true, ""},
      {"front quote\"\n", true, ""},
      {"front back\\slash\n", true, ""},
      {"front bell\a\n", true, ""},
      {"front caf\xc3\xa9\n", true, ""},
      {"front " + longest + "t\n", false, ""},
      {"frontal\n", false, ""},
      {"front\nfront\n", false, ""},
      // From a copy that says where it runs: the same session, either display in common.
      {"front-on :0| kriv-1\n", true, "kriv-1"},
      {"front-on |wayland-0\n", true, ""},
      {"front-on :0|wayland-0 two words\n", true, ""},
      {"front-on |\n", true, ""},
      {"front-on :0\n", false, ""},
      {"front-on :0|" + std::string(256, 'w') + "\n", false, ""},
      {"front-on :0|caf\xc3\xa9\n", false, ""},
  };
  const std::string path = SocketPath();
  for (const auto& [sent, answered, token] : cases) {
    const std::string& line = sent;  // clang 14 lets no lambda capture a structured binding
    tokens.clear();
    std::string reply;
    WhileServing([&] {
      const FileDescriptor socket = ConnectTo(path);
      ASSERT_EQ(::send(socket.Get(), line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
      char bytes[8];
      pollfd entry{socket.Get(), POLLIN, 0};
      while (::poll(&entry, 1, 3000) == 1) {
        const ssize_t got = ::recv(socket.Get(), bytes, sizeof bytes, 0);
        if (got <= 0) break;
        reply.append(bytes, static_cast<std::size_t>(got));
      }
    });
    EXPECT_EQ(reply, answered ? "ok\n" : "") << line;
    EXPECT_EQ(tokens, answered ? std::vector<std::string>{token} : std::vector<std::string>{}) << line;
  }
}

TEST_F(SingleCopyTest, ALaterCopyHandsOverItsTokenOrNone) {
  const qt::SingleCopy later = Later();
  WhileServing([&] {
    EXPECT_TRUE(later.AskOwnerToFront("kriv-1234-host_TIME5678", ":0|wayland-0"));
    EXPECT_TRUE(later.AskOwnerToFront());
  });
  EXPECT_EQ(tokens, (std::vector<std::string>{"kriv-1234-host_TIME5678", ""}));
}

// The same player in another session, as on a VNC display: the owner stays
// where it is and says where that is, and the later copy says it there.
TEST_F(SingleCopyTest, ALaterCopyOnAnotherDisplayIsToldWhereTheGameRuns) {
  const qt::SingleCopy later = Later();
  qt::HandOver handed;
  WhileServing([&] { handed = later.AskOwnerToFront("kriv-9", ":1|"); });
  EXPECT_EQ(handed.Came, qt::HandOver::Result::Elsewhere);
  EXPECT_EQ(handed.OwnersDisplays, OwnersDisplays);
  EXPECT_TRUE(tokens.empty()) << "the owner came to the front on its own display";

  RecordingPlatform platform;
  int code = -1;
  WhileServing([&] { code = qt::HandOverToOwner(later, file, platform, "", ":1|"); });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(platform.boxes.size(), 1U);
  EXPECT_EQ(platform.boxes[0].text,
            "Kriv is already running for you on another display (:0, wayland-0).\rClose it there, then start Kriv "
            "again here.");
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Information);
  EXPECT_TRUE(tokens.empty());
}

// A copy that brought the game up ends without a word; one that found no
// owner answering says so, as it has nothing else to show.
TEST_F(SingleCopyTest, ALaterCopySpeaksOnlyWhenTheOwnerDoesNotAnswer) {
  const qt::SingleCopy later = Later();
  RecordingPlatform platform;
  int code = -1;
  WhileServing([&] { code = qt::HandOverToOwner(later, file, platform, "kriv-7", ":0|"); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(tokens, std::vector<std::string>{"kriv-7"});

  // Gone from its socket, as a stopped owner's queue is no answer either.
  ASSERT_EQ(::unlink(SocketPath().c_str()), 0);
  code = qt::HandOverToOwner(later, file, platform, "kriv-8", ":0|");
  EXPECT_EQ(code, 0);
  ASSERT_EQ(platform.boxes.size(), 1U);
  EXPECT_EQ(platform.boxes[0].text, "Another copy of Kriv is using " + file +
                                        ",\rbut it does not answer. Close that copy, then start Kriv again.");
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Information);
  EXPECT_EQ(tokens, std::vector<std::string>{"kriv-7"});
}

TEST(Displays, EachCopySaysWhereItRunsAndTwoOnOneScreenAgree) {
  const struct {
    const char* x;
    const char* wayland;
    std::string displays;
  } cases[] = {
      {":0", "wayland-0", ":0|wayland-0"},
      {":0.0", nullptr, ":0|"},
      {"unix:1.2", nullptr, ":1|"},
      {"localhost:10.0", nullptr, "localhost:10|"},
      {nullptr, "wayland-1", "|wayland-1"},
      {":0", "two words", ":0|"},
      {nullptr, nullptr, "|"},
  };
  const EnvironmentVariable xDisplay("DISPLAY");
  const EnvironmentVariable waylandDisplay("WAYLAND_DISPLAY");
  for (const auto& [x, wayland, displays] : cases) {
    xDisplay.Set(x);
    waylandDisplay.Set(wayland);
    EXPECT_EQ(qt::ThisCopysDisplays(), displays) << (x ? x : "none") << ", " << (wayland ? wayland : "none");
  }

  EXPECT_TRUE(qt::SameDisplay(":0|wayland-0", ":0|"));
  EXPECT_TRUE(qt::SameDisplay(":0|wayland-0", "|wayland-0"));
  EXPECT_FALSE(qt::SameDisplay(":0|wayland-0", ":1|"));
  EXPECT_FALSE(qt::SameDisplay(":1|", "|wayland-0"));
  EXPECT_FALSE(qt::SameDisplay(":0|", ":1|")) << "two X sessions, neither under Wayland";
  EXPECT_FALSE(qt::SameDisplay("|wayland-0", "|wayland-1"));
  EXPECT_TRUE(qt::SameDisplay("|", ":1|")) << "a copy that cannot tell is taken for the same";
  EXPECT_EQ(qt::ShownDisplays(":0|"), ":0");
  EXPECT_EQ(qt::ShownDisplays("|wayland-1"), "wayland-1");
}

// An owner of an older game, still running as the game is upgraded, hangs
// up on anything but the bare word.
TEST_F(SingleCopyTest, AnOlderOwnerIsAskedAgainWithoutTheToken) {
  const std::string path = SocketPath();
  ASSERT_EQ(::unlink(path.c_str()), 0);
  const FileDescriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_un address = AddressOf(path);
  ASSERT_EQ(::bind(server.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(server.Get(), 8), 0);
  std::vector<std::string> heard;
  std::thread older([&] {
    pollfd entry{server.Get(), POLLIN, 0};
    while (::poll(&entry, 1, 2000) == 1) {
      const FileDescriptor client(::accept(server.Get(), nullptr, nullptr));
      char bytes[64];
      const ssize_t got = ::recv(client.Get(), bytes, sizeof bytes, 0);
      heard.emplace_back(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
      if (heard.back() == Request) {
        [[maybe_unused]] const auto sent = ::send(client.Get(), "ok\n", 3, MSG_NOSIGNAL);
        return;
      }
    }
  });
  EXPECT_TRUE(Later().AskOwnerToFront("kriv-1234", ":0|"));
  older.join();
  EXPECT_EQ(heard, (std::vector<std::string>{"front-on :0| kriv-1234\n", "front kriv-1234\n", Request}));
}

// In a folder the player's group may write, another in the group moves the
// lock file aside and puts a link in its place: a later copy still finds
// the owner, by its lock and note in the private folder, and brings it up.
TEST_F(SingleCopyTest, ALockFileMovedAsideInASharedFolderStillLeadsToTheOwner) {
  TempDir games;
  if (!GiveToAnotherGroup(games.Path())) GTEST_SKIP() << "the test's user is in no group to share a folder with";
  ASSERT_EQ(::chmod(games.Path().c_str(), 02775), 0);
  const std::string shared = (games.Path() / "KRIV.INI").string();
  qt::SingleCopy sharedOwner(shared, runtime.Path().string());
  ASSERT_TRUE(sharedOwner.Owner());
  std::vector<std::string> broughtUp;
  sharedOwner.Serve([&broughtUp](const std::string& token) { broughtUp.push_back(token); }, OwnersDisplays);
  fs::rename(games.Path() / ".KRIV.INI.lock", games.Path() / "aside");
  fs::create_symlink("/dev/null", games.Path() / ".KRIV.INI.lock");

  const qt::SingleCopy later(shared, runtime.Path().string());
  EXPECT_FALSE(later.Owner());
  WhileServing([&] { EXPECT_TRUE(later.AskOwnerToFront("kriv-5678", ":0|")); });
  EXPECT_EQ(broughtUp, std::vector<std::string>{"kriv-5678"});
  EXPECT_TRUE(sharedOwner.Lock().Confirm()) << "the owner's saves stopped";
}

TEST(LaunchToken, TheLaunchersTokenIfGoodWaylandsFirst) {
  const struct {
    const char* wayland;
    const char* x11;
    std::string token;
  } cases[] = {
      {"wayland-token", "x11-id_TIME1", "wayland-token"},
      {nullptr, "x11-id_TIME1", "x11-id_TIME1"},
      {"two words", "x11-id_TIME1", "x11-id_TIME1"},
      {"", nullptr, ""},
      {nullptr, nullptr, ""},
  };
  const EnvironmentVariable activation("XDG_ACTIVATION_TOKEN");
  const EnvironmentVariable startup("DESKTOP_STARTUP_ID");
  for (const auto& [wayland, x11, token] : cases) {
    activation.Set(wayland);
    startup.Set(x11);
    EXPECT_EQ(qt::LaunchToken(), token) << (wayland ? wayland : "none") << ", " << (x11 ? x11 : "none");
  }
}

// Qt's Wayland platform reads the token as the window asks for the focus.
TEST(LaunchToken, SetForTheActivationOnWaylandOnly) {
  const struct {
    const char* platform;
    std::string token;
    const char* during;
  } cases[] = {
      {"wayland", "kriv-1234", "kriv-1234"},
      {"wayland", "", nullptr},
      {"xcb", "kriv-1234", nullptr},
  };
  for (const auto& [platform, token, during] : cases) {
    {
      const qt::WaylandToken set(token, platform);
      const char* now = std::getenv("XDG_ACTIVATION_TOKEN");
      EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt,
                during != nullptr ? std::optional<std::string>(during) : std::nullopt)
          << platform << " " << token;
    }
    EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr) << "left behind on " << platform;
  }
}

// A later copy's request brings back a game the player had minimised.
TEST(BringToFront, AMinimisedWindowComesBackActive) {
  QWidget window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  qt::BringToFront(&window, "");
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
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
          if (socket.Get() < 0) return 2;
          // The owner may hang up before the request is even sent.
          if (::send(socket.Get(), Request, sizeof Request - 1, MSG_NOSIGNAL) < 0)
            return errno == EPIPE || errno == ECONNRESET ? 0 : 2;
          return ClosedWithin(socket.Get(), 3000) ? 0 : 1;
        },
        true);
  });
  EXPECT_EQ(code, 0) << "the owner answered another user";
  EXPECT_TRUE(tokens.empty());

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
  EXPECT_FALSE(Later().AskOwnerToFront("", "", milliseconds(200)));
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

  // A lock that others may move aside, and no private folder to hold it too.
  fs::create_directory(dir.Path() / "shared");
  ASSERT_EQ(::chmod((dir.Path() / "shared").c_str(), 01777), 0);
  const std::string movable = (dir.Path() / "shared" / "KRIV.INI").string();
  qt::WarnWhenUnlocked(qt::SingleCopy(movable, ""), movable, platform);
  ASSERT_EQ(platform.boxes.size(), 2U);
  EXPECT_EQ(platform.boxes[1].text, "Others may write the folder of " + movable +
                                        ",\rand Kriv has no private folder to keep its lock where they cannot move "
                                        "it, so another copy of Kriv started on it may overwrite this one's "
                                        "statistics.");
  const TempDir runtime;
  qt::WarnWhenUnlocked(qt::SingleCopy(movable, runtime.Path().string()), movable, platform);
  EXPECT_EQ(platform.boxes.size(), 2U) << "a lock also held in the private folder needs no word";
}

}  // namespace
}  // namespace kriv::test
