// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_io.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace kriv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The umask for one test; the old one comes back when it goes.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(WriteFileAtomically, ANewFileGetsTheModeTheUmaskLeaves) {
  // Under 022 a file left at the temporary file's private 0600 shows; under
  // 077 one that ignores the umask does.
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}}) {
    test::TempDir dir;
    const Umask umask(mask);
    WriteFileAtomically((dir.Path() / "KRIV.INI").string(), "new");
    EXPECT_EQ(ModeOf(dir.Path() / "KRIV.INI"), mode) << std::oct << mask;
    EXPECT_EQ(ReadBytes(dir.Path() / "KRIV.INI"), "new");
  }
}

TEST(WriteFileAtomically, AnExistingFileKeepsItsMode) {
  test::TempDir dir;
  const Umask umask(022);
  const fs::path file = dir.Write("KRIV.INI", "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  WriteFileAtomically(file.string(), "new");
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(ReadBytes(file), "new");
}

TEST(WriteFileAtomically, AsAPlayerModesFollowTheUmaskAndAnotherUsersFileKeepsItsMode) {
  test::TempDir dir;
  fs::permissions(dir.Path(), fs::perms::all);
  const fs::path folder = dir.Path() / "shared";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  // Someone else's file that the player may write: its mode stays, and its
  // owner only where the system lets the player give it away.
  const fs::path theirs = folder / "theirs.ini";
  std::ofstream(theirs) << "old";
  ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
  const int result = test::RunInChild(
      [&] {
        ::umask(077);
        try {
          WriteFileAtomically((folder / "KRIV.INI").string(), "new");
          WriteFileAtomically(theirs.string(), "new");
        } catch (const FileError&) {
          return 1;
        }
        return 0;
      },
      true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ModeOf(folder / "KRIV.INI"), 0600u);
  EXPECT_EQ(ModeOf(theirs), 0666u);
  EXPECT_EQ(ReadBytes(theirs), "new");
  struct stat info {};
  ASSERT_EQ(::stat((folder / "KRIV.INI").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, test::ChildUser());
}

TEST(WriteFileAtomically, ALinkToAFileNotYetMadeStaysALinkAndTheFileIsMade) {
  test::TempDir dir;
  // Relative, so it is followed from the link's folder, not the current one.
  fs::create_symlink("target.ini", dir.Path() / "KRIV.INI");
  WriteFileAtomically((dir.Path() / "KRIV.INI").string(), "new");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "KRIV.INI"));
  EXPECT_EQ(ReadBytes(dir.Path() / "target.ini"), "new");
}

ino_t InodeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// A folder the child of RunInChild may not write, holding a file it may:
// a shared game folder of root's with the player's own KRIV.INI.
fs::path LockedFolderWithOwnFile(const test::TempDir& dir, const std::string& bytes) {
  const fs::path file = dir.Write("KRIV.INI", bytes);
  EXPECT_EQ(::chmod(file.c_str(), 0640), 0);
  test::GiveToTheChildInALockedFolder(file);
  return file;
}

TEST(WriteFileAtomically, InAFolderThatMayNotBeWrittenTheFileIsWrittenInPlace) {
  const std::string fresh(405, 'n');
  struct Case {
    const char* what;
    std::string old;
  };
  // Longer: the tail must go; shorter: the file grows to the whole record.
  for (const Case& c : {Case{"longer", std::string(500, 'o')}, Case{"shorter", std::string(17, 'o')},
                        Case{"same size", std::string(405, 'o')}}) {
    test::TempDir dir;
    const fs::path file = LockedFolderWithOwnFile(dir, c.old);
    const ino_t inode = InodeOf(file);
    const int result = test::RunInChild(
        [&] {
          try {
            WriteFileAtomically(file.string(), fresh);
            return 0;
          } catch (const FileError&) {
            return 1;
          }
        },
        true);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ReadBytes(file), fresh) << c.what;
    EXPECT_EQ(InodeOf(file), inode) << c.what;
    EXPECT_EQ(ModeOf(file), 0640u) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1) << c.what;
  }
}

TEST(WriteFileAtomically, InAFolderThatMayNotBeWrittenANewFileIsAFailure) {
  test::TempDir dir;
  const fs::path file = LockedFolderWithOwnFile(dir, "old");
  const int result = test::RunInChild(
      [&] {
        try {
          WriteFileAtomically((file.parent_path() / "other.ini").string(), "new");
          return 0;
        } catch (const FileError& error) {
          return std::string(error.what()).find("other.ini: Permission denied") != std::string::npos ? 1 : 2;
        }
      },
      true);
  EXPECT_EQ(result, 1);
}

// Another user who may add names to a folder can, where the kernel lets
// anyone link anyone's file (protected_hardlinks=0), give KRIV.INI a second
// name in it that is another of the player's files: neither a write in
// place nor a new file may then be had through it.
TEST(WriteFileAtomically, AFileWithASecondNameIsWrittenOnlyWhereThePlayerAloneNamesFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player in a folder of root's";
  const std::string fresh(405, 'n');
  const std::string theirs(4053, 'o');
  enum class Outcome { Refused, InPlace, NewFile };
  struct Case {
    const char* what;
    mode_t folderMode;
    bool players;  // the folder is the player's, else root's
    Outcome outcome;
  };
  for (const Case& c : {Case{"a folder a group may write and the player may not", 02775, false, Outcome::Refused},
                        Case{"a sticky folder anyone may write", 01777, false, Outcome::Refused},
                        Case{"a folder of root's alone, which the player may not write", 0555, false, Outcome::InPlace},
                        Case{"a folder of the player's alone", 0755, true, Outcome::NewFile}}) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const fs::path folder = dir.Path() / "games";
    fs::create_directory(folder);
    // The player's own file elsewhere, linked into the folder as KRIV.INI.
    const fs::path own = dir.Write("notes", theirs);
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    const fs::path file = folder / "KRIV.INI";
    fs::create_hard_link(own, file);
    if (c.players) {
      ASSERT_EQ(::chown(folder.c_str(), test::ChildUser(), test::ChildUser()), 0);
    }
    if ((c.folderMode & S_IWGRP) != 0) {
      ASSERT_TRUE(test::GiveToAnotherGroup(folder));
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const int result = test::RunInChild(
        [&] {
          try {
            WriteFileAtomically(file.string(), fresh);
            return 0;
          } catch (const FileError& error) {
            return std::string(error.what()) ==
                           file.string() + ": a file with more than one name, in a folder others may write"
                       ? 1
                       : 2;
          }
        },
        true);
    EXPECT_EQ(result, c.outcome == Outcome::Refused ? 1 : 0) << c.what;
    EXPECT_EQ(ReadBytes(file), c.outcome == Outcome::Refused ? theirs : fresh) << c.what;
    // A new file in its place parts the names; one written in place is still both.
    EXPECT_EQ(ReadBytes(own), c.outcome == Outcome::InPlace ? fresh : theirs) << c.what;
  }
}

TEST(WriteFileAtomically, StaleTemporaryFilesOfOursGoAndNothingElseDoes) {
  test::TempDir dir;
  const fs::path file = dir.Write("KRIV.INI", "old");
  const auto age = [](const fs::path& path, std::time_t seconds) {
    const std::time_t when = std::time(nullptr) - seconds;
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
  };
  const fs::path stale = dir.Write(".KRIV.INI.a1B2c3", "left by a killed save");
  age(stale, 3600);
  const std::vector<fs::path> kept = {
      dir.Write(".KRIV.INI.young1", "a save running now"),
      dir.Write(".KRIV.INI.toolong1", "not our pattern"),
      dir.Write(".OTHER.INI.a1B2c3", "another file's"),
      dir.Write("KRIV.INI.damaged", "the player's"),
  };
  for (const fs::path& path : kept) {
    if (path.filename() != ".KRIV.INI.young1") age(path, 3600);
  }
  fs::create_directory(dir.Path() / ".KRIV.INI.folder");
  WriteFileAtomically(file.string(), "new");
  EXPECT_FALSE(fs::exists(stale));
  for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(dir.Path() / ".KRIV.INI.folder"));
  EXPECT_EQ(ReadBytes(file), "new");
}

}  // namespace
}  // namespace kriv
