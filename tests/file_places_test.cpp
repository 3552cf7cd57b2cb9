// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_places.h"
#include "app/kriv_win.h"
#include "base/path_display.h"
#include "fixtures.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

namespace kriv {
namespace {

namespace fs = std::filesystem;

// Pins down which puzzle, help and settings paths FindFilePlaces picks for a program path, a user
// environment and an install layout, then checks that a running game uses them. The table tests
// touch no disk for this: they pass in an existence test that answers from a set of path strings.
// The later tests lay out real files under a temporary folder, run TFrmMain against a recording
// platform and look at the message boxes and files it leaves. Process-wide environment variables
// steer those runs, so ScopedEnv sets and restores them around each test.
const InstallLayout Layout{"bin", "../share/kriv"};

// One lookup: name, program, user and present go in, and the fields from mode on are what must
// come out.
struct PlacesCase {
  const char* name;
  std::string program;
  UserEnvironment user;
  // The only paths that exist for this row; a path not listed counts as missing.
  std::set<std::string> present;
  RunMode mode;
  std::string puzzle;
  std::string help;
  // Empty when no settings file may be chosen at all.
  std::string settings;
};

// The slash is kept so that a file name can be appended directly, and a bare program name gives
// "", which leaves such a name relative. Colons and backslashes are ordinary characters here, not
// separators.
TEST(ProgramDir, EndsAtTheLastSlashOnly) {
  EXPECT_EQ(ProgramDirOf("/usr/lib/kriv/kriv"), "/usr/lib/kriv/");
  EXPECT_EQ(ProgramDirOf("/kriv"), "/");
  EXPECT_EQ(ProgramDirOf("kriv"), "");
  EXPECT_EQ(ProgramDirOf("/home/a:b\\c/kriv"), "/home/a:b\\c/");
}

// KRIV.DAT beside the program makes the run portable, whatever the folder is called. Without it,
// the last folder must be named exactly as the layout says: /usr/bin/kriv counts as installed,
// /home/ann/cabin/kriv does not. The expected paths have the ".." worked out, so /usr/bin/ with
// ../share/kriv must read /usr/share/kriv.
TEST(FilePlaces, FollowWhereTheFilesLie) {
  // With no data home given, settings fall back to .local/share/kriv under the home folder.
  const UserEnvironment home{"", "/home/ann"};
  const std::vector<PlacesCase> cases = {
      {"build tree: all beside the program",
       "/src/build/game/kriv",
       home,
       {"/src/build/game/KRIV.DAT"},
       RunMode::Portable,
       "/src/build/game/KRIV.DAT",
       "/src/build/game/kriv.hlp",
       "/src/build/game/KRIV.INI"},
      {"an unpacked copy in a bin folder is still portable",
       "/opt/games/bin/kriv",
       home,
       {"/opt/games/bin/KRIV.DAT", "/opt/games/share/kriv/KRIV.DAT"},
       RunMode::Portable,
       "/opt/games/bin/KRIV.DAT",
       "/opt/games/bin/kriv.hlp",
       "/opt/games/bin/KRIV.INI"},
      {"a folder without KRIV.DAT that is no bin folder stays portable",
       "/tmp/x/kriv",
       home,
       {},
       RunMode::Portable,
       "/tmp/x/KRIV.DAT",
       "/tmp/x/kriv.hlp",
       "/tmp/x/KRIV.INI"},
      {"nor does one whose name merely ends in bin",
       "/home/ann/cabin/kriv",
       home,
       {},
       RunMode::Portable,
       "/home/ann/cabin/KRIV.DAT",
       "/home/ann/cabin/kriv.hlp",
       "/home/ann/cabin/KRIV.INI"},
      {"installed: shared data, settings in the data home",
       "/usr/bin/kriv",
       home,
       {"/usr/share/kriv/KRIV.DAT", "/usr/share/kriv/kriv.hlp"},
       RunMode::Installed,
       "/usr/share/kriv/KRIV.DAT",
       "/usr/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"installed, even when the shared data went missing",
       "/usr/bin/kriv",
       home,
       {},
       RunMode::Installed,
       "/usr/share/kriv/KRIV.DAT",
       "/usr/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"XDG_DATA_HOME wins over HOME",
       "/usr/local/bin/kriv",
       {"/data/ann/", "/home/ann"},
       {"/usr/local/share/kriv/KRIV.DAT"},
       RunMode::Installed,
       "/usr/local/share/kriv/KRIV.DAT",
       "/usr/local/share/kriv/kriv.hlp",
       "/data/ann/kriv/KRIV.INI"},
      {"a relative XDG_DATA_HOME is ignored",
       "/usr/bin/kriv",
       {"data", "/home/ann"},
       {},
       RunMode::Installed,
       "/usr/share/kriv/KRIV.DAT",
       "/usr/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"the player's own puzzle file and help in place of the shared ones",
       "/usr/bin/kriv",
       home,
       {"/usr/share/kriv/KRIV.DAT", "/home/ann/.local/share/kriv/KRIV.DAT", "/home/ann/.local/share/kriv/kriv.hlp"},
       RunMode::Installed,
       "/home/ann/.local/share/kriv/KRIV.DAT",
       "/home/ann/.local/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"a staged install resolves inside the stage",
       "/tmp/stage/usr/bin/kriv",
       home,
       {"/tmp/stage/usr/share/kriv/KRIV.DAT"},
       RunMode::Installed,
       "/tmp/stage/usr/share/kriv/KRIV.DAT",
       "/tmp/stage/usr/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"installed at the root",
       "/bin/kriv",
       home,
       {},
       RunMode::Installed,
       "/share/kriv/KRIV.DAT",
       "/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"installed in a folder whose name is not UTF-8: bytes kept, shown with a replacement",
       "/opt/caf\xE9/bin/kriv",
       home,
       {},
       RunMode::Installed,
       "/opt/caf\xE9/share/kriv/KRIV.DAT",
       "/opt/caf\xE9/share/kriv/kriv.hlp",
       "/home/ann/.local/share/kriv/KRIV.INI"},
      {"no home at all: no settings file rather than one in the wrong place",
       "/usr/bin/kriv",
       {"", ""},
       {},
       RunMode::Installed,
       "/usr/share/kriv/KRIV.DAT",
       "/usr/share/kriv/kriv.hlp",
       ""},
  };
  for (const auto& c : cases) {
    const auto exists = [&c](const std::string& path) { return c.present.count(path) > 0; };
    const FilePlaces places = FindFilePlaces(c.program, c.user, Layout, exists);
    EXPECT_EQ(places.Mode, c.mode) << c.name;
    EXPECT_EQ(places.PuzzleFile, c.puzzle) << c.name;
    EXPECT_EQ(places.HelpFile, c.help) << c.name;
    EXPECT_EQ(places.SettingsFile, c.settings) << c.name;
    // A portable game names its puzzle file by bare name, an installed one by full path in display
    // form. For the folder with the byte E9, PuzzleFile must therefore keep the raw byte while the
    // message text differs from it.
    EXPECT_EQ(places.PuzzleFileInMessages(), c.mode == RunMode::Portable ? "KRIV.DAT" : PathForDisplay(c.puzzle))
        << c.name;
  }
}

TEST(FilePlaces, HelpInTheFirstLanguageThatHasOne) {
  const std::string shared = "/usr/share/kriv/";
  const std::string own = "/home/ann/.local/share/kriv/";
  const struct {
    const char* name;
    std::string program;
    // In order of preference. A country form is followed by its plain language as an entry of its
    // own, so {"de_DE", "de"} reaches kriv.de.hlp on the second try.
    std::vector<std::string> languages;
    std::set<std::string> present;
    std::string help;
  } cases[] = {
      {"German", "/usr/bin/kriv", {"de_DE", "de"}, {shared + "kriv.de.hlp"}, shared + "kriv.de.hlp"},
      {"a country's own help before its language's",
       "/usr/bin/kriv",
       {"de_CH", "de"},
       {shared + "kriv.de.hlp", shared + "kriv.de_CH.hlp"},
       shared + "kriv.de_CH.hlp"},
      {"the first language that has a help",
       "/usr/bin/kriv",
       {"it", "fr", "de"},
       {shared + "kriv.de.hlp", shared + "kriv.fr.hlp"},
       shared + "kriv.fr.hlp"},
      {"no help in the language: English", "/usr/bin/kriv", {"it"}, {shared + "kriv.de.hlp"}, shared + "kriv.hlp"},
      {"English asked for", "/usr/bin/kriv", {}, {shared + "kriv.de.hlp"}, shared + "kriv.hlp"},
      {"the player's own translated help before the shared one",
       "/usr/bin/kriv",
       {"de"},
       {shared + "kriv.de.hlp", own + "kriv.de.hlp", own + "kriv.hlp"},
       own + "kriv.de.hlp"},
      {"the language before the player's own English help",
       "/usr/bin/kriv",
       {"de"},
       {shared + "kriv.de.hlp", own + "kriv.hlp"},
       shared + "kriv.de.hlp"},
      {"the player's own English help when the language has none",
       "/usr/bin/kriv",
       {"it"},
       {own + "kriv.hlp"},
       own + "kriv.hlp"},
      {"portable: beside the program",
       "/src/build/game/kriv",
       {"fr"},
       {"/src/build/game/KRIV.DAT", "/src/build/game/kriv.fr.hlp"},
       "/src/build/game/kriv.fr.hlp"},
  };
  for (const auto& c : cases) {
    const auto exists = [&c](const std::string& path) { return c.present.count(path) > 0; };
    const FilePlaces places = FindFilePlaces(c.program, {"", "/home/ann", c.languages}, Layout, exists);
    EXPECT_EQ(places.HelpFile, c.help) << c.name;
  }
}

// A refused candidate is skipped like a missing one, but its reason is kept in PassedOver. In the
// last row both kriv.de.hlp and kriv.hlp are refused, so two reasons are recorded and kriv.hlp is
// still the answer, as the end of the search.
TEST(FilePlaces, AHelpFileThatMayNotBeReadIsPassedOverForTheNext) {
  const std::string shared = "/usr/share/kriv/";
  const std::string own = "/home/ann/.local/share/kriv/";
  const std::string portable = "/tmp/shared/kriv/";
  const struct {
    const char* name;
    std::string program;
    std::set<std::string> present;
    std::vector<std::string> refused;  // in the order they are asked about
    std::string help;
  } cases[] = {
      {"the player's own German refused: the shared German",
       "/usr/bin/kriv",
       {own + "kriv.de.hlp", shared + "kriv.de.hlp"},
       {own + "kriv.de.hlp"},
       shared + "kriv.de.hlp"},
      {"a planted German beside a portable game: its English",
       portable + "kriv",
       {portable + "KRIV.DAT", portable + "kriv.de.hlp", portable + "kriv.hlp"},
       {portable + "kriv.de.hlp"},
       portable + "kriv.hlp"},
      {"every one refused: the shared English, which says why it is not shown",
       portable + "kriv",
       {portable + "KRIV.DAT", portable + "kriv.de.hlp", portable + "kriv.hlp"},
       {portable + "kriv.de.hlp", portable + "kriv.hlp"},
       portable + "kriv.hlp"},
  };
  for (const auto& c : cases) {
    const auto exists = [&c](const std::string& path) { return c.present.count(path) > 0; };
    // No value means the file may be read; a string is the reason it may not.
    const auto check = [&c](const std::string& path) -> std::optional<std::string> {
      if (std::find(c.refused.begin(), c.refused.end(), path) == c.refused.end()) return std::nullopt;
      return path + ": a file of another user's";
    };
    const FilePlaces places = FindFilePlaces(c.program, {"", "/home/ann", {"de"}}, Layout, exists, check);
    EXPECT_EQ(places.HelpFile, c.help) << c.name;
    std::vector<std::string> told;
    for (const std::string& path : c.refused) told.push_back(path + ": a file of another user's");
    // Comparing whole vectors checks order and number too, so a file reported twice, or a reason
    // left out, fails the row.
    EXPECT_EQ(places.PassedOver, told) << c.name;
  }
}

// The check a help file must pass before it is chosen: only a regular file
// that no one else may write, named as it can be shown.
TEST(FilePlaces, OutsideTextFaultNamesWhyAFileMayNotBeRead) {
  test::TempDir dir;
  // A name that is not UTF-8, so a fault that carried the raw path instead of its display form
  // would not match.
  const fs::path folder = dir.Path() / "caf\xE9";
  fs::create_directory(folder);
  const fs::path good = folder / "kriv.hlp";
  std::ofstream(good) << "KRIV HELP 2\n";
  const fs::path open = folder / "kriv.de.hlp";
  std::ofstream(open) << "KRIV HELP 2\n";
  // Set explicitly, because the umask would normally strip the write bits for others when the file
  // is created.
  ASSERT_EQ(::chmod(open.c_str(), 0666), 0);
  fs::create_directory(folder / "kriv.fr.hlp");
  // Converting the folder alone is enough: the file names appended below are plain ASCII.
  const std::string shown = PathForDisplay(folder.string());
  const std::pair<fs::path, std::optional<std::string>> cases[] = {
      {good, std::nullopt},
      {folder / "kriv.it.hlp", std::nullopt},  // missing: the next one is tried
      {open, shown + "/kriv.de.hlp: others may write it"},
      {folder / "kriv.fr.hlp", shown + "/kriv.fr.hlp: not a regular file"},
  };
  for (const auto& [path, fault] : cases) EXPECT_EQ(OutsideTextFault(path.string()), fault) << path;
}

// The folder name to match comes from the layout, not from a fixed "bin": "games" is matched here,
// and ../share/games/kriv is followed from /usr/games/.
TEST(FilePlaces, ALayoutWithOtherFoldersIsFollowed) {
  const FilePlaces places = FindFilePlaces("/usr/games/kriv", {"", "/home/ann"}, {"games", "../share/games/kriv"},
                                           [](const std::string&) { return false; });
  EXPECT_EQ(places.Mode, RunMode::Installed);
  EXPECT_EQ(places.PuzzleFile, "/usr/share/games/kriv/KRIV.DAT");
}

// The folders this build was configured to install in, bin and share by
// default, games and share/games for Debian.
TEST(FilePlaces, ThisBuildFindsItsDataWhereItInstallsIt) {
  const std::string bin = KRIV_TEST_INSTALL_BINDIR;
  const std::string data = KRIV_TEST_INSTALL_DATADIR;
  // Nothing exists for this lookup, so Installed can only come from the program's folder matching
  // the built-in layout; a layout that disagreed with the install folders would give Portable or
  // another data path.
  const FilePlaces places = FindFilePlaces("/usr/" + bin + "/kriv", {"", "/home/ann"}, BuiltInstallLayout(),
                                           [](const std::string&) { return false; });
  EXPECT_EQ(places.Mode, RunMode::Installed);
  EXPECT_EQ(places.PuzzleFile, "/usr/" + data + "/kriv/KRIV.DAT");
}

// Sets an environment variable for one test, and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before Set runs, since changing the environment may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name); old != nullptr) old_ = old;
    Set(value);
  }
  // A copy would restore the variable a second time, possibly after another object had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { Set(old_); }

 private:
  // No value removes the variable, while an empty string sets it to empty; the HOME test needs
  // both states.
  void Set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  // Stays without a value when the variable was not set before, so the destructor removes it
  // again.
  std::optional<std::string> old_;
};

TEST(FilePlaces, AHomeThatIsNotAnAbsolutePathGivesWayToThePasswordEntrys) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once, because getpwuid's result lies in storage that a later password lookup may
  // overwrite.
  const std::string own = entry->pw_dir;
  const struct {
    std::optional<std::string> home;
    std::string found;
  } cases[] = {{"/srv/ann", "/srv/ann"}, {"somewhere", own}, {"", own}, {std::nullopt, own}};
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so HOME is back to its old value before the next row sets
    // it.
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(ReadUserEnvironment().Home, c.found) << c.home.value_or("(unset)");
  }
}

// A game installed under a prefix of its own, in the folders this build
// installs in, played by a player whose data home is another folder.
class InstalledGameTest : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(prefix() / KRIV_TEST_INSTALL_BINDIR);
    fs::create_directories(shared());
    std::ofstream(shared() / "KRIV.DAT", std::ios::binary) << test::PuzzleText(test::GoodSections());
    std::ofstream(shared() / "kriv.hlp", std::ios::binary) << "KRIV HELP 2\n";
    // No program file is created; its path alone is enough to work out the layout.
    platform.programFile = (prefix() / KRIV_TEST_INSTALL_BINDIR / "kriv").string();
  }
  [[nodiscard]] fs::path prefix() const { return root.Path() / "usr"; }
  [[nodiscard]] fs::path shared() const { return prefix() / KRIV_TEST_INSTALL_DATADIR / "kriv"; }
  // Lies under the XDG_DATA_HOME set below. SetUp does not create it, so a test that wants files
  // in it must make the folder first.
  [[nodiscard]] fs::path own() const { return root.Path() / "data" / "kriv"; }

  // Every path under the prefix with its size and time, to see that nothing changed.
  [[nodiscard]] std::vector<std::string> PrefixListing() const {
    std::vector<std::string> listing;
    for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
      // lstat describes a link itself rather than its target, and the nanoseconds below help to
      // show a rewrite that leaves the size unchanged.
      struct stat info {};
      ::lstat(entry.path().c_str(), &info);
      listing.push_back(entry.path().string() + " " + std::to_string(info.st_size) + " " +
                        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    }
    // Directory iteration has no promised order, so two listings of an unchanged tree could differ
    // without the sort.
    std::sort(listing.begin(), listing.end());
    return listing;
  }

  // One whole run of the game, from creation to exit. What the tests need from the window is
  // copied into the fixture, because the window is gone when this returns; the message boxes stay
  // in platform and pile up over several runs.
  void Play() {
    TFrmMain window(platform);
    window.FormCreate();
    window.FormShow();
    places = window.Session().Files();
    halted = window.Halting;
    window.FormDestroy();
  }

  // Must be declared before xdg, whose initialiser uses its path. Members are destroyed in
  // reverse, so the variable is restored before the folder object goes.
  test::TempDir root;
  ScopedEnv xdg{"XDG_DATA_HOME", (root.Path() / "data").string()};
  test::RecordingPlatform platform;
  FilePlaces places;
  bool halted = false;
};

TEST_F(InstalledGameTest, TheFirstSaveMakesThePlayersFolderAndWritesNothingUnderThePrefix) {
  // Taken before the first run, so that files added, removed or rewritten by it show up in the
  // comparison.
  const auto before = PrefixListing();
  Play();
  EXPECT_FALSE(halted);
  EXPECT_EQ(places.Mode, RunMode::Installed);
  ASSERT_EQ(platform.boxes.size(), 1U);
  EXPECT_EQ(platform.boxes[0].text,
            "Unable to find and/or read " + (own() / "KRIV.INI").string() + ".\rWill create new kriv.ini on exit.");
  EXPECT_EQ(platform.HelpFile(), (shared() / "kriv.hlp").string());
  EXPECT_EQ(fs::file_size(own() / "KRIV.INI"), TIniRecord::Size);
  // Exactly 0700: the owner has full access, group and others none.
  EXPECT_EQ(fs::status(own()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(PrefixListing(), before);

  // The second run reads what the first wrote, and says nothing.
  platform.boxes.clear();
  Play();
  EXPECT_TRUE(platform.boxes.empty());
}

TEST_F(InstalledGameTest, APuzzleAuthorsOwnFilesAreUsedAndNamedInFull) {
  fs::create_directories(own());
  // A section heading with no entries. The shared KRIV.DAT is good, so the halt below shows that
  // the player's file was chosen and that the game did not fall back to the shared one.
  std::ofstream(own() / "KRIV.DAT", std::ios::binary) << "[5 Letter]\r\n";
  std::ofstream(own() / "kriv.hlp", std::ios::binary) << "KRIV HELP 2\n";
  Play();
  EXPECT_TRUE(halted);
  EXPECT_EQ(platform.HelpFile(), (own() / "kriv.hlp").string());
  const std::string path = (own() / "KRIV.DAT").string();
  // Stops the test here if there is no box, since back() on an empty vector is undefined.
  ASSERT_FALSE(platform.boxes.empty());
  EXPECT_EQ(platform.boxes.back().text, path + " has become corrupt- halting! Please restore " + path +
                                            " from distribution archive then try again.");
}

TEST_F(InstalledGameTest, AMissingSectionOfTheOwnFileIsNamedInFull) {
  fs::create_directories(own());
  auto sections = test::GoodSections();
  sections.pop_back();  // no [Movies]
  std::ofstream(own() / "KRIV.DAT", std::ios::binary) << test::PuzzleText(sections);
  // Play is not used, because the click has to come between showing the window and destroying it.
  TFrmMain window(platform);
  window.FormCreate();
  window.FormShow();
  window.btnMovie.Click();
  ASSERT_FALSE(platform.boxes.empty());
  EXPECT_EQ(platform.boxes.back().text,
            "No entries for this puzzle type could be retrieved from " + (own() / "KRIV.DAT").string() + "!");
  window.FormDestroy();
}

TEST_F(InstalledGameTest, AMissingSharedPuzzleFileIsNamedInFull) {
  fs::remove(shared() / "KRIV.DAT");
  Play();
  EXPECT_TRUE(halted);
  ASSERT_FALSE(platform.boxes.empty());
  // The last box is the one checked, so boxes shown earlier in the run do not matter.
  EXPECT_EQ(platform.boxes.back().text,
            "Unable to find or load puzzles from " + (shared() / "KRIV.DAT").string() + " - halting!");
  // Nothing lands in the program's folder, whatever went wrong.
  EXPECT_FALSE(fs::exists(prefix() / KRIV_TEST_INSTALL_BINDIR / "KRIV.INI"));
}

TEST_F(InstalledGameTest, ASettingsFolderThatCannotBeMadeIsReportedAtExit) {
  // This file takes the name of the data home itself, so the kriv folder below it cannot be
  // created.
  std::ofstream(root.Path() / "data", std::ios::binary) << "a file where the folder should be";
  Play();
  // The first box reports the missing settings file at the start, the second the failed save at
  // exit.
  ASSERT_EQ(platform.boxes.size(), 2U);
  const std::string file = (own() / "KRIV.INI").string();
  // The path appears twice: once in the game's own sentence and once at the head of the error text
  // it passes on.
  EXPECT_EQ(platform.boxes[1].text, "Unable save stats and options to " + file + ".\r" + file + ": Not a directory.");
}

}  // namespace
}  // namespace kriv
