// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kriv::test {

// Builds the inputs the tests run on and reads back what they leave behind: puzzle text, temporary
// folders, a tiny disk and a child process with fewer rights. PuzzleText turns sections such as
// those of GoodSections into file text, putting answers through EncodeEntry and throwing on one
// that cannot be stored. The folder and disk objects tie their cleanup to scope, so a SmallDisk
// inside a TempDir has to go first. RunInChild, ChildUser and GiveToTheChildInALockedFolder share
// one user id, so that the child owns what it is given.
std::string PuzzleText(const std::vector<Section>& sections, const std::string& lineEnd) {
  std::string text;
  for (const Section& section : sections) {
    text += section.heading + lineEnd;
    for (const std::string& answer : section.answers) {
      const auto stored = EncodeEntry(answer);
      if (!stored) throw std::invalid_argument("fixture answer cannot be stored: " + answer);
      text += *stored + lineEnd;
    }
    if (section.closingBlank) text += lineEnd;
  }
  return text;
}

// The wild letters are looked up in the upper-case answer, so a candidate matches only in that
// case; the first one found wins.
char HiddenLetter(const TClueClass& clue) {
  for (const char c : clue.GetWildLetters()) {
    if (clue.GetAnswerUpper().find(c) != std::string_view::npos) return c;
  }
  return '\0';
}

std::size_t HiddenCount(const TClueClass& clue, PlayOption option) {
  const std::string_view display = clue.GetDisplay();
  return static_cast<std::size_t>(std::count(display.begin(), display.end(), PlaceholderChar(option)));
}

// Position matters here: "water" and "ocean" give w and o, "rabbit" and "dinner" r and d,
// "pumpkin" and "library" p and l, and the two phrases A and Y. Inserting or reordering answers
// before the eleventh breaks the signature.
std::vector<Section> GoodSections() {
  // Entries 7 and 11 of the first four sections spell the signature "wordplAY".
  return {
      {"[5 Letter]",
       {"apple", "bread", "chair", "dance", "eagle", "flame", "water", "grape", "house", "igloo", "ocean"}},
      {"[6 Letter]",
       {"garden", "bottle", "winter", "candle", "forest", "silver", "rabbit", "pepper", "monkey", "castle", "dinner"}},
      {"[7 Letter]",
       {"kitchen", "blanket", "morning", "teacher", "holiday", "giraffe", "pumpkin", "chicken", "balloon", "rainbow",
        "library"}},
      {"[Cliche]",
       {"Break the ice", "Time flies", "Hit the hay", "Spill the beans", "Cut corners", "Go the extra mile",
        "A piece of cake", "Bite the bullet", "Under the weather", "Call it a day", "You snooze, you lose"}},
      {"[Music]", {"Yellow Submarine", "Hotel California"}},
      {"[Movies]", {"Jaws", "Star Wars", "Back to the Future"}},
  };
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kriv-test-XXXXXX").string();
  // mkdtemp replaces the X characters inside the buffer it is given, so the string must be
  // writable, and it holds the real folder name only after the call succeeds.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken the write right off this folder, as GiveToTheChildInALockedFolder does,
  // and without it a user other than root could not remove the entries. The error_code forms keep
  // the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& bytes) const {
  const auto file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

SmallDisk::SmallDisk(std::filesystem::path folder) : path_(std::move(folder)) {
  std::filesystem::create_directory(path_);
  // A failed mount is recorded as a test failure but the constructor still completes; mounted_
  // then keeps the destructor from unmounting something that was never mounted.
  mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") == 0;
  EXPECT_TRUE(mounted_) << path_ << ": " << std::strerror(errno);
}

SmallDisk::~SmallDisk() {
  if (mounted_) {
    // Unmounting fails while a file on the disk is still open, so streams on it must be closed
    // before this object goes.
    EXPECT_EQ(::umount(path_.c_str()), 0) << path_ << ": " << std::strerror(errno);
  }
}

void SmallDisk::Fill() const {
  std::ofstream filler(path_ / "filler", std::ios::binary);
  // The flush after each block pushes it to the disk at once, so a full disk fails the stream and
  // ends the loop. On an empty disk that is after at most 16 blocks, as 16 × 4096 bytes is 64 kB.
  // The file stays behind and keeps the space taken.
  const std::string block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

int RunInChild(const std::function<int()>& fn, bool unprivileged) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. Exit code 99 means the rights could not be dropped, so fn should not return 98 or
    // 99 itself. _exit skips the exit handlers and stream buffers copied from the parent.
    if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

uid_t ChildUser() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

bool GiveToAnotherGroup(const std::filesystem::path& folder) {
  // Root may give it any group; "users", which neither root nor the child is in.
  gid_t group = 100;
  if (::geteuid() != 0) {
    // The first call only asks how many groups there are and the second fetches them; max turns an
    // error result of -1 into an empty list, which ends in false.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::geteuid(); });
    if (other == groups.end()) return false;
    group = *other;
  }
  // An owner of -1 tells chown to leave the owner as it is.
  return ::chown(folder.c_str(), static_cast<uid_t>(-1), group) == 0;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RecordBytes(const TIniRecord& rec) {
  const auto bytes = rec.ToBytes();
  return {bytes.begin(), bytes.end()};
}

TIniRecord RecordOnDisk(const std::filesystem::path& file) {
  const std::string bytes = ReadBytes(file);
  TIniRecord::Bytes record{};
  EXPECT_EQ(bytes.size(), record.size());
  // The record starts zeroed, so a short file leaves zeros in the rest, and a long one is cut at
  // the record's size.
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  return TIniRecord::FromBytes(record);
}

void GiveToTheChildInALockedFolder(const std::filesystem::path& file) {
  ASSERT_EQ(::chown(file.c_str(), ChildUser(), static_cast<gid_t>(-1)), 0);
  // Mode 0555 stops the child from creating, renaming or deleting entries in the folder, while it
  // can still write into the existing file as its owner, if the file's mode lets it.
  ASSERT_EQ(::chmod(file.parent_path().c_str(), 0555), 0);
}

}  // namespace kriv::test
