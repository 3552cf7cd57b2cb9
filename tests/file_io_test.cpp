// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_io.h"
#include "fixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>

namespace kriv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// Runs WriteFileAtomically against real files in temporary folders and judges it by what is left
// on disk: bytes, mode, owner, inode and neighbouring files. Where permissions matter, the write
// happens in a forked child through test::RunInChild. Such a child hands back just an exit code,
// so it catches FileError itself and the parent checks the files afterwards. The umask belongs to
// the whole process, so it is set through a guard or inside the child.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Someone other than the player and the folder's owner.
constexpr uid_t Intruder = 4242;

// What a step's FileError says; "" when it throws none.
std::string FailureOf(const std::function<void()>& step) {
  try {
    step();
    return "";
  } catch (const FileError& error) {
    return error.what();
  }
}

// Whether WriteFileAtomically, as the player (the child of RunInChild),
// fails with exactly that text ("" for no failure).
bool PlayersWriteSays(const fs::path& file, const std::string& bytes, const std::string& failure) {
  const int result = test::RunInChild(
      [&] { return FailureOf([&] { WriteFileAtomically(file.string(), bytes); }) == failure ? 0 : 1; }, true);
  return result == 0;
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
    // Declared after the folder, so the umask is restored before the folder is removed. The
    // expected modes are 0666 with the mask's bits cleared: 022 leaves 0644, 077 leaves 0600.
    const Umask umask(mask);
    WriteFileAtomically((dir.Path() / "KRIV.INI").string(), "new");
    EXPECT_EQ(ModeOf(dir.Path() / "KRIV.INI"), mode) << std::oct << mask;
    EXPECT_EQ(ReadBytes(dir.Path() / "KRIV.INI"), "new");
  }
}

// Its setgid bit too, and, where the writer may give it away (root, say,
// saving in a portable folder of the player's), its owner.
TEST(WriteFileAtomically, AnExistingFileKeepsItsModeAndOwner) {
  const struct {
    mode_t mode;
    uid_t owner;
  } cases[] = {{0640, ::geteuid()}, {02640, ::geteuid()}, {0600, ::geteuid() == 0 ? Intruder : ::geteuid()}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const Umask umask(022);
    const fs::path file = dir.Write("KRIV.INI", "old");
    ASSERT_EQ(::chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    WriteFileAtomically(file.string(), "new");
    EXPECT_EQ(ModeOf(file), c.mode) << std::oct << c.mode;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.owner) << std::oct << c.mode;
    EXPECT_EQ(ReadBytes(file), "new");
  }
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
        const std::string failure = FailureOf([&] {
          WriteFileAtomically((folder / "KRIV.INI").string(), "new");
          WriteFileAtomically(theirs.string(), "new");
        });
        return failure.empty() ? 0 : 1;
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
  // Renaming over the link's own path would leave a plain file here, so the link has to be
  // followed first.
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "KRIV.INI"));
  EXPECT_EQ(ReadBytes(dir.Path() / "target.ini"), "new");
}

// The inode number tells two ways of writing apart: renaming a new file over the old one changes
// it, writing into the old file keeps it.
ino_t InodeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// A file of the player's (the child of RunInChild), in a folder of theirs
// inside dir, which all may enter.
fs::path PlayersOwnFile(const test::TempDir& dir, const std::string& folderName, const std::string& bytes) {
  EXPECT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path folder = dir.Path() / folderName;
  fs::create_directory(folder);
  const fs::path file = folder / "notes";
  std::ofstream(file) << bytes;
  for (const fs::path& path : {folder, file}) EXPECT_EQ(::chown(path.c_str(), test::ChildUser(), test::ChildUser()), 0);
  return file;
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
    EXPECT_TRUE(PlayersWriteSays(file, fresh, "")) << c.what;
    EXPECT_EQ(ReadBytes(file), fresh) << c.what;
    EXPECT_EQ(InodeOf(file), inode) << c.what;
    EXPECT_EQ(ModeOf(file), 0640u) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1) << c.what;
  }
}

TEST(WriteFileAtomically, InAFolderThatMayNotBeWrittenANewFileIsAFailure) {
  test::TempDir dir;
  const fs::path file = LockedFolderWithOwnFile(dir, "old");
  const fs::path other = file.parent_path() / "other.ini";
  EXPECT_TRUE(PlayersWriteSays(other, "new", other.string() + ": Permission denied"));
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
    uid_t owner;  // the folder's
    Outcome outcome;
  };
  for (const Case& c :
       {Case{"a folder a group may write and the player may not", 02775, 0, Outcome::Refused},
        Case{"a sticky folder anyone may write", 01777, 0, Outcome::Refused},
        Case{"a folder of another user's, which the player may not write", 0755, Intruder, Outcome::Refused},
        Case{"a folder of root's alone, which the player may not write", 0555, 0, Outcome::InPlace},
        Case{"a folder of the player's alone", 0755, test::ChildUser(), Outcome::NewFile}}) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const fs::path folder = dir.Path() / "games";
    fs::create_directory(folder);
    // The player's own file elsewhere, linked into the folder as KRIV.INI.
    const fs::path own = dir.Write("notes", theirs);
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    const fs::path file = folder / "KRIV.INI";
    fs::create_hard_link(own, file);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
    if ((c.folderMode & S_IWGRP) != 0) {
      ASSERT_TRUE(test::GiveToAnotherGroup(folder));
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string refusal = file.string() + ": a file with more than one name, in a folder others may write";
    EXPECT_TRUE(PlayersWriteSays(file, fresh, c.outcome == Outcome::Refused ? refusal : "")) << c.what;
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
  std::vector<fs::path> kept = {
      dir.Write(".KRIV.INI.young1", "a save running now"),
      dir.Write(".KRIV.INI.toolong1", "not our pattern"),
      dir.Write(".OTHER.INI.a1B2c3", "another file's"),
      dir.Write("KRIV.INI.damaged", "the player's"),
  };
  // Where others may write the folder, one of theirs may match our pattern.
  if (::geteuid() == 0) {
    kept.push_back(dir.Write(".KRIV.INI.x9Y8z7", "another user's"));
    ASSERT_EQ(::chown(kept.back().c_str(), Intruder, Intruder), 0);
  }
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

// The kernel's rule for links in folders others may write, for files too:
// there only what the player or the folder's owner made is followed, opened
// or written; in a folder only its owner (or its owner's private group) may
// write, anything is.
TEST(FileLayer, WhereOthersMayWriteOnlyThePlayersAndTheFolderOwnersEntriesAreTrusted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player beside other users' files";
  // A games user, owner of a folder of its own.
  constexpr uid_t GamesUser = 4343;
  struct Folder {
    const char* what;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool shared;  // others than its owner may write it
  };
  const Folder folders[] = {
      {"a sticky folder anyone may write", 01777, 0, 0, true},
      {"a folder a group may write", 02775, 0, 100, true},
      {"a folder anyone may write, not sticky", 0777, 0, 0, true},
      {"a folder only its owner may write", 0755, 0, 0, false},
      {"a folder only its owner's private group may write", 02775, GamesUser, GamesUser, false},
  };
  enum class Who { Player, FolderOwner, Stranger };
  for (const Folder& f : folders) {
    for (const Who who : {Who::Player, Who::FolderOwner, Who::Stranger}) {
      for (const bool link : {true, false}) {
        const uid_t owner = who == Who::Player ? test::ChildUser() : who == Who::FolderOwner ? f.owner : Intruder;
        const std::string what = std::string(f.what) + (link ? ": a link of " : ": a file of ") +
                                 (who == Who::Player        ? "the player's"
                                  : who == Who::FolderOwner ? "its owner's"
                                                            : "another user's");
        test::TempDir dir;
        const fs::path own = PlayersOwnFile(dir, "home", "the player's own");
        const fs::path folder = dir.Path() / "shared";
        fs::create_directory(folder);
        const fs::path entry = folder / "KRIV.INI";
        if (link) {
          fs::create_symlink(own, entry);
          ASSERT_EQ(::lchown(entry.c_str(), owner, owner), 0);
        } else {
          std::ofstream(entry) << "theirs";
          ASSERT_EQ(::chown(entry.c_str(), owner, owner), 0);
          ASSERT_EQ(::chmod(entry.c_str(), 0666), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), f.owner, f.group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), f.mode), 0);
        const bool trusted = !f.shared || who != Who::Stranger;
        const std::string refusal =
            entry.string() + (link ? ": a link of another user's, in a folder others may write"
                                   : ": a file of another user's, in a folder others may write");
        // The sticky bit keeps the player from replacing a file of the folder's owner.
        const bool writable = trusted && (link || (f.mode & S_ISVTX) == 0 || who == Who::Player);
        const int result = test::RunInChild(
            [&] {
              const std::string opened = FailureOf([&] { static_cast<void>(OpenFile(entry.string(), O_RDONLY)); });
              if (opened != (trusted ? "" : refusal)) return 1;
              const std::string written = FailureOf([&] { WriteFileAtomically(entry.string(), "new"); });
              if (trusted ? writable != written.empty() : written != refusal) return 2;
              return 0;
            },
            true);
        EXPECT_EQ(result, 0) << what;
        EXPECT_EQ(ReadBytes(own), writable && link ? "new" : "the player's own") << what;
        if (!link) {
          EXPECT_EQ(ReadBytes(entry), writable ? "new" : "theirs") << what;
        }
      }
    }
  }
}

// Each link of a chain is judged where it lies.
TEST(FileLayer, APlayersLinkToAnotherUsersLinkIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
  const fs::path own = dir.Write("notes", "the player's own");
  ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
  const fs::path theirs = dir.Path() / "theirs";
  fs::create_symlink(own, theirs);
  ASSERT_EQ(::lchown(theirs.c_str(), Intruder, Intruder), 0);
  const fs::path entry = dir.Path() / "KRIV.INI";
  fs::create_symlink(theirs, entry);
  ASSERT_EQ(::lchown(entry.c_str(), test::ChildUser(), test::ChildUser()), 0);
  const std::string refusal = theirs.string() + ": a link of another user's, in a folder others may write";
  EXPECT_TRUE(PlayersWriteSays(entry, "new", refusal));
  EXPECT_EQ(ReadBytes(own), "the player's own");
}

TEST(WriteFileAtomically, WhatIsNoRegularFileIsLeftAloneAndSaidSo) {
  // A folder's many names are no second name of a file, where others may write too.
  for (const mode_t folderMode : {mode_t{0700}, mode_t{01777}}) {
    for (const bool fifo : {true, false}) {
      test::TempDir dir;
      const fs::path folder = dir.Path() / "games";
      fs::create_directory(folder);
      ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
      const fs::path entry = folder / "KRIV.INI";
      if (fifo) {
        ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
      } else {
        fs::create_directory(entry);
      }
      const std::string error = FailureOf([&] { WriteFileAtomically(entry.string(), "new"); });
      const std::string what = std::string(fifo ? "a FIFO" : "a folder") +
                               (folderMode == 0700 ? " in a folder of the player's alone" : " in a sticky folder");
      EXPECT_EQ(error, entry.string() + ": not a regular file") << what;
      EXPECT_EQ(fifo ? fs::is_fifo(entry) : fs::is_directory(entry), true) << what;
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << what;
    }
  }
}

// Where the folder would let it be replaced, a file the player may not write is not.
TEST(WriteFileAtomically, AFileThePlayerMayNotWriteIsLeftWhole) {
  test::TempDir dir;
  const fs::path file = PlayersOwnFile(dir, "game", "old");
  const fs::path folder = file.parent_path();
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_TRUE(PlayersWriteSays(file, "new", file.string() + ": Permission denied"));
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// On a disk with no room for a second copy, the old file takes the new bytes
// only when it already holds as many, so the write needs no room.
TEST(WriteFileAtomically, OnAFullDiskOnlyAFileAsLongIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  test::TempDir dir;
  const test::SmallDisk small(dir.Path() / "disk");
  const fs::path& disk = small.Path();
  const std::string fresh(405, 'n');
  struct Case {
    const char* what;
    std::string old;
    bool written;
  };
  const Case cases[] = {
      {"shorter", std::string(100, 'o'), false},
      {"longer", std::string(500, 'o'), true},
  };
  for (const Case& c : cases) {
    const fs::path file = disk / (std::string(c.what) + ".ini");
    std::ofstream(file, std::ios::binary) << c.old;
  }
  small.Fill();
  for (const Case& c : cases) {
    const fs::path file = disk / (std::string(c.what) + ".ini");
    const ino_t inode = InodeOf(file);
    const std::string error = FailureOf([&] { WriteFileAtomically(file.string(), fresh); });
    EXPECT_EQ(error, c.written ? "" : file.string() + ": No space left on device") << c.what;
    EXPECT_EQ(ReadBytes(file), c.written ? fresh : c.old) << c.what;
    EXPECT_EQ(InodeOf(file), inode) << c.what;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 3);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Makes every write(2) of this process to a file fail with error, as a file
// system over the user's quota does; pwrite(2), the standard streams (where
// the sanitizers report) and everything else still work.
bool FailEveryWrite(int error) {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Over quota there is no room for a second copy either: as on a full disk,
// a file as long takes the new bytes in place, a shorter one is kept.
TEST(WriteFileAtomically, OverQuotaOnlyAFileAsLongIsWrittenInPlace) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the write filter is written for x86-64";
#endif
  if (UnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer probes memory with write(2), which the filter refuses";
  const struct {
    std::string old;
    bool written;
  } cases[] = {{std::string(100, 'o'), false}, {std::string(500, 'o'), true}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const fs::path file = dir.Write("KRIV.INI", c.old);
    const std::string fresh(405, 'n');
    const int result = test::RunInChild(
        [&] {
          if (!FailEveryWrite(EDQUOT)) return 3;
          try {
            WriteFileAtomically(file.string(), fresh);
            return 0;
          } catch (const FileError& e) {
            return std::string(e.what()).find("quota") != std::string::npos ? 1 : 2;
          }
        },
        false);
    EXPECT_EQ(result, c.written ? 0 : 1) << c.old.size();
    EXPECT_EQ(ReadBytes(file), c.written ? fresh : c.old) << c.old.size();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  }
}

TEST(MakeFolders, AFileOnTheWayIsNamed) {
  test::TempDir dir;
  const fs::path plain = dir.Write("plain", "");
  EXPECT_EQ(FailureOf([&] { MakeFolders((plain / "kriv").string()); }), plain.string() + ": not a folder");
}

TEST(FolderOf, IsAllBeforeTheLastSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/ann/KRIV.INI", "/home/ann"}, {"/KRIV.INI", "/"}, {"KRIV.INI", "."}, {"games/KRIV.INI", "games"}};
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

TEST(ReadWholeFile, AFileOfTheLargestSizeIsReadAndOneByteMoreIsRefused) {
  test::TempDir dir;
  const std::string bytes(100, 'b');
  const fs::path file = dir.Write("file", bytes);
  EXPECT_EQ(ReadWholeFile(file.string(), 100), bytes);
  EXPECT_EQ(ReadOutsideText(dir.Path().string(), "file", 100), bytes);
  EXPECT_EQ(FailureOf([&] { static_cast<void>(ReadWholeFile(file.string(), 99)); }),
            file.string() + ": file too large");
  EXPECT_EQ(FailureOf([&] { static_cast<void>(ReadOutsideText(dir.Path().string(), "file", 99)); }),
            file.string() + ": file too large");
}

}  // namespace
}  // namespace kriv
