// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kriv_win.h"
#include "base/letters.h"
#include "base/random.h"
#include "fixtures.h"
#include "puzzle/clue.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kriv {
namespace {

// The real main window over the recording platform, with a puzzle file
// whose phrase sections hold the answers a test needs.
class WindowPlayTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> music = {"Cat", "Cat"},
             std::vector<std::string> movies = {"Top Gun", "Top Gun"}) {
    auto sections = test::GoodSections();
    sections[4].answers = std::move(music);
    sections[5].answers = std::move(movies);
    dir.Write("KRIV.DAT", test::PuzzleText(sections));
    dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
    platform.programFile = (dir.Path() / "kriv").string();
    frm = std::make_unique<TFrmMain>(platform);
    frm->FormCreate();
    frm->FormShow();
    SeedRandom(20261222);
    ASSERT_TRUE(platform.boxes.empty());
  }
  void TearDown() override {
    if (frm) frm->FormDestroy();
  }
  // Ends the window's life, as closing it does.
  void Stop() {
    frm->FormDestroy();
    frm.reset();
  }

  TFrmMain& W() { return *frm; }
  // The lowest-numbered enabled letter button showing c.
  ui::Button* Find(char c) {
    for (int n = 1; n <= 50; ++n) {
      ui::Button& b = W().LetterButton(n);
      if (b.Enabled && b.Caption == std::string(1, c)) return &b;
    }
    return nullptr;
  }
  void Click(char c) {
    ui::Button* b = Find(c);
    ASSERT_NE(b, nullptr) << c;
    b->Click();
  }
  void Type(std::string_view text) {
    for (char c : text) W().FormKeyPress(c);
  }
  std::string Row(int row) {
    std::string s;
    for (int n = row * 10 + 1; n <= row * 10 + 10; ++n) s += W().LetterButton(n).Caption;
    return s;
  }
  [[nodiscard]] std::string LastBox() const { return platform.boxes.empty() ? "" : platform.boxes.back().text; }

  test::TempDir dir;
  test::RecordingPlatform platform;
  std::unique_ptr<TFrmMain> frm;
};

TEST_F(WindowPlayTest, AStandardWinByClicks) {
  Start();
  W().btnMusic.Click();
  EXPECT_TRUE(IsScrambled(Row(0).substr(0, 3), "CAT"));
  EXPECT_EQ(Row(0).substr(3), std::string(7, ' '));
  // Laid buttons stand out; the rest are blank, pushed in and dead.
  EXPECT_FALSE(W().LetterButton(1).Pushed);
  EXPECT_TRUE(W().LetterButton(4).Pushed);
  EXPECT_FALSE(W().LetterButton(4).Enabled);
  EXPECT_TRUE(W().mnuMusic.Checked);
  EXPECT_EQ(W().Caption, "Kriv #" + std::to_string(W().ClueObj->GetLineIndex()));
  Click('C');
  Click('A');
  EXPECT_EQ(W().lblDisplay.Caption, "ca");
  EXPECT_EQ(W().RoundObj->UndoCount(), 2);
  EXPECT_EQ(W().StatsObj->GetStarts(false, Number(PuzzleType::Music)), 1);
  EXPECT_EQ(W().StatsObj->GetStarts(true, 0), 2);  // Standard counts twice on the total
  EXPECT_EQ(Find('C'), nullptr);                   // used
  EXPECT_EQ(Find('A'), nullptr);

  W().btnLeftClick(nullptr);  // Backspace
  EXPECT_EQ(W().lblDisplay.Caption, "c");
  EXPECT_NE(Find('A'), nullptr);
  Click('A');
  Click('T');
  ASSERT_EQ(platform.boxes.size(), 1u);
  const auto& praise = platform.boxes[0];
  EXPECT_EQ(praise.kind, MessageKind::Custom);
  EXPECT_NE(praise.text.find("ly, "), std::string::npos);
  EXPECT_EQ(praise.text.substr(praise.text.size() - 23), "!\r\rYou scored 6 points.");
  EXPECT_EQ(W().lblDisplay.Caption, "Cat!");
  EXPECT_EQ(W().lblDisplay.Font.Colour, ui::Purple);
  EXPECT_TRUE(W().imgWin.Visible);
  EXPECT_FALSE(W().imgInPlay.Visible);
  EXPECT_EQ(W().lblScore.Caption, "6");
  EXPECT_EQ(W().lblGmCnt.Caption, "1");
  EXPECT_EQ(W().StatsObj->GetWins(true, 0), 2);
  EXPECT_FALSE(W().RoundObj->Active());
  EXPECT_EQ(W().StatsObj->GetStarts(false, Number(PuzzleType::Music)), 1);  // one start per puzzle

  // After the end, clicks and take-backs only say so.
  Click('C');
  W().btnLeftClick(nullptr);
  EXPECT_EQ(LastBox(), "Sorry - game over!");
  EXPECT_EQ(platform.boxes.size(), 3u);

  // A new start shows the egg again, in black.
  W().btnMusic.Click();
  EXPECT_TRUE(W().imgInPlay.Visible);
  EXPECT_EQ(W().imgInPlay.Picture, "egg");
  EXPECT_FALSE(W().imgWin.Visible);
  EXPECT_EQ(W().lblDisplay.Font.Colour, ui::Black);
}

TEST_F(WindowPlayTest, TypingLettersAndTheSpaceBar) {
  Start();
  W().btnMovie.Click();
  EXPECT_EQ(Row(0).substr(3, 1), " ");  // the blank after "Top"
  Type("1z");                           // nothing carries these
  EXPECT_EQ(W().RoundObj->UndoCount(), 0);
  EXPECT_TRUE(platform.boxes.empty());
  Type("top");
  W().SetFocus(&W().btnExit);
  Type(" ");
  EXPECT_EQ(W().lblDisplay.Caption, "top ");
  EXPECT_EQ(W().ActiveControl, nullptr);  // the window takes the focus back
  Type("gun");
  EXPECT_EQ(W().lblDisplay.Caption, "Top Gun!");
  EXPECT_NE(LastBox().find("You scored 6 points."), std::string::npos);

  // Letters without blanks solve as well.
  W().btnMovie.Click();
  Type("topgun");
  EXPECT_EQ(W().lblDisplay.Caption, "Top Gun!");
}

TEST_F(WindowPlayTest, HangmanGuessesStagesAndTheSeventhWrongGuess) {
  Start({"Moon", "Moon"});
  W().btnHang.Click();
  W().btnMusic.Click();
  EXPECT_EQ(Row(0), "ABCDEFGHIJ");
  EXPECT_EQ(Row(2).substr(0, 6), "UVWXYZ");
  EXPECT_EQ(Row(2).substr(6), "    ");
  EXPECT_FALSE(W().btnGotIt.Enabled);
  EXPECT_EQ(W().lblDisplay.Caption, "####");

  Click('O');
  EXPECT_EQ(W().lblDisplay.Caption, "#oo#");
  Click('Z');
  EXPECT_EQ(W().RoundObj->WrongGuesses(), 1);
  EXPECT_EQ(W().imgInPlay.Left, 4);
  EXPECT_EQ(W().imgInPlay.Picture, "hang1");
  W().btnLeftClick(nullptr);
  W().btnClearClick(nullptr);
  W().btnGotItClick(nullptr);
  EXPECT_EQ(W().lblDisplay.Caption, "#oo#");
  EXPECT_TRUE(platform.boxes.empty());

  for (char c : std::string("BCDEF")) Click(c);
  EXPECT_EQ(W().RoundObj->WrongGuesses(), 6);
  EXPECT_TRUE(W().RoundObj->Active());
  Click('G');
  EXPECT_EQ(W().imgInPlay.Picture, "hang7");
  EXPECT_EQ(W().lblDisplay.Caption, "Game over");
  EXPECT_EQ(W().lblDisplay.Font.Colour, ui::Maroon);
  EXPECT_EQ(LastBox(), "Sorry! Only 7 wrong guesses\rallowed in Hangman play.\r The answer was \rMoon.");
  EXPECT_FALSE(W().RoundObj->Active());
  EXPECT_EQ(W().StatsObj->GetWins(false, 0), 0);
}

TEST_F(WindowPlayTest, TheFirstAndLastLetterFinish) {
  Start();
  W().btnMusic.Click();
  Click('A');
  W().mnuGotIt.Click();  // F7: entered letters are taken back first
  EXPECT_EQ(W().RoundObj->UndoCount(), 0);
  EXPECT_NE(Find('A'), nullptr);
  EXPECT_EQ(W().lblDisplay.Caption, "Click first and last letters: ");
  EXPECT_EQ(W().lblDisplay.Font.Colour, ui::Navy);
  Click('A');
  W().FormKeyDown(ui::Key::Backspace);  // steps back: the next letter is the first again
  EXPECT_EQ(W().RoundObj->GotItStep(), 1);
  Click('C');
  Click('T');
  EXPECT_EQ(W().lblDisplay.Caption, "Cat!");
  EXPECT_EQ(platform.boxes.back().kind, MessageKind::Custom);
  EXPECT_EQ(W().StatsObj->GetWins(false, Number(PuzzleType::Music)), 1);

  W().btnMusic.Click();
  W().FormKeyDown(ui::Key::Enter);  // the default button
  EXPECT_EQ(W().RoundObj->GotItStep(), 1);
  Click('C');
  Click('A');
  EXPECT_EQ(LastBox(), "Sorry!\r The answer was \rCat.");
  EXPECT_EQ(W().lblDisplay.Caption, "Game over");
  EXPECT_EQ(W().StatsObj->GetWins(false, Number(PuzzleType::Music)), 1);

  W().btnGotItClick(nullptr);  // outside play
  EXPECT_EQ(LastBox(), "Sorry - game over!");
}

TEST_F(WindowPlayTest, GivingUpWithF5) {
  Start({"Cat", "Cat"}, {"Under the weather again", "Under the weather again"});
  W().FormKeyDown(ui::Key::F5);  // before any puzzle
  EXPECT_EQ(LastBox(), "The answer was:");
  W().btnMovie.Click();
  Type("und");
  W().FormKeyDown(ui::Key::F5);
  EXPECT_EQ(LastBox(), "The answer was:\rUnder the weather again");
  EXPECT_EQ(W().lblDisplay.Caption, "Game over");
  const std::string board = Row(0) + Row(1);
  W().FormKeyDown(ui::Key::F5);
  EXPECT_EQ(LastBox(), "The answer was:\rUnder the weather again");
  EXPECT_EQ(Row(0) + Row(1), board);
  EXPECT_EQ(W().StatsObj->GetWins(false, 0), 0);
  EXPECT_EQ(W().StatsObj->GetStarts(false, Number(PuzzleType::Movies)), 1);
}

TEST_F(WindowPlayTest, OptionCommandsAndAChangeInTheMiddleOfAPuzzle) {
  Start();
  W().btnWild.Click();
  EXPECT_EQ(W().lblShowOption.Caption, "Wild Card");
  EXPECT_TRUE(W().mnuWildCard.Checked);
  W().btnWild.Click();
  EXPECT_EQ(W().lblShowOption.Caption, "Standard");
  EXPECT_FALSE(W().mnuWildCard.Checked);
  W().mnuDevowel.Click();  // Ctrl+D
  W().btnHang.Click();
  EXPECT_TRUE(W().mnuHangman.Checked);
  EXPECT_FALSE(W().mnuDevowel.Checked);
  W().btnHang.Click();

  W().btnMovie.Click();
  const std::string board = Row(0) + Row(1) + Row(4);
  W().btnDVwl.Click();
  EXPECT_EQ(Row(0) + Row(1) + Row(4), board);  // the board stays as laid out
  Type("topgun");
  // The puzzle was laid out under Standard and is counted so.
  EXPECT_EQ(W().StatsObj->GetStarts(true, Number(PlayOption::DeVowel)), 0);
  EXPECT_EQ(W().StatsObj->GetWins(true, Number(PlayOption::DeVowel)), 0);
}

// A puzzle keeps the option it was laid out under; a new option shows at
// once and takes effect at the next start.
TEST_F(WindowPlayTest, StandardToDeVowelInTheMiddleOfAPuzzle) {
  Start();
  // A De-Vowel puzzle first, so that its hidden letters are on record.
  W().btnDVwl.Click();
  W().btnMovie.Click();
  Type("top gun");
  ASSERT_NE(LastBox().find("You scored 12 points."), std::string::npos);
  W().btnDVwl.Click();  // back to Standard
  W().btnMovie.Click();
  EXPECT_EQ(Row(4), std::string(10, ' '));
  Type("to");

  W().mnuDevowel.Click();  // Ctrl+D
  EXPECT_EQ(W().lblShowOption.Caption, "De-Vowel");
  EXPECT_TRUE(W().mnuDevowel.Checked);
  W().FormKeyDown(ui::Key::Backspace);  // Standard take-back: the O comes back
  EXPECT_EQ(W().lblDisplay.Caption, "t");
  EXPECT_NE(Find('O'), nullptr);
  Type("opgun");
  ASSERT_EQ(W().lblDisplay.Caption, "Top Gun!");
  EXPECT_NE(LastBox().find("You scored 6 points."), std::string::npos) << LastBox();
  EXPECT_EQ(W().StatsObj->GetStarts(true, Number(PlayOption::DeVowel)), 1);
  EXPECT_EQ(W().StatsObj->GetWins(true, Number(PlayOption::DeVowel)), 1);
  EXPECT_EQ(W().StatsObj->GetPoints(true, Number(PlayOption::DeVowel)), 12);
  EXPECT_EQ(W().StatsObj->GetPoints(false, Number(PuzzleType::Movies)), 18);

  W().btnMovie.Click();  // the next start is laid out under De-Vowel
  EXPECT_EQ(Row(4), "AEIOU     ");
}

// A screen reader hears which type and option are in force from their
// buttons, checked as their menu items are, at every change and at a start.
TEST_F(WindowPlayTest, TheTypeAndOptionButtonsSayWhichIsInForce) {
  Start();
  using Names = std::vector<std::string>;
  const auto checked = [this] {
    Names names;
    for (const ui::Button* button : {&W().btn5Letter, &W().btn6Letter, &W().btn7Letter, &W().btnCliche, &W().btnMusic,
                                     &W().btnMovie, &W().btnDVwl, &W().btnWild, &W().btnHang}) {
      EXPECT_TRUE(button->Checkable) << button->Name;
      if (button->Checked) names.push_back(button->Name);
    }
    return names;
  };
  EXPECT_EQ(checked(), Names{});
  EXPECT_FALSE(W().btnRandom.Checkable);
  EXPECT_FALSE(W().LetterButton(1).Checkable);
  struct Step {
    const char* what;
    std::function<void()> act;
    Names checked;
  };
  const std::vector<Step> steps = {
      {"Wild Card", [this] { W().btnWild.Click(); }, {"btnWild"}},
      {"a Music puzzle", [this] { W().btnMusic.Click(); }, {"btnMusic", "btnWild"}},
      {"De-Vowel by its key", [this] { W().mnuDevowel.Click(); }, {"btnMusic", "btnDVwl"}},
      {"De-Vowel again, so Standard", [this] { W().btnDVwl.Click(); }, {"btnMusic"}},
      {"Hangman", [this] { W().btnHang.Click(); }, {"btnMusic", "btnHang"}},
      {"a Movies puzzle by its key", [this] { W().mnuMovies.Click(); }, {"btnMovie", "btnHang"}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(checked(), step.checked) << step.what;
  }
  Stop();
  frm = std::make_unique<TFrmMain>(platform);
  frm->FormCreate();
  frm->FormShow();
  EXPECT_EQ(checked(), (Names{"btnMovie", "btnHang"}));
}

// A cell laid for nothing is passed by, before the first puzzle as in one;
// the blank between two words is read as a space, used or not.
TEST_F(WindowPlayTest, CellsThatHoldNothingArePassedByAndABlankIsASpace) {
  Start();
  const auto vacant = [this](int row) {
    std::string marks;
    for (int n = row * LetterColumns + 1; n <= (row + 1) * LetterColumns; ++n)
      marks += W().LetterButton(n).Vacant ? '.' : 'x';
    return marks;
  };
  for (int row = 0; row < LetterRows; ++row) EXPECT_EQ(vacant(row), "..........") << row;
  EXPECT_EQ(ui::SpokenName(W().LetterButton(1)), "Letter 1");

  W().btnMovie.Click();  // "Top Gun": a word, its blank, and a word on the next row
  EXPECT_EQ(vacant(0), "xxxx......");
  EXPECT_EQ(vacant(1), "xxx.......");
  EXPECT_EQ(vacant(4), "..........");
  EXPECT_EQ(ui::SpokenName(W().LetterButton(1)), "Letter 1: " + W().LetterButton(1).Caption);
  EXPECT_EQ(ui::SpokenName(W().LetterButton(4)), "Letter 4: space");
  EXPECT_EQ(ui::SpokenName(W().LetterButton(5)), "Letter 5");
  Type("top ");
  EXPECT_FALSE(W().LetterButton(4).Enabled);
  EXPECT_EQ(ui::SpokenName(W().LetterButton(4)), "Letter 4: space");

  W().btnDVwl.Click();
  W().btnMovie.Click();  // the vowels' row is laid as well
  EXPECT_EQ(vacant(4), "xxxxx.....");
  W().btnHang.Click();
  W().btnMusic.Click();  // the alphabet, and nothing else
  EXPECT_EQ(vacant(0) + vacant(1), std::string(20, 'x'));
  EXPECT_EQ(vacant(2), "xxxxxx....");
  EXPECT_EQ(vacant(3) + vacant(4), std::string(20, '.'));
}

TEST_F(WindowPlayTest, RandomPlayDrawsTheOptionFirst) {
  Start();
  W().btnHang.Click();
  // Find a seed whose first draw of five is Hangman (4).
  std::uint32_t seed = 0;
  for (;; ++seed) {
    SeedRandom(seed);
    if (Random(5) == 4) break;
  }
  SeedRandom(seed);
  W().btnRandomClick(nullptr);
  EXPECT_EQ(W().ClueObj->GetOption(), PlayOption::Standard);
  EXPECT_FALSE(W().mnuHangman.Checked);
  EXPECT_TRUE(W().RoundObj->Active());
  EXPECT_NE(W().ClueObj->GetGameType(), PuzzleType::None);
  EXPECT_EQ(W().CheckedType, W().ClueObj->GetGameType());
}

TEST_F(WindowPlayTest, PlaySameBeforeAnyPuzzleDrawsAType) {
  Start();
  W().mnuPlaySame.Click();
  EXPECT_EQ(W().CheckedType, PuzzleType::None);
  EXPECT_NE(W().ClueObj->GetGameType(), PuzzleType::None);
  EXPECT_TRUE(W().RoundObj->Active());
  for (const auto* item : {&W().mnu5Letter, &W().mnuMusic, &W().mnuMovies}) EXPECT_FALSE(item->Checked);
  W().btnMusic.Click();
  W().btnCliche.Click();
  EXPECT_TRUE(W().mnuCliche.Checked);
  EXPECT_FALSE(W().mnuMusic.Checked);
  EXPECT_EQ(W().lblShowGame.Caption, "Clich\xE9");
}

TEST_F(WindowPlayTest, EachEndOfAPuzzleIsSavedAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> end;
    std::int32_t wins;
  };
  const std::vector<Case> cases = {
      {"solved", [this] { Type("at"); }, 1},
      {"named by its first and last letters",
       [this] {
         W().btnGotItClick(nullptr);
         Type("ct");
       },
       1},
      {"lost",
       [this] {
         W().btnGotItClick(nullptr);
         Type("ca");
       },
       0},
      {"given up", [this] { W().FormKeyDown(ui::Key::F5); }, 0},
  };
  for (const Case& c : cases) {
    Start();
    W().btnWild.Click();
    W().btnMusic.Click();
    W().Left = 123;
    Type("c");
    // Letters alone write nothing: the file is touched once a puzzle ends.
    EXPECT_EQ(test::RecordOnDisk(dir.Path() / "KRIV.INI"), TIniRecord{}) << c.what;
    c.end();
    EXPECT_FALSE(W().RoundObj->Active()) << c.what;
    const TIniRecord rec = test::RecordOnDisk(dir.Path() / "KRIV.INI");
    EXPECT_EQ(rec.StartsByType[Number(PuzzleType::Music)], 1) << c.what;
    EXPECT_EQ(rec.WinsByType[0], c.wins) << c.what;
    EXPECT_EQ(rec.WinsByOption[Number(PlayOption::WildCard)], c.wins) << c.what;
    EXPECT_EQ(rec.PointsByType[0], W().StatsObj->GetPoints(false, 0)) << c.what;
    EXPECT_EQ(rec.GameType, Number(PuzzleType::Music)) << c.what;
    EXPECT_EQ(rec.Option, Number(PlayOption::WildCard)) << c.what;
    EXPECT_EQ(rec.WindowLeft, 123) << c.what;
    Stop();
    platform.boxes.clear();
  }
}

TEST_F(WindowPlayTest, TheOptionChosenAfterAPuzzleEndedIsSavedAndShownAtTheNextStart) {
  Start();
  W().btnMusic.Click();
  Type("cat");
  ASSERT_FALSE(W().RoundObj->Active());
  W().btnHang.Click();
  EXPECT_EQ(W().RoundObj->Option(), PlayOption::Standard);  // the puzzle played stays what it was
  Stop();
  EXPECT_EQ(test::RecordOnDisk(dir.Path() / "KRIV.INI").Option, Number(PlayOption::Hangman));
  frm = std::make_unique<TFrmMain>(platform);
  frm->FormCreate();
  frm->FormShow();
  EXPECT_EQ(W().lblShowOption.Caption, "Hangman");
  EXPECT_TRUE(W().mnuHangman.Checked);
  EXPECT_EQ(W().ClueObj->GetOption(), PlayOption::Hangman);
}

TEST_F(WindowPlayTest, ASaveThatFailsInPlaySaysNothingUntilTheExit) {
  Start();
  std::filesystem::remove(dir.Path() / "KRIV.INI");
  std::filesystem::create_directory(dir.Path() / "KRIV.INI");
  W().btnMusic.Click();
  Type("cat");
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Custom);
  Stop();
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[1].text.rfind("Unable save stats and options to ", 0), 0u);
}

// What a blind player hears, in order, each once: the news of each step,
// each box, and the new totals after the box of a solve.
TEST_F(WindowPlayTest, AListenerHearsEachStepOnceAndTheTotalsAfterTheBox) {
  Start();
  platform.listener = frm.get();
  W().mnuDevowel.Click();
  W().mnuDevowel.Click();
  W().btnMusic.Click();
  Type("ca");
  W().FormKeyDown(ui::Key::Backspace);
  Type("at");
  platform.Hear();
  ASSERT_EQ(platform.boxes.size(), 1u);
  const std::vector<std::string> heard = platform.heard;
  ASSERT_EQ(heard.size(), 9u);
  EXPECT_EQ(heard[0], "Play option De-Vowel.");
  EXPECT_EQ(heard[1], "Play option Standard.");
  EXPECT_EQ(heard[2].substr(0, 25), "Music, Standard. Letters ");
  EXPECT_EQ(heard[3], "Guess C.");
  EXPECT_EQ(heard[4], "Guess C, A.");
  EXPECT_EQ(heard[5], "Guess C.");
  EXPECT_EQ(heard[6], "Guess C, A.");
  EXPECT_EQ(heard[7], "[box] " + platform.boxes[0].text);
  EXPECT_EQ(heard[8], "6 points and 1 win in all.");

  // A loss: its box, then that the game is over.
  platform.heard.clear();
  W().btnMusic.Click();
  W().FormKeyDown(ui::Key::F5);
  platform.Hear();
  ASSERT_EQ(platform.heard.size(), 3u);
  EXPECT_EQ(platform.heard[1], "[box] The answer was:\rCat");
  EXPECT_EQ(platform.heard[2], "Game over");
}

}  // namespace
}  // namespace kriv
