#include "base/file_io.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kriv {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

TEST(WriteFileAtomically, ALinkToAFileNotYetMadeStaysALinkAndTheFileIsMade) {
  test::TempDir dir;
  // Relative, so it is followed from the link's folder, not the current one.
  fs::create_symlink("target.ini", dir.Path() / "KRIV.INI");
  WriteFileAtomically((dir.Path() / "KRIV.INI").string(), "new");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "KRIV.INI"));
  EXPECT_EQ(ReadBytes(dir.Path() / "target.ini"), "new");
}

}  // namespace
}  // namespace kriv
