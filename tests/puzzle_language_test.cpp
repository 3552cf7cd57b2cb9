// SPDX-License-Identifier: GPL-3.0-or-later
// Which puzzles are played: the interface's language, or the one chosen from
// the menu and kept in KRIV.LNG beside KRIV.INI.

#include "base/puzzle_language.h"
#include "app/kriv_win.h"
#include "fixtures.h"
#include "language.h"
#include "recording_platform.h"
#include "stats/language_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace kriv {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// on disk for the next step. An existing file is cut to nothing first. A failed write goes
// unnoticed here, so the folder must already exist.
void WriteAt(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The language code has to match as a whole, with a territory allowed after it: "de_AT" gives
// German by its "de", while "deu" and "f" fall to English although they share letters with a known
// code.
TEST(PuzzleLanguage, TheInterfacesLanguageChoosesThePuzzlesAndEnglishTakesTheRest) {
  const struct {
    const char* interface;
    PuzzleLanguage expected;
  } cases[] = {
      {"de", PuzzleLanguage::German},    {"de_AT", PuzzleLanguage::German}, {"fr", PuzzleLanguage::French},
      {"fr_CA", PuzzleLanguage::French}, {"en", PuzzleLanguage::English},   {"", PuzzleLanguage::English},
      {"es", PuzzleLanguage::English},   {"deu", PuzzleLanguage::English},  {"f", PuzzleLanguage::English},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultPuzzleLanguage(c.interface), c.expected) << c.interface;
  EXPECT_EQ(PuzzleFileNameFor(PuzzleLanguage::English), "KRIV.DAT");
  EXPECT_EQ(PuzzleFileNameFor(PuzzleLanguage::German), "KRIV.de.DAT");
  EXPECT_EQ(PuzzleFileNameFor(PuzzleLanguage::French), "KRIV.fr.DAT");
}

// A choice file's place, with whatever a case puts there.
class LanguageFileTest : public ::testing::Test {
 protected:
  // Names the place without making anything there, so a test can begin with no file at all.
  [[nodiscard]] fs::path File() const { return dir.Path() / "KRIV.LNG"; }
  test::TempDir dir;
  test::RecordingPlatform platform;
};

// Constructing a TLanguageFile reads the file and tells of trouble at once, so both the choice and
// the boxes can be checked straight after. A missing file is the ordinary first run and stays
// silent; an empty one is told.
TEST_F(LanguageFileTest, WhatTheFileHoldsIsTheChoiceAndAnythingElseIsTold) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::optional<PuzzleLanguage> chosen;
    const char* told;  // part of the one box, or "" for none
  } cases[] = {
      {"no file", [](const fs::path&) {}, std::nullopt, ""},
      {"German", [](const fs::path& f) { WriteAt(f, "de\n"); }, PuzzleLanguage::German, ""},
      {"French without a line end", [](const fs::path& f) { WriteAt(f, "fr"); }, PuzzleLanguage::French, ""},
      {"English, CR LF", [](const fs::path& f) { WriteAt(f, "en\r\n"); }, PuzzleLanguage::English, ""},
      {"empty", [](const fs::path& f) { WriteAt(f, ""); }, std::nullopt, "names no puzzle language"},
      {"a language without puzzles", [](const fs::path& f) { WriteAt(f, "es\n"); }, std::nullopt,
       "names no puzzle language"},
      {"two languages", [](const fs::path& f) { WriteAt(f, "de fr\n"); }, std::nullopt, "names no puzzle language"},
      {"too long", [](const fs::path& f) { WriteAt(f, std::string(1000, 'd')); }, std::nullopt,
       "names no puzzle language"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, std::nullopt, "not a regular file"},
      {"a link to a good file",
       [](const fs::path& f) {
         // The target holds a good choice, so a refusal here can come from the link alone and not
         // from what it leads to.
         WriteAt(f.string() + ".real", "de\n");
         fs::create_symlink(f.string() + ".real", f);
       },
       std::nullopt, "a link, which is not followed here"},
  };
  for (const auto& c : cases) {
    // Each case has a folder and a platform of its own instead of the fixture's, so a box or file
    // from one case cannot be counted in the next.
    test::TempDir here;
    test::RecordingPlatform told;
    const fs::path file = here.Path() / "KRIV.LNG";
    c.make(file);
    const TLanguageFile choice(file.string(), told);
    EXPECT_EQ(choice.Chosen(), c.chosen) << c.what;
    if (std::string(c.told).empty()) {
      EXPECT_TRUE(told.boxes.empty()) << c.what;
    } else {
      // An ASSERT, since the lines below index boxes[0] and must not run on an empty list.
      ASSERT_EQ(told.boxes.size(), 1u) << c.what;
      EXPECT_TRUE(Contains(told.boxes[0].text, c.told)) << c.what << ": " << told.boxes[0].text;
      EXPECT_EQ(told.boxes[0].kind, MessageKind::Information) << c.what;
    }
  }
}

// The damaged file is set aside in two steps: reading it only announces the ".damaged" name, and
// Save then moves the old bytes there while writing the new choice. A player who never chooses
// keeps the file as it was.
TEST_F(LanguageFileTest, AChoiceReplacesADamagedFileAndKeepsWhatItHeld) {
  WriteAt(File(), "klingon\n");
  TLanguageFile choice(File().string(), platform);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_TRUE(Contains(platform.boxes[0].text, File().string() + ".damaged")) << platform.boxes[0].text;
  EXPECT_FALSE(fs::exists(File().string() + ".damaged"));  // not before a choice is made
  ASSERT_TRUE(choice.Save(PuzzleLanguage::French));
  EXPECT_EQ(ReadBytes(File()), "fr\n");
  EXPECT_EQ(ReadBytes(File().string() + ".damaged"), "klingon\n");
  EXPECT_EQ(choice.Chosen(), PuzzleLanguage::French);
  // A second object reads the file afresh, which shows that the choice is on disk and not just
  // remembered by the object that saved it.
  EXPECT_EQ(TLanguageFile(File().string(), platform).Chosen(), PuzzleLanguage::French);
}

// A file that holds the wrong words may be replaced, but one that could not be read may not, since
// there is nothing known to keep a copy of. Save then returns false and leaves the choice unset.
TEST_F(LanguageFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const fs::path real = dir.Path() / "elsewhere";
  WriteAt(real, "de\n");
  fs::create_symlink(real, File());
  TLanguageFile choice(File().string(), platform);
  EXPECT_FALSE(choice.Save(PuzzleLanguage::French));
  // The first box came from the constructor, which met the link; the second comes from the failed
  // Save.
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_TRUE(Contains(platform.boxes[1].text, "Unable to keep the puzzle language in " + File().string()))
      << platform.boxes[1].text;
  // Both ways of losing data are checked: replacing the link by a new file, and writing through it
  // into the file it leads to.
  EXPECT_TRUE(fs::is_symlink(File()));
  EXPECT_EQ(ReadBytes(real), "de\n");
  EXPECT_EQ(choice.Chosen(), std::nullopt);
}

TEST_F(LanguageFileTest, AFirstChoiceMakesItsFolder) {
  const fs::path file = dir.Path() / "data" / "kriv" / "KRIV.LNG";
  TLanguageFile choice(file.string(), platform);
  // A missing folder counts the same as a missing file: no choice yet, and nothing to tell.
  EXPECT_TRUE(platform.boxes.empty());
  ASSERT_TRUE(choice.Save(PuzzleLanguage::German));
  EXPECT_EQ(ReadBytes(file), "de\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  // Only the folder that directly holds the file is checked here; its mode must shut out group and
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Someone other than the player and the shared folder's owner (root).
constexpr uid_t Intruder = 4242;

TEST(LanguageFileShared, WhatAnotherUserPutInASharedFolderIsNeitherReadNorWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to play a player and plant as another user";
  const struct {
    const char* what;
    std::function<void(const fs::path& file, const fs::path& own)> plant;
    const char* told;
  } cases[] = {
      {"a file of another user's",
       [](const fs::path& file, const fs::path&) {
         WriteAt(file, "fr\n");
         EXPECT_EQ(::chown(file.c_str(), Intruder, Intruder), 0);
         // Open to all, so the player could read and write this file as far as its mode goes. What
         // must stop them is whose file it is.
         EXPECT_EQ(::chmod(file.c_str(), 0666), 0);
       },
       "a file of another user's"},
      {"another user's link to the player's file",
       [](const fs::path& file, const fs::path& own) {
         fs::create_symlink(own, file);
         // lchown changes the owner of the link itself; chown would follow it and give away the
         // player's file instead.
         EXPECT_EQ(::lchown(file.c_str(), Intruder, Intruder), 0);
       },
       "a link, which is not followed here"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    // The child runs as another user than root and has to pass through this folder to reach the
    // shared one.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    // Like /tmp: anyone may write it, and the sticky bit keeps each one's names their own.
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    // Set by chmod because the mode given at creation is narrowed by the umask and would lack the
    // sticky bit.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path own = dir.Path() / "own";
    WriteAt(own, "the player's own");
    // The player owns the link's target, so a write that followed the link would succeed and show
    // up in the check of these bytes below.
    ASSERT_EQ(::chown(own.c_str(), test::ChildUser(), test::ChildUser()), 0);
    const fs::path file = shared / "KRIV.LNG";
    c.plant(file, own);
    // For the link, the bytes that must stay are those of the player's own file, which has its own
    // check, so only a plain file is read here.
    const std::string planted = fs::is_symlink(file) ? "" : ReadBytes(file);
    // The number returned in the child comes back as the result and tells which step failed: 1 for
    // a choice taken or a wrong count of boxes, 2 for the wrong text, 3 for a Save that went
    // through.
    const int result = test::RunInChild(
        [&] {
          test::RecordingPlatform platform;
          TLanguageFile choice(file.string(), platform);
          if (choice.Chosen() || platform.boxes.size() != 1) return 1;
          if (!Contains(platform.boxes[0].text, c.told)) return 2;
          return choice.Save(PuzzleLanguage::German) ? 3 : 0;
        },
        true);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ReadBytes(own), "the player's own") << c.what;
    if (!planted.empty()) {
      EXPECT_EQ(ReadBytes(file), planted) << c.what;
    }
  }
}

// A game in a folder of its own with an English and a German puzzle file,
// each told apart by its films.
class PuzzleLanguageWindowTest : public ::testing::Test {
 protected:
  // Sets up the files but opens no window, so a test can add a record, break a puzzle file or
  // change the language before Start.
  void SetUp() override {
    platform.programFile = (dir.Path() / "kriv").string();
    dir.Write("KRIV.DAT", test::PuzzleText(test::GoodSections()));
    dir.Write("KRIV.de.DAT", test::PuzzleText(Films({"Das Boot", "Der Pate"})));
  }
  // Swaps the answers of the last section, so it relies on GoodSections ending with the films, the
  // section btnMovie draws from. The other sections stay as they are and the file remains well
  // formed.
  static std::vector<test::Section> Films(std::vector<std::string> films) {
    std::vector<test::Section> sections = test::GoodSections();
    sections.back().answers = std::move(films);
    return sections;
  }
  // Start and Stop together make one run of the game. The folder and the platform outlive them, so
  // a second Start finds what the first run saved, and boxes add up over both runs.
  void Start() {
    window = std::make_unique<TFrmMain>(platform);
    window->FormCreate();
    window->FormShow();
  }
  void Stop() {
    window->FormDestroy();
    window.reset();
  }
  // Starts a new film puzzle and gives its answer as a copy, which stays good when a later puzzle
  // replaces it.
  [[nodiscard]] std::string NewFilm() {
    window->btn5LetterClick(&window->btnMovie);
    return std::string(window->Session().Answer());
  }
  // Must list the same two titles that SetUp writes into KRIV.de.DAT, or a German puzzle would
  // pass for an English one.
  static bool German(const std::string& film) { return film == "Das Boot" || film == "Der Pate"; }
  // Gives all checked items, so comparing with a list of one name also proves that no second
  // language is still checked.
  [[nodiscard]] std::vector<std::string> Checked() const {
    std::vector<std::string> checked;
    for (const ui::MenuItem* item : window->mnuPuzzleLanguage.Items)
      if (item->Checked) checked.push_back(item->Name);
    return checked;
  }

  test::TempDir dir;
  test::RecordingPlatform platform;
  // Declared after the platform it is built on, so it is destroyed first, even when a failed
  // ASSERT leaves a test before Stop.
  std::unique_ptr<TFrmMain> window;
};

TEST_F(PuzzleLanguageWindowTest, TheMenuSwitchesThePuzzlesAndTheChoiceOutlastsTheRun) {
  // A record of zeros has no starts counted, so the 1 expected at the end is exactly the one start
  // made below.
  dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
  Start();
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::English);
  EXPECT_EQ(Checked(), std::vector<std::string>{"mnuEnglish"});
  EXPECT_TRUE(window->mnuGerman.Enabled);
  EXPECT_FALSE(window->mnuFrench.Enabled);  // no KRIV.fr.DAT here
  EXPECT_FALSE(German(NewFilm()));

  window->mnuGerman.Click();
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::German);
  EXPECT_EQ(Checked(), std::vector<std::string>{"mnuGerman"});
  // A puzzle was in play, so one of the new language is at once.
  EXPECT_TRUE(German(std::string(window->Session().Answer())));
  // With two German films, six draws must repeat some, so this also covers going on after each
  // title has been used.
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(German(NewFilm()));
  }
  EXPECT_EQ(ReadBytes(dir.Path() / "KRIV.LNG"), "de\n");
  EXPECT_TRUE(platform.boxes.empty());
  window->btn1Click(&window->LetterButton(1));  // a start, counted in the one record
  Stop();

  Start();
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::German);
  EXPECT_EQ(Checked(), std::vector<std::string>{"mnuGerman"});
  EXPECT_TRUE(German(NewFilm()));
  Stop();
  // Playing in two languages still leaves a single record: the size is unchanged, and the start
  // made in German is counted in it.
  EXPECT_EQ(fs::file_size(dir.Path() / "KRIV.INI"), TIniRecord::Size);
  EXPECT_EQ(test::RecordOnDisk(dir.Path() / "KRIV.INI").StartsByType[0], 1);
}

TEST_F(PuzzleLanguageWindowTest, ABrokenFileLeavesThePuzzlesAndTheChoiceAsTheyWere) {
  dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
  std::vector<test::Section> unsigned_ = Films({"Das Boot", "Der Pate"});
  // Films gives a sound file; changing this one answer is enough to have it refused, though its
  // films are still in place.
  unsigned_.front().answers[6] = "zebra";  // the signature's first letter
  dir.Write("KRIV.de.DAT", test::PuzzleText(unsigned_));
  Start();
  window->mnuGerman.Click();
  // The count takes in Start as well: the broken German file is not told of while English is
  // played, only once it is chosen.
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "KRIV.de.DAT has become corrupt.\rThe puzzles stay as they were.");
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::English);
  EXPECT_EQ(Checked(), std::vector<std::string>{"mnuEnglish"});
  // A choice kept here would send the next run to the file that was just refused.
  EXPECT_FALSE(fs::exists(dir.Path() / "KRIV.LNG"));
  EXPECT_FALSE(German(NewFilm()));
  Stop();
}

TEST_F(PuzzleLanguageWindowTest, WithoutAChoiceTheInterfacesLanguageIsPlayed) {
  dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
  // Stays in force to the end of the test, so the second run also has a German interface and its
  // English can only come from the saved choice.
  const test::ScopedLanguage german("de_DE.UTF-8", "de");
  ASSERT_TRUE(german.Ready()) << "de_DE.UTF-8 is not on this system; scripts/test.sh makes it";
  Start();
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::German);
  EXPECT_TRUE(German(NewFilm()));
  // A choice outweighs the interface.
  window->mnuEnglish.Click();
  Stop();
  Start();
  EXPECT_EQ(window->Session().PuzzleLanguageInUse(), PuzzleLanguage::English);
  Stop();
}

}  // namespace
}  // namespace kriv
