// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ini.h"

#include "base/owner_lock.h"
#include "fixtures.h"
#include "recording_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>

namespace kriv {
namespace {

// Checks how the settings record is laid out in bytes, and how TIniClass loads and saves it on a
// real file system. Int32At picks a counter out of the raw bytes without the record's own decoder,
// so the layout test does not lean on the code it tests. The settings tests construct a TIniClass
// on a KRIV.INI in a temporary folder, save, then check what is on disk and which messages a
// RecordingPlatform collected. Two of them change file owners or mount a file system, and skip
// themselves unless run as root.
std::int32_t Int32At(const TIniRecord::Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // The byte is widened to unsigned before the shift, so no bit is shifted into a sign. FD FF FF
  // FF gives 0xFFFFFFFD, which the cast turns into -3.
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

// The offsets are written out as literals because a round trip alone would still pass if a field
// moved in both ToBytes and FromBytes, while files already on disk would then be misread.
TEST(IniRecord, FieldsLieAtTheirOffsetsLittleEndian) {
  TIniRecord rec;
  rec.Reserved0[0] = 0x11;
  // Reserved6 starts at byte 6, so its element 40 is byte 46, the last one before GameType.
  rec.Reserved6[40] = 0x22;
  rec.GameType = 6;
  rec.Option = 3;
  rec.WindowTop = 0x1234;
  // Negative, to test the sign along with the byte order: -2 in sixteen bits is 0xFFFE, stored as
  // FE, then FF.
  rec.WindowLeft = -2;
  const std::array<TIniRecord::Counters*, 6> arrays = {&rec.StartsByType,   &rec.WinsByType,   &rec.PointsByType,
                                                       &rec.StartsByOption, &rec.WinsByOption, &rec.PointsByOption};
  for (std::size_t a = 0; a < arrays.size(); ++a) {
    // Each counter gets a value of its own, so a swapped array or shifted element shows: element 5
    // of array 2 holds 2002. The first three values are negative.
    for (std::size_t k = 0; k < static_cast<std::size_t>(CounterCount); ++k)
      (*arrays[a])[k] = static_cast<std::int32_t>(1000 * a + k) - 3;
  }
  rec.Reserved185[3] = 0x33;
  rec.Reserved321[83] = 0x44;

  const auto bytes = rec.ToBytes();
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[46], 0x22);
  EXPECT_EQ(bytes[47], 6);
  EXPECT_EQ(bytes[48], 3);
  EXPECT_EQ(bytes[49], 0x34);
  EXPECT_EQ(bytes[50], 0x12);
  EXPECT_EQ(bytes[51], 0xFE);
  EXPECT_EQ(bytes[52], 0xFF);
  // Arrays lie 44 bytes apart, room for eleven counters of four bytes, except that Reserved185
  // adds four bytes between 141 and 189.
  const std::array<std::size_t, 6> offsets = {53, 97, 141, 189, 233, 277};
  for (std::size_t a = 0; a < offsets.size(); ++a) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(CounterCount); ++k) {
      EXPECT_EQ(Int32At(bytes, offsets[a] + 4 * k), static_cast<std::int32_t>(1000 * a + k) - 3) << a << " " << k;
    }
  }
  EXPECT_EQ(bytes[188], 0x33);
  // Reserved321 begins where the last array ends, at 277 + 44, so its element 83 is byte 404.
  EXPECT_EQ(bytes[404], 0x44);
  EXPECT_EQ(TIniRecord::FromBytes(bytes), rec);
}

// Bytes that make no sense as settings must come back unchanged too, so the record may neither
// correct nor drop anything it reads.
TEST(IniRecord, AnyBytesSurviveAReadAndWrite) {
  TIniRecord::Bytes bytes{};
  // As 37 is odd, 256 neighbouring bytes all differ, and two that changed places would show. Byte
  // 7 is 270 cut to eight bits, 14.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  EXPECT_EQ(TIniRecord::FromBytes(bytes).ToBytes(), bytes);
  EXPECT_EQ(TIniRecord{}.ToBytes(), TIniRecord::Bytes{});
}

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RecordBytes;

// A record with a win in it, so a zero record written over it shows.
TIniRecord OneWin() {
  TIniRecord rec;
  rec.WinsByType[0] = 1;
  rec.WinsByType[1] = 1;
  return rec;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Someone other than the player and the shared folder's owner (root).
constexpr uid_t Intruder = 4242;

TEST(SettingsFile, NothingAnotherUserPlantedInASharedFolderIsWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player and plant as another user";
  struct Case {
    const char* what;
    // Plants in the shared folder; gives the entry that must be refused ("" for none).
    std::function<std::string(const fs::path& shared, const fs::path& own)> plant;
  };
  const std::vector<Case> cases = {
      {"a link to the player's file",
       [](const fs::path& shared, const fs::path& own) {
         fs::create_symlink(own, shared / "KRIV.INI");
         EXPECT_EQ(::lchown((shared / "KRIV.INI").c_str(), Intruder, Intruder), 0);
         return "KRIV.INI";
       }},
      {"a short file of another user's",
       [](const fs::path& shared, const fs::path&) {
         std::ofstream(shared / "KRIV.INI") << "short";
         EXPECT_EQ(::chown((shared / "KRIV.INI").c_str(), Intruder, Intruder), 0);
         EXPECT_EQ(::chmod((shared / "KRIV.INI").c_str(), 0666), 0);
         return "KRIV.INI";
       }},
      {"a link at the damaged copy's name, beside the player's own short file",
       [](const fs::path& shared, const fs::path& own) {
         std::ofstream(shared / "KRIV.INI") << "short";
         EXPECT_EQ(::chown((shared / "KRIV.INI").c_str(), test::ChildUser(), test::ChildUser()), 0);
         fs::create_symlink(own, shared / "KRIV.INI.damaged");
         EXPECT_EQ(::lchown((shared / "KRIV.INI.damaged").c_str(), Intruder, Intruder), 0);
         return "KRIV.INI.damaged";
       }},
      {"a whole record of another user's",
       [](const fs::path& shared, const fs::path&) {
         std::ofstream(shared / "KRIV.INI", std::ios::binary) << RecordBytes(OneWin());
         EXPECT_EQ(::chown((shared / "KRIV.INI").c_str(), Intruder, Intruder), 0);
         EXPECT_EQ(::chmod((shared / "KRIV.INI").c_str(), 0666), 0);
         return "KRIV.INI";
       }},
      {"the player's own link, which is followed",
       [](const fs::path& shared, const fs::path& own) {
         fs::create_symlink(own, shared / "KRIV.INI");
         EXPECT_EQ(::lchown((shared / "KRIV.INI").c_str(), test::ChildUser(), test::ChildUser()), 0);
         return "";
       }},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    // Like /tmp: anyone may write it, and the sticky bit keeps each one's names their own.
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path home = dir.Path() / "home";
    fs::create_directory(home);
    const fs::path own = home / ".bashrc";
    std::ofstream(own) << "the player's own";
    ASSERT_EQ(::chown(home.c_str(), test::ChildUser(), test::ChildUser()), 0);
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    const std::string refused = c.plant(shared, own);
    const std::string planted = ReadBytes(shared / "KRIV.INI");
    const int result = test::RunInChild(
        [&] {
          test::RecordingPlatform platform;
          TIniClass ini((shared / "KRIV.INI").string(), platform);
          const bool saved = ini.Save();
          if (refused.empty()) return saved ? 0 : 1;
          // Nothing of theirs is taken in, and the last box names the file refused, and why.
          const std::string& box = platform.boxes.back().text;
          return !saved && !ini.IsLoaded() && ini.CounterSet() == TCounterSet{} &&
                         Contains(box, (shared / refused).string() + ": a ") && Contains(box, "of another user's")
                     ? 0
                     : 2;
        },
        true);
    EXPECT_EQ(result, 0) << c.what;
    if (refused.empty()) {
      EXPECT_EQ(ReadBytes(own).size(), TIniRecord::Size) << c.what;
    } else {
      EXPECT_EQ(ReadBytes(own), "the player's own") << c.what;
      EXPECT_EQ(ReadBytes(shared / "KRIV.INI"), planted) << c.what;
    }
  }
}

// Where the kernel lets anyone link anyone's file (protected_hardlinks=0),
// another user who may add names to the folder can make KRIV.INI a second
// name of any file of the player's: it is then never read as the record,
// copied as a damaged one, or written, in place or anew.
TEST(SettingsFile, ASecondNameInAFolderOthersMayWriteIsNeverThePlayersRecord) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player and another user beside them";
  struct Case {
    const char* what;
    mode_t folderMode;
    std::string own;  // the player's other file, which KRIV.INI becomes
    bool inPlay;      // else before the start
  };
  const std::vector<Case> cases = {
      {"linked before the start, in a folder a group may write and the player may not", 02775, std::string(4053, '#'),
       false},
      {"a short file linked before the start, in a sticky folder anyone may write", 01777,
       "machine example.org password hunter2\n", false},
      {"linked in play, in place of the player's record, in a folder a group may write and the player may not", 02775,
       std::string(4053, '#'), true},
  };
  // The child is the player by its effective ids, so that it can be root
  // for a moment to play the other user in play.
  const auto player = [] { return ::setegid(test::ChildUser()) == 0 && ::seteuid(test::ChildUser()) == 0; };
  const auto root = [] { return ::seteuid(0) == 0 && ::setegid(0) == 0; };
  for (const Case& c : cases) {
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const fs::path shared = dir.Path() / "games";
    fs::create_directory(shared);
    const fs::path own = dir.Write("notes", c.own);
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
    const fs::path file = shared / "KRIV.INI";
    const fs::path aside = shared / "kept";
    if (c.inPlay) {
      dir.Write("games/KRIV.INI", RecordBytes(OneWin()));
      ASSERT_EQ(::chown(file.c_str(), test::ChildUser(), test::ChildUser()), 0);
    } else {
      fs::create_hard_link(own, file);
    }
    if ((c.folderMode & S_IWGRP) != 0) {
      ASSERT_TRUE(test::GiveToAnotherGroup(shared));
    }
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const std::string why = file.string() + ": a file with more than one name, in a folder others may write";
    const int result = test::RunInChild(
        [&] {
          if (!player()) return 90;
          test::RecordingPlatform platform;
          TIniClass ini(file.string(), platform);
          if (c.inPlay ? !ini.IsLoaded() || !platform.boxes.empty()
                       : ini.IsLoaded() || platform.boxes.size() != 1 ||
                             platform.boxes[0].text != "Unable to read " + why +
                                                           ".\rIt is left as it is, and this session's statistics "
                                                           "will not be saved.") {
            return 1;
          }
          ini.CounterSet().SetWins(false, 0, 7);
          if (c.inPlay) {
            if (!root()) return 91;
            fs::rename(file, aside);
            fs::create_hard_link(own, file);
            if (!player()) return 90;
          }
          if (ini.SaveQuietly() || ini.Save()) return 2;
          if (!Contains(platform.boxes.back().text, "Unable save stats and options to " + file.string() + ".\r" + why))
            return 3;
          if (!c.inPlay) return 0;
          // Its own record back, the session's counters, kept meanwhile, are saved.
          if (!root()) return 91;
          fs::remove(file);
          fs::rename(aside, file);
          if (!player()) return 90;
          return ini.Save() ? 0 : 4;
        },
        false);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ReadBytes(own), c.own) << c.what;
    EXPECT_FALSE(fs::exists(TIniClass::DamagedCopyName(file.string()))) << c.what;
    if (c.inPlay) {
      EXPECT_EQ(test::RecordOnDisk(file).WinsByType[0], 7) << c.what;
    }
  }
}

// A read lease held by another process, as a file server holds one: a
// non-blocking open for writing fails until it is given back.
class Lease {
 public:
  // Forks a holder and waits on the pipe for its one-byte answer, so the lease is already in
  // place, or known to have failed, when the constructor returns.
  explicit Lease(const fs::path& file) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    holder_ = ::fork();
    if (holder_ == 0) {
      // The default action of SIGIO ends the process, which would give the lease back at once.
      std::signal(SIGIO, SIG_IGN);  // told when someone wants the file; holds on
      // Read-only, as a read lease requires, and left open on purpose: closing the descriptor
      // would drop the lease.
      const int fd = ::open(file.c_str(), O_RDONLY);
      const char held = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
      [[maybe_unused]] const auto sent = ::write(ready[1], &held, 1);
      ::pause();
      ::_exit(0);
    }
    // Stays 'n' if the read fails, so a lease is claimed only on the holder's word.
    char held = 'n';
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    held_ = held == 'y';
  }
  // A copy would kill and reap the same holder a second time.
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  // The holder sleeps in pause, so it is killed. Waiting for it also makes sure its descriptor is
  // closed, and the lease gone, before anything else opens the file.
  ~Lease() {
    ::kill(holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
  }
  [[nodiscard]] bool Held() const { return held_; }

 private:
  pid_t holder_ = -1;
  bool held_ = false;
};

TEST(SettingsFile, AFileThatIsThereButCannotBeOpenedIsToldAndNeverWrittenOver) {
  struct Case {
    const char* what;
    const char* reason;
    // Loads the file while it cannot be opened; the save comes after.
    std::function<std::unique_ptr<TIniClass>(const fs::path& file, test::RecordingPlatform& platform)> load;
    bool movedAside = false;  // the record lies in KRIV.INI.kept, something else at the name
    bool needsRoot = false;
  };
  // Another thing put at the file's name, the record itself kept aside.
  const auto inItsPlace = [](const fs::path& file, const std::function<void()>& put) {
    fs::rename(file, file.string() + ".kept");
    put();
  };
  const std::vector<Case> cases = {
      {"a lease", "Resource temporarily unavailable",
       [](const fs::path& file, test::RecordingPlatform& platform) {
         const Lease lease(file);
         if (!lease.Held()) ADD_FAILURE() << "no lease on " << file;
         return std::make_unique<TIniClass>(file.string(), platform);
       }},
      {"too many open files", "Too many open files",
       [](const fs::path& file, test::RecordingPlatform& platform) {
         rlimit old{};
         EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
         // The lowest free descriptor is the first one the limit refuses.
         const int next = ::dup(0);
         ::close(next);
         rlimit low = old;
         low.rlim_cur = static_cast<rlim_t>(next);
         EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
         auto ini = std::make_unique<TIniClass>(file.string(), platform);
         EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
         return ini;
       }},
      {"a link to itself", "Too many levels of symbolic links",
       [&](const fs::path& file, test::RecordingPlatform& platform) {
         inItsPlace(file, [&] { fs::create_symlink(file.filename(), file); });
         return std::make_unique<TIniClass>(file.string(), platform);
       },
       true},
      {"a FIFO", "not a regular file",
       [&](const fs::path& file, test::RecordingPlatform& platform) {
         inItsPlace(file, [&] { EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0); });
         return std::make_unique<TIniClass>(file.string(), platform);
       },
       true},
      // This process's own memory, whose first page is never mapped.
      {"a read that fails", "Input/output error",
       [&](const fs::path& file, test::RecordingPlatform& platform) {
         inItsPlace(file, [&] { fs::create_symlink("/proc/self/mem", file); });
         return std::make_unique<TIniClass>(file.string(), platform);
       },
       true},
      {"a read-only file system", "Read-only file system",
       [](const fs::path& file, test::RecordingPlatform& platform) {
         EXPECT_EQ(::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
         EXPECT_EQ(::mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
         auto ini = std::make_unique<TIniClass>(file.string(), platform);
         EXPECT_EQ(::umount(file.c_str()), 0);
         return ini;
       },
       false, true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    test::TempDir dir;
    const fs::path file = dir.Write("KRIV.INI", RecordBytes(OneWin()));
    test::RecordingPlatform platform;
    const std::unique_ptr<TIniClass> ini = c.load(file, platform);
    ASSERT_EQ(platform.boxes.size(), 1u) << c.what;
    EXPECT_EQ(platform.boxes[0].text, "Unable to read " + file.string() + ": " + c.reason +
                                          ".\rIt is left as it is, and this session's statistics will not be saved.")
        << c.what;
    EXPECT_FALSE(ini->IsLoaded()) << c.what;
    const std::string why = file.string() + ": " + c.reason;
    EXPECT_EQ(platform.errors, std::vector<std::string>{"unable to read " + why}) << c.what;
    // Once the file could be opened again, neither a save at a puzzle's end nor the one at exit writes it.
    EXPECT_FALSE(ini->SaveQuietly()) << c.what;
    EXPECT_EQ(platform.errors.size(), 1u) << c.what;
    EXPECT_FALSE(ini->Save()) << c.what;
    ASSERT_EQ(platform.boxes.size(), 2u) << c.what;
    EXPECT_EQ(platform.boxes[1].text.rfind("Unable save stats and options to " + file.string() + ".\r", 0), 0u)
        << c.what;
    EXPECT_EQ(platform.errors.back(), "unable to save the statistics: " + why) << c.what;
    EXPECT_EQ(ReadBytes(c.movedAside ? fs::path(file.string() + ".kept") : file), RecordBytes(OneWin())) << c.what;
    // Nothing else was made in the file's place or beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), c.movedAside ? 2 : 1)
        << c.what;
  }
}

// Save compares with the file before it writes, and this test shows both sides: equal contents
// leave it untouched, any difference brings a write.
TEST(SettingsFile, ASaveThatChangesNothingLeavesTheFileAlone) {
  test::TempDir dir;
  const fs::path file = dir.Write("KRIV.INI", RecordBytes(OneWin()));
  const auto stamp = [&file] {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    // Replacing the file would change the inode, writing in place the time, so the pair reveals
    // either.
    return std::pair(info.st_ino, info.st_mtim.tv_sec);
  };
  // An hour old, so that a rewrite would show in the time as well as the inode.
  const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  const auto before = stamp();
  test::RecordingPlatform platform;
  TIniClass ini(file.string(), platform);
  ASSERT_TRUE(ini.IsLoaded());
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(stamp(), before);

  // What the file holds decides, not what was loaded: a file changed or
  // removed since is written again.
  TIniRecord twoWins = OneWin();
  twoWins.WinsByType[0] = 2;
  dir.Write("KRIV.INI", RecordBytes(twoWins));
  // The object still holds one win while the file now says two, so the save puts the loaded record
  // back.
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(file), RecordBytes(OneWin()));
  fs::remove(file);
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(file), RecordBytes(OneWin()));
  // Changes WinsByType[0] alone, which makes the record equal to twoWins.
  ini.CounterSet().SetWins(false, 0, 2);
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(file), RecordBytes(twoWins));
  EXPECT_TRUE(platform.boxes.empty());
}

TEST(SettingsFile, OnAFullDiskTheRecordIsWrittenOverTheOldOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  test::TempDir dir;
  const test::SmallDisk disk(dir.Path() / "disk");
  const fs::path file = disk.Path() / "KRIV.INI";
  std::ofstream(file, std::ios::binary) << RecordBytes(OneWin());
  std::ofstream(disk.Path() / "notes", std::ios::binary) << std::string(4053, '#');
  // No room for a second copy of the record.
  disk.Fill();
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  test::RecordingPlatform platform;
  TIniClass ini(file.string(), platform);
  ASSERT_TRUE(ini.IsLoaded());
  ini.CounterSet().SetWins(false, 0, 2);
  EXPECT_TRUE(ini.Save());
  EXPECT_TRUE(platform.boxes.empty());
  TIniRecord expected = OneWin();
  expected.WinsByType[0] = 2;
  EXPECT_EQ(ReadBytes(file), RecordBytes(expected));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);

  // The disk's folder is anyone's to write: KRIV.INI made in play a second
  // name of another file there is never written in place.
  fs::remove(file);
  fs::create_hard_link(disk.Path() / "notes", file);
  ini.CounterSet().SetWins(false, 0, 3);
  EXPECT_FALSE(ini.Save());
  EXPECT_TRUE(Contains(platform.boxes.back().text, "a file with more than one name, in a folder others may write"));
  EXPECT_EQ(ReadBytes(disk.Path() / "notes"), std::string(4053, '#'));
}

TEST(SettingsFile, ABoxShowsAPathThatIsNotUtf8WithReplacementCharacters) {
  test::TempDir dir;
  const fs::path folder = dir.Path() / "caf\xe9";
  fs::create_directory(folder);
  test::RecordingPlatform platform;
  TIniClass ini((folder / "KRIV.INI").string(), platform);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "Unable to find and/or read " + dir.Path().string() +
                                        "/caf\xEF\xBF\xBD/KRIV.INI.\rWill create new kriv.ini on exit.");
  // The file itself is still made at its own name.
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(ReadBytes(folder / "KRIV.INI").size(), TIniRecord::Size);

  // A file that cannot be read is named so too, at start and at the save.
  fs::remove(folder / "KRIV.INI");
  fs::create_directory(folder / "KRIV.INI");
  platform.boxes.clear();
  TIniClass unreadable((folder / "KRIV.INI").string(), platform);
  EXPECT_FALSE(unreadable.Save());
  const std::string shown = dir.Path().string() + "/caf\xEF\xBF\xBD/KRIV.INI";
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0].text, "Unable to read " + shown +
                                        ": Is a directory.\rIt is left as it is, and this session's statistics will "
                                        "not be saved.");
  EXPECT_EQ(platform.boxes[1].text, "Unable save stats and options to " + shown + ".\r" + shown + ": Is a directory.");
}

// No home to keep the file in: the start says the file is missing, and the
// save, which has nowhere to write, says why.
TEST(SettingsFile, WithNoFolderForItTheSaveSaysWhy) {
  test::TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  test::RecordingPlatform platform;
  TIniClass ini("", platform);
  EXPECT_FALSE(ini.IsLoaded());
  EXPECT_FALSE(ini.SaveQuietly());
  EXPECT_FALSE(ini.Save());
  fs::current_path(before);
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[1].text, "Unable save stats and options to .\rno folder for the settings.");
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A settings file in a folder of its own, guarded by this process's lock,
// with a session's wins not yet saved.
struct GuardedSettings {
  GuardedSettings() {
    ini.GuardWith(&lock);
    ini.CounterSet().SetWins(false, 0, 780);
  }
  test::TempDir dir;
  fs::path folder = dir.Path() / "kriv";
  fs::path file = folder / "KRIV.INI";
  OwnerLock lock{file.string(), ""};
  test::RecordingPlatform platform;
  TIniClass ini{file.string(), platform};
};

TEST(SettingsFile, AFolderDeletedInPlayIsLockedAgainOrLeftToTheCopyThatTookIt) {
  GuardedSettings settings;
  ASSERT_EQ(settings.lock.Get(), OwnerLock::State::Held);
  auto& [dir, folder, file, lock, platform, ini] = settings;

  // Nobody came in between: the lock is taken again, and a later copy meets it.
  fs::remove_all(folder);
  EXPECT_TRUE(ini.SaveQuietly());
  EXPECT_EQ(test::RecordOnDisk(file).WinsByType[0], 780);
  EXPECT_EQ(OwnerLock(file.string(), "").Get(), OwnerLock::State::HeldElsewhere);

  // A copy started meanwhile owns the file now: its wins are not ours to overwrite.
  fs::remove_all(folder);
  const OwnerLock later(file.string(), "");
  ASSERT_EQ(later.Get(), OwnerLock::State::Held);
  EXPECT_FALSE(ini.SaveQuietly());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(ini.Save());
  EXPECT_TRUE(Contains(platform.boxes.back().text, "another copy of Kriv has taken it over"));
}

// A folder that cannot be made again leaves no lock to take: the save says
// what stands in the way, and once it is gone the session's counters are saved.
TEST(SettingsFile, AFolderThatCannotBeMadeAgainIsToldAndTheCountersKept) {
  GuardedSettings settings;
  ASSERT_EQ(settings.lock.Get(), OwnerLock::State::Held);
  auto& [dir, folder, file, lock, platform, ini] = settings;
  fs::remove_all(folder);
  dir.Write("kriv", "a file where the folder was");
  EXPECT_FALSE(ini.Save());
  EXPECT_EQ(platform.boxes.back().text,
            "Unable save stats and options to " + file.string() + ".\r" + folder.string() + ": not a folder.");
  EXPECT_FALSE(ini.SaveQuietly());
  fs::remove(folder);
  EXPECT_TRUE(ini.Save());
  EXPECT_EQ(test::RecordOnDisk(file).WinsByType[0], 780);
}

}  // namespace
}  // namespace kriv
