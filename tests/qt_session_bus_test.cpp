// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/session_bus.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace kriv::test {
namespace {

namespace fs = std::filesystem;

// A socket file at path, as a running bus leaves it.
void MakeSocket(const fs::path& path) {
  // Binding creates the file, and closing the descriptor doesn't remove it. What stays behind is a
  // real socket file with no listener, so a later connect to it is refused.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and at most all but its last byte is filled, so the path always ends
  // in a NUL.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(fd);
}

// The program is an empty file, so the cases differ only in which folder holds it and whether its
// mode allows running it.
void MakeProgram(const test::TempDir& dir, const std::string& folder, fs::perms perms) {
  fs::create_directories(dir.Path() / folder);
  fs::permissions(dir.Write(folder + "/dbus-launch", ""), perms);
}

TEST(SessionBus, WithinReachOnlyWhereLibdbusWouldFindOrStartOne) {
  const fs::perms runnable = fs::perms::owner_all;
  // No execute bit for anyone: even root, whom read and write modes don't stop, may not run such a
  // file.
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* what;
    bool address;
    const char* runtimeBus;  // "", "socket", "file", "others"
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
    // Giving a file to another user takes root, so this case is passed over for anyone else.
    if (std::string_view(c.runtimeBus) == "others" && ::geteuid() != 0) continue;
    // A new folder for each case, so no socket or launcher is left over from the one before.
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
    // Does nothing if MakeProgram already made the folder. In the other cases it leaves an empty
    // one, so there the launcher is missing from a folder that exists.
    fs::create_directories(dir.Path() / "bin");

    // path1 is never created and the launcher goes into path2, so the PATH case passes only if the
    // search goes on beyond a missing entry.
    std::map<std::string, std::string> env{
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"PATH", (dir.Path() / "path1").string() + ":" + (dir.Path() / "path2").string()},
    };
    // Nothing listens at this address, yet the case expects true: having an address is enough
    // here, whether or not it answers.
    if (c.address) env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nowhere";
    // Stands in for getenv, with null for an unset name. The pointers lead into env, which is not
    // changed after this and outlives places.
    const qt::SessionBusPlaces places{[&env](const char* name) {
                                        const auto found = env.find(name);
                                        return found == env.end() ? nullptr : found->second.c_str();
                                      },
                                      (dir.Path() / "bin").string()};
    EXPECT_EQ(qt::SessionBusWithinReach(places), c.withinReach) << c.what;
  }
}

// A listening socket at a name: silent (it never accepts, so a client's
// connect lands in its queue and hears nothing), or a bus that answers the
// first line it is sent, once.
class FakeBus {
 public:
  FakeBus(const std::string& name, bool abstract, bool answers) {
    server_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name is marked by a leading NUL. The zeroed address already holds it, so the
    // name goes in from the second byte.
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    // Every byte within the length counts in an abstract name, so passing the whole struct would
    // bind a name padded with zeros that no client asks for. With sun_path at offset 2, a
    // five-letter name gives 2+1+5 = 8 when abstract, and 2+5+1 = 8 as a path with its final NUL.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    bound_ = ::bind(server_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(server_, 4) == 0;
    if (answers && bound_) {
      answering_ = std::thread([this] {
        // Fails once the destructor shuts the listening socket down, which is how the thread ends
        // if no client ever came.
        const int client = ::accept(server_, nullptr, nullptr);
        if (client < 0) return;
        char bytes[128];
        if (::recv(client, bytes, sizeof bytes, 0) > 0) {
          // MSG_NOSIGNAL turns a client that has already hung up into a failed send; otherwise
          // SIGPIPE would end the whole test program.
          [[maybe_unused]] const auto sent = ::send(client, "OK 1234abcd\r\n", 13, MSG_NOSIGNAL);
        }
        ::close(client);
      });
    }
  }
  // The order matters: shutdown wakes a thread still waiting in accept, join waits for it to
  // finish with server_, and only then is the descriptor closed.
  ~FakeBus() {
    ::shutdown(server_, SHUT_RDWR);
    if (answering_.joinable()) answering_.join();
    ::close(server_);
  }
  // The answering thread holds this, so the object must stay where it was built.
  FakeBus(const FakeBus&) = delete;
  FakeBus& operator=(const FakeBus&) = delete;
  [[nodiscard]] bool Bound() const { return bound_; }

 private:
  int server_ = -1;
  bool bound_ = false;
  std::thread answering_;
};

// libdbus waits on a bus without end, and Qt's accessibility on libdbus:
// a bus that says nothing is found out within the time, whatever its address.
TEST(SessionBus, ASilentBusIsFoundOutWithinTheTime) {
  const TempDir dir;
  const std::string silent = (dir.Path() / "silent").string();
  const std::string answering = (dir.Path() / "answering").string();
  // Abstract names lie outside the file system, where no TempDir keeps them apart, so the process
  // id separates test runs going on at once.
  const std::string abstract = "kriv-test-" + std::to_string(::getpid());
  // Three cases name this socket and nothing ever accepts, so their connections pile up in its
  // queue of four.
  const FakeBus silentBus(silent, false, false);
  const FakeBus answeringBus(answering, false, true);
  const FakeBus silentAbstract(abstract, true, false);
  ASSERT_TRUE(silentBus.Bound() && answeringBus.Bound() && silentAbstract.Bound());
  fs::create_directories(dir.Path() / "runtime");
  MakeSocket(dir.Path() / "runtime" / "bus");  // nothing listens there any more
  struct Case {
    const char* what;
    std::string address;
    qt::BusAnswer answer;
  };
  // In the escaped name %65 is the letter e, so it leads to the silent socket; taken literally it
  // would name no file and give NotAsked. Likewise the guid after the comma must not end up in the
  // path.
  const Case cases[] = {
      {"a bus that answers", "unix:path=" + answering, qt::BusAnswer::Answers},
      {"one that says nothing", "unix:path=" + silent + ",guid=0123", qt::BusAnswer::Silent},
      {"a silent abstract socket", "unix:abstract=" + abstract, qt::BusAnswer::Silent},
      {"an escaped name", "unix:path=" + (dir.Path() / "sil%65nt").string(), qt::BusAnswer::Silent},
      {"nothing listening: libdbus fails at once", "unix:path=" + (dir.Path() / "none").string(),
       qt::BusAnswer::NotAsked},
      {"the first that connects counts", "unix:path=/nowhere;unix:path=" + silent, qt::BusAnswer::Silent},
      {"the runtime folder's socket, long gone", "unix:runtime=yes", qt::BusAnswer::NotAsked},
      {"a transport that is not asked", "tcp:host=localhost,port=1", qt::BusAnswer::NotAsked},
  };
  for (const Case& c : cases) {
    const std::map<std::string, std::string> env{{"DBUS_SESSION_BUS_ADDRESS", c.address},
                                                 {"XDG_RUNTIME_DIR", (dir.Path() / "runtime").string()}};
    const qt::SessionBusPlaces places{[&env](const char* name) {
      const auto found = env.find(name);
      return found == env.end() ? nullptr : found->second.c_str();
    }};
    // A bus that answers is given all the time a busy machine may take to;
    // one that is silent is, as the game gives it, short.
    const auto within =
        c.answer == qt::BusAnswer::Answers ? std::chrono::milliseconds(5000) : std::chrono::milliseconds(200);
    // The limit of six seconds leaves one to spare over the longest wait given, 5000 ms.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(qt::AskSessionBus(places, within), c.answer) << c.what;
    // Bounded: far less than the minutes libdbus would wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6)) << c.what;
  }
}

// Another user's socket named in the address is no bus of the player's,
// even one that answers: it is not talked to.
TEST(SessionBus, AnotherUsersBusIsNotThePlayers) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  const TempDir dir;
  // The other user has to create its socket in this folder.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  const std::string path = (dir.Path() / "bus").string();
  // One pipe says the bus is up, the other that the test is done with it.
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  int code = -1;
  // The child runs from a thread of its own because it must still be up while this one asks the
  // bus. Its code is 2 if the bus did not come up or could not say so, 3 if the closing byte never
  // came.
  std::thread other([&] {
    code = RunInChild(
        [&] {
          const FakeBus bus(path, false, true);
          if (!bus.Bound() || ::write(ready[1], "y", 1) != 1) return 2;
          char byte = 0;
          // Waiting here keeps bus alive, and so its socket listening, until the asking is over.
          return ::read(done[0], &byte, 1) == 1 ? 0 : 3;
        },
        true);
  });
  char byte = 0;
  // Without this wait the question could come before the socket exists, and the answer would be
  // NotAsked for the wrong reason.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const std::string address = "unix:path=" + path;
  const qt::SessionBusPlaces places{[&address](const char* name) {
    return std::string_view(name) == "DBUS_SESSION_BUS_ADDRESS" ? address.c_str() : nullptr;
  }};
  // This bus would answer whoever wrote to it, so Silent shows that its owner was checked first.
  // It differs from NotAsked, the result where nothing listens.
  EXPECT_EQ(qt::AskSessionBus(places, std::chrono::milliseconds(200)), qt::BusAnswer::Silent);
  ASSERT_EQ(::write(done[1], "n", 1), 1);
  // Joined before code is read and the pipes are closed, as the thread uses both.
  other.join();
  for (const int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kriv::test
