// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/owner_lock.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace kriv {
namespace {

namespace fs = std::filesystem;

TEST(OwnerLock, OneOwnerAtATimeAndNoneLeftByACrash) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "KRIV.INI").string();
  {
    const OwnerLock first(file);
    EXPECT_EQ(first.Get(), OwnerLock::State::Held);
    // A link from elsewhere to the same file finds the same owner.
    test::TempDir other;
    fs::create_symlink(file, other.Path() / "KRIV.INI");
    EXPECT_EQ(OwnerLock((other.Path() / "KRIV.INI").string()).Get(), OwnerLock::State::HeldElsewhere);
    EXPECT_EQ(OwnerLock(file).Get(), OwnerLock::State::HeldElsewhere);
  }
  EXPECT_EQ(OwnerLock(file).Get(), OwnerLock::State::Held);  // let go with its owner

  // An owner killed outright leaves nothing that keeps the next one out.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const OwnerLock held(file);
    const char byte = held.Get() == OwnerLock::State::Held ? 'y' : 'n';
    [[maybe_unused]] const auto ignored = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(OwnerLock(file).Get(), OwnerLock::State::HeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(OwnerLock(file).Get(), OwnerLock::State::Held);
}

TEST(OwnerLock, AFolderNotYetMadeIsMadeSoTwoFirstRunsMeetAtOneLock) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "share" / "kriv" / "KRIV.INI").string();
  const OwnerLock first(file);
  EXPECT_EQ(first.Get(), OwnerLock::State::Held);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "share" / "kriv"));
  EXPECT_EQ(fs::status(dir.Path() / "share" / "kriv").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(OwnerLock(file).Get(), OwnerLock::State::HeldElsewhere);
  // A folder that cannot be made leaves the game without a lock, not stuck.
  dir.Write("plain", "");
  EXPECT_EQ(OwnerLock((dir.Path() / "plain" / "kriv" / "KRIV.INI").string()).Get(), OwnerLock::State::Unavailable);
}

}  // namespace
}  // namespace kriv
