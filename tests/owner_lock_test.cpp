// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/owner_lock.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace kriv {
namespace {

namespace fs = std::filesystem;

// Takes locks on files in temporary folders and checks who gets them, where the lock file lies and
// what note it carries. An OwnerLock holds its claim while the object lives, so the tests keep a
// first one in scope and make further ones, often as temporaries, to see what a second copy would
// be told. Child processes play an owner that is killed and a player without root's rights. The
// last test covers the choice of private runtime folder.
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
    // The refused temporary of the line before is already destroyed, so this also shows that its
    // end did not release the first owner's lock.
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
    // The byte tells the parent that the lock has been tried. Without it the parent could look
    // before the child had taken the lock.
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
  // SIGKILL runs no destructors, so the kernel alone lets the lock go. The wait comes first
  // because kill may return before the child has exited.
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
  // "plain" is a regular file, so no folder can be made beneath it, even by root.
  EXPECT_EQ(OwnerLock((dir.Path() / "plain" / "kriv" / "KRIV.INI").string()).Get(), OwnerLock::State::Unavailable);
}

TEST(OwnerLock, AnotherUsersLockOnTheFolderKeepsNobodyOut) {
  test::TempDir dir;
  // Anyone who may read a folder may lock it; the lock file is the player's alone.
  const FileDescriptor folder(::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // An flock belongs to the open file description, so this one would stand in the way of another
  // flock on the folder even from the same process.
  ASSERT_EQ(::flock(folder.Get(), LOCK_EX | LOCK_NB), 0);
  // With no private folder to fall back on, Held must come from a lock beside the file.
  const OwnerLock lock((dir.Path() / "KRIV.INI").string(), "");
  EXPECT_EQ(lock.Get(), OwnerLock::State::Held);
  struct stat info {};
  ASSERT_EQ(::lstat(lock.Path().c_str(), &info), 0);
  EXPECT_EQ(lock.Path(), (dir.Path() / ".KRIV.INI.lock").string());
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(OwnerLock, WhereNoLockCanBeHadBesideTheFileThePrivateFolderHoldsIt) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> arrange;
  };
  const std::vector<Case> cases = {
      {"a folder the player may not write",
       [](const fs::path& folder) { ASSERT_EQ(::chmod(folder.c_str(), 0555), 0); }},
      {"a lock file another user planted",
       [](const fs::path& folder) {
         // World-writable and sticky, like /tmp: others may add files but not remove or rename
         // root's.
         ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
         std::ofstream(folder / ".KRIV.INI.lock") << "";
         // Set outright because the umask trims the mode at creation. The mode alone would let the
         // child open the file.
         ASSERT_EQ(::chmod((folder / ".KRIV.INI.lock").c_str(), 0666), 0);
       }},
      {"a link at the lock file's name",
       [](const fs::path& folder) {
         ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
         fs::create_symlink("/dev/null", folder / ".KRIV.INI.lock");
       }},
  };
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player beside another user's files";
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const fs::path folder = dir.Path() / "game";
    fs::create_directory(folder);
    const fs::path own = dir.Path() / "own";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
    // An ASSERT inside the lambda leaves only the lambda; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(c.arrange(folder));
    const std::string file = (folder / "KRIV.INI").string();
    // The child reports by exit code, since a failed expectation there would not reach this
    // process: 1 to 3 name the check that failed.
    const int result = test::RunInChild(
        [&] {
          const OwnerLock first(file, own.string());
          // The added slash keeps a sibling such as "own2" from passing as a path inside "own".
          if (first.Get() != OwnerLock::State::Held || first.Path().rfind(own.string() + "/", 0) != 0) return 1;
          if (OwnerLock(file, own.string()).Get() != OwnerLock::State::HeldElsewhere) return 2;
          // Without a private folder, no lock at all: the game is told so.
          return OwnerLock(file, "").Get() == OwnerLock::State::Unavailable ? 0 : 3;
        },
        true);
    EXPECT_EQ(result, 0) << c.what;
  }
}

// Anyone who may write the folder may move the lock file aside and put
// something a copy cannot lock in its place: the next copy then meets the
// owner at its lock in the private folder, and reads its note there.
TEST(OwnerLock, WhereOthersMayWriteTheFolderALockFileMovedAsideLetsNoSecondOwnerIn) {
  struct Case {
    const char* what;
    mode_t folderMode;
    std::function<void(const fs::path& lockFile)> put;  // in the lock file's place, once moved aside
  };
  const std::vector<Case> cases = {
      {"a link, in a folder a group may write", 02775,
       [](const fs::path& lockFile) { fs::create_symlink("/dev/null", lockFile); }},
      {"a second name of another file, in a folder a group may write", 02775,
       [](const fs::path& lockFile) {
         std::ofstream(lockFile.parent_path() / "other") << "";
         fs::create_hard_link(lockFile.parent_path() / "other", lockFile);
       }},
      {"a folder, in a sticky folder anyone may write", 01777,
       [](const fs::path& lockFile) { fs::create_directory(lockFile); }},
      {"nothing, in a folder anyone may write", 0777, [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::TempDir own;
    const fs::path folder = dir.Path() / "games";
    fs::create_directory(folder);
    if ((c.folderMode & S_IWGRP) != 0 && !test::GiveToAnotherGroup(folder)) continue;  // no group to share with
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string file = (folder / "KRIV.INI").string();
    OwnerLock first(file, own.Path().string());
    ASSERT_EQ(first.Get(), OwnerLock::State::Held) << c.what;
    EXPECT_EQ(first.Path(), (folder / ".KRIV.INI.lock").string()) << c.what;
    EXPECT_FALSE(first.Movable()) << c.what;
    ASSERT_TRUE(first.SetNote("1234 /run/user/1000/kriv.socket")) << c.what;
    fs::rename(folder / ".KRIV.INI.lock", folder / "aside");
    c.put(folder / ".KRIV.INI.lock");

    const OwnerLock later(file, own.Path().string());
    EXPECT_EQ(later.Get(), OwnerLock::State::HeldElsewhere) << c.what;
    EXPECT_EQ(later.OwnersNote(), "1234 /run/user/1000/kriv.socket") << c.what;
    // The owner still owns the file, and its saves go on.
    EXPECT_TRUE(first.Confirm()) << c.what;
    EXPECT_EQ(OwnerLock(file, own.Path().string()).Get(), OwnerLock::State::HeldElsewhere) << c.what;
    // The private folder emptied too: the owner locks it again and writes its note there.
    for (const auto& entry : fs::directory_iterator(own.Path())) fs::remove(entry.path());
    EXPECT_TRUE(first.Confirm()) << c.what;
    EXPECT_EQ(OwnerLock(file, own.Path().string()).OwnersNote(), "1234 /run/user/1000/kriv.socket") << c.what;
  }
}

TEST(OwnerLock, OnlyWhereOthersMayWriteTheFolderIsTheLockHeldInThePrivateFolderToo) {
  for (const mode_t mode : std::initializer_list<mode_t>{0700, 0755, 02775, 01777}) {
    test::TempDir dir;
    test::TempDir own;
    if ((mode & S_IWGRP) != 0 && !test::GiveToAnotherGroup(dir.Path())) continue;  // no group to share with
    ASSERT_EQ(::chmod(dir.Path().c_str(), mode), 0);
    const std::string file = (dir.Path() / "KRIV.INI").string();
    const OwnerLock lock(file, own.Path().string());
    ASSERT_EQ(lock.Get(), OwnerLock::State::Held) << std::oct << mode;
    const bool shared = (mode & 022) != 0;
    // No work in the private folder where the folder is the player's alone.
    EXPECT_EQ(fs::is_empty(own.Path()), !shared) << std::oct << mode;
    // A later copy with no private folder still meets the owner beside the file.
    EXPECT_EQ(OwnerLock(file, "").Get(), OwnerLock::State::HeldElsewhere) << std::oct << mode;
    // With no private folder, a lock others may move is held, and said to be.
    const OwnerLock alone((dir.Path() / "OTHER.INI").string(), "");
    EXPECT_EQ(alone.Get(), OwnerLock::State::Held) << std::oct << mode;
    EXPECT_EQ(alone.Movable(), shared) << std::oct << mode;
  }
}

// Where the kernel lets anyone link anyone's file, another user can give the
// lock file a second name from a folder of their own; where only the player
// names files in its folder, the lock file is still the player's.
TEST(OwnerLock, ASecondNameElsewhereLeavesTheLockWithItsOwner) {
  test::TempDir dir;
  test::TempDir own;
  test::TempDir elsewhere;
  const std::string file = (dir.Path() / "KRIV.INI").string();
  const OwnerLock first(file, own.Path().string());
  ASSERT_EQ(first.Get(), OwnerLock::State::Held);
  fs::create_hard_link(first.Path(), elsewhere.Path() / "lock");
  EXPECT_EQ(OwnerLock(file, own.Path().string()).Get(), OwnerLock::State::HeldElsewhere);
}

TEST(OwnerLock, ALaterCopyReadsTheOwnersNoteOnceWritten) {
  test::TempDir dir;
  const std::string file = (dir.Path() / "KRIV.INI").string();
  OwnerLock owner(file, "");
  const OwnerLock later(file, "");
  EXPECT_EQ(later.OwnersNote(), std::nullopt);  // the owner still starting
  ASSERT_TRUE(owner.SetNote("socket /run/user/1000/kriv.socket"));
  EXPECT_EQ(later.OwnersNote(), "socket /run/user/1000/kriv.socket");
  // Shorter than the first note, so that leftovers would show: 5 characters written over 33
  // without a cut would read "shortt /run/user/1000/kriv.socket".
  ASSERT_TRUE(owner.SetNote("short"));
  EXPECT_EQ(later.OwnersNote(), "short");
  // Taken again after its folder went, the lock carries the note along.
  fs::remove_all(dir.Path());
  ASSERT_TRUE(owner.Confirm());
  EXPECT_EQ(OwnerLock(file, "").OwnersNote(), "short");
}

TEST(PrivateRuntimeFolder, IsTheUsersAloneOrNone) {
  const std::string folder = PrivateRuntimeFolder();
  ASSERT_FALSE(folder.empty());
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_EQ(info.st_mode & 077, 0u);
  // A runtime folder others may enter is passed over.
  test::TempDir open;
  ASSERT_EQ(::chmod(open.Path().c_str(), 0755), 0);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_RUNTIME_DIR", open.Path().c_str(), 1);
  EXPECT_NE(PrivateRuntimeFolder(), open.Path().string());
  ::chmod(open.Path().c_str(), 0700);
  // The same folder as before, so the change from 0755 to 0700 alone decides.
  EXPECT_EQ(PrivateRuntimeFolder(), open.Path().string());
  // An unset variable is unset again, not left empty, so later tests see the environment as it
  // was.
  if (old != nullptr) {
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
}

// What lies at the lock's name may not be the player's own lock file: a
// second name for another file of theirs (where others name files), a FIFO.
// Such a name is passed over for the private folder, and nothing is written
// into it; a lock file of the player's that others could open is made theirs alone.
TEST(OwnerLock, ALockNameThatIsNoLockFileOfThePlayersIsPassedOver) {
  struct Case {
    const char* what;
    mode_t folderMode;
    // Puts something at the lock's name; gives a file whose bytes must stay.
    std::function<fs::path(const fs::path& lockFile, const test::TempDir& elsewhere)> put;
    bool taken;  // the lock beside the file is taken
  };
  std::vector<Case> cases = {
      {"a second name of another file of the player's, in a folder others may write", 01777,
       [](const fs::path& lockFile, const test::TempDir& elsewhere) {
         const fs::path notes = elsewhere.Write("notes", "the player's notes");
         fs::create_hard_link(notes, lockFile);
         return notes;
       },
       false},
      {"a link to a file of the player's, in a folder others may write", 01777,
       [](const fs::path& lockFile, const test::TempDir& elsewhere) {
         const fs::path notes = elsewhere.Write("notes", "the player's notes");
         fs::create_symlink(notes, lockFile);
         return notes;
       },
       false},
      {"a FIFO, in the player's own folder", 0700,
       [](const fs::path& lockFile, const test::TempDir&) {
         EXPECT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
         return fs::path();
       },
       false},
      {"a lock file of the player's that others may open", 0700,
       [](const fs::path& lockFile, const test::TempDir&) {
         std::ofstream(lockFile) << "";
         EXPECT_EQ(::chmod(lockFile.c_str(), 0666), 0);
         return fs::path();
       },
       true},
  };
  if (::geteuid() == 0) {
    // Only root can give a file away, as another user planting it would.
    cases.push_back({"a lock file of another user's, in a folder others may write", 01777,
                     [](const fs::path& lockFile, const test::TempDir&) {
                       std::ofstream(lockFile) << "another user's";
                       EXPECT_EQ(::chown(lockFile.c_str(), 4242, 4242), 0);
                       return lockFile;
                     },
                     false});
  }
  for (const Case& c : cases) {
    test::TempDir dir;
    test::TempDir own;
    test::TempDir elsewhere;
    const fs::path folder = dir.Path() / "games";
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const fs::path lockFile = folder / ".KRIV.INI.lock";
    const fs::path kept = c.put(lockFile, elsewhere);
    const std::string before = kept.empty() ? "" : test::ReadBytes(kept);
    OwnerLock lock((folder / "KRIV.INI").string(), own.Path().string());
    ASSERT_EQ(lock.Get(), OwnerLock::State::Held) << c.what;
    EXPECT_EQ(lock.Path() == lockFile.string(), c.taken) << c.what;
    EXPECT_TRUE(lock.SetNote("1234 /run/user/1000/kriv.socket")) << c.what;
    if (!kept.empty()) {
      EXPECT_EQ(test::ReadBytes(kept), before) << c.what;
    }
    if (c.taken) {
      EXPECT_EQ(fs::status(lockFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
          << c.what;
    }
  }
}

// A later copy takes the owner's word only for a whole line, written by the
// player: a note cut short by a crash, or put at the lock's name by someone
// else, would send it to the wrong place.
TEST(OwnerLock, ALaterCopyBelievesOnlyAWholeLineOfThePlayersOwn) {
  const struct {
    const char* what;
    std::string held;  // what the lock file holds
    std::optional<std::string> note;
  } cases[] = {
      {"a whole line", "1234 /run/user/1000/kriv.socket\n", "1234 /run/user/1000/kriv.socket"},
      {"a line half written", "1234 /run/user/10", std::nullopt},
      {"nothing yet", "", std::nullopt},
      {"a line and the start of the next", "1234 /run/user/1000/kriv.socket\n56", "1234 /run/user/1000/kriv.socket"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string file = (dir.Path() / "KRIV.INI").string();
    OwnerLock owner(file, "");
    ASSERT_TRUE(owner.SetNote("the owner's own"));
    std::ofstream(owner.Path(), std::ios::binary) << c.held;
    const OwnerLock later(file, "");
    ASSERT_EQ(later.Get(), OwnerLock::State::HeldElsewhere) << c.what;
    EXPECT_EQ(later.OwnersNote(), c.note) << c.what;
    // The owner asks no one.
    EXPECT_EQ(owner.OwnersNote(), std::nullopt) << c.what;
  }
  if (::geteuid() != 0) return;
  // Another user who may write the folder puts a file of theirs at the lock's name.
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  const std::string file = (dir.Path() / "KRIV.INI").string();
  OwnerLock owner(file, "");
  ASSERT_TRUE(owner.SetNote("1234 /run/user/1000/kriv.socket"));
  const OwnerLock later(file, "");
  ASSERT_EQ(later.Get(), OwnerLock::State::HeldElsewhere);
  fs::rename(owner.Path(), dir.Path() / "aside");
  std::ofstream(owner.Path()) << "99 /tmp/theirs.socket\n";
  ASSERT_EQ(::chown(owner.Path().c_str(), 4242, 4242), 0);
  EXPECT_EQ(later.OwnersNote(), std::nullopt);
}

// Where the runtime folder comes from: XDG_RUNTIME_DIR, /run/user/UID, or a
// folder made in /tmp, each only when it is the player's alone. Played in a
// child with /tmp and /run of its own, so no real folder is touched.
TEST(PrivateRuntimeFolder, IsTakenOnlyWhereItIsThePlayersAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, for folders of its own at /tmp and /run";
  const uid_t player = test::ChildUser();
  const std::string uid = std::to_string(player);
  const auto folder = [](const std::string& path, uid_t owner, mode_t mode) {
    return ::mkdir(path.c_str(), 0700) == 0 && ::chown(path.c_str(), owner, owner) == 0 &&
           ::chmod(path.c_str(), mode) == 0;
  };
  struct Case {
    const char* what;
    std::optional<std::string> runtime;  // XDG_RUNTIME_DIR, unset when none
    std::function<bool()> arrange;       // as root, in the child's own /tmp and /run
    std::string found;
  };
  const std::vector<Case> cases = {
      {"XDG_RUNTIME_DIR", "/tmp/xdg", [&] { return folder("/tmp/xdg", player, 0700); }, "/tmp/xdg"},
      {"XDG_RUNTIME_DIR with a slash at its end", "/tmp/xdg/", [&] { return folder("/tmp/xdg", player, 0700); },
       "/tmp/xdg"},
      {"XDG_RUNTIME_DIR relative", "xdg", [&] { return folder("/tmp/xdg", player, 0700) && ::chdir("/tmp") == 0; },
       "/tmp/kriv-" + uid},
      {"XDG_RUNTIME_DIR a link to a folder of the player's", "/tmp/link",
       [&] { return folder("/tmp/xdg", player, 0700) && ::symlink("/tmp/xdg", "/tmp/link") == 0; }, "/tmp/kriv-" + uid},
      {"XDG_RUNTIME_DIR another user's", "/tmp/xdg", [&] { return folder("/tmp/xdg", 4242, 0700); },
       "/tmp/kriv-" + uid},
      {"XDG_RUNTIME_DIR others may enter", "/tmp/xdg", [&] { return folder("/tmp/xdg", player, 0711); },
       "/tmp/kriv-" + uid},
      {"/run/user", std::nullopt, [&] { return folder("/run/user/" + uid, player, 0700); }, "/run/user/" + uid},
      {"nothing: a folder made in /tmp", std::nullopt, [] { return true; }, "/tmp/kriv-" + uid},
      {"a folder in /tmp another user made first", std::nullopt, [&] { return folder("/tmp/kriv-" + uid, 4242, 0700); },
       ""},
      {"a folder in /tmp others may enter", std::nullopt, [&] { return folder("/tmp/kriv-" + uid, player, 0755); }, ""},
  };
  for (const Case& c : cases) {
    const int result = test::RunInChild(
        [&] {
          if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0 ||
              ::mount("tmpfs", "/run", "tmpfs", 0, "mode=755") != 0 || ::mkdir("/run/user", 0755) != 0) {
            return 90;
          }
          if (!c.arrange()) return 91;
          if (c.runtime) {
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
          } else {
            ::unsetenv("XDG_RUNTIME_DIR");
          }
          if (::setgid(player) != 0 || ::setuid(player) != 0) return 92;
          if (PrivateRuntimeFolder() != c.found) return 1;
          // One made in /tmp is the player's alone.
          struct stat info {};
          if (c.found == "/tmp/kriv-" + uid &&
              (::lstat(c.found.c_str(), &info) != 0 || info.st_uid != player || (info.st_mode & 07777) != 0700)) {
            return 2;
          }
          return 0;
        },
        false);
    EXPECT_EQ(result, 0) << c.what;
  }
}

}  // namespace
}  // namespace kriv
