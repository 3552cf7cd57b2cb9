// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window adds to the session: the round copied onto the
// buttons, the display, the pictures, the status panels and the check marks;
// the focus; the boxes and their kinds; the window's place in the save, made
// before each end's box. The rules of play are the round's tests; counting
// and saving, the session's.
#include "app/kriv_win.h"
#include "base/random.h"
#include "board.h"
#include "fixtures.h"
#include "puzzle/codec.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

namespace kriv {
namespace {

// The real main window over the recording platform, with a puzzle file
// whose phrase sections hold the answers a test needs.
class WindowPlayTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> music = {"Cat", "Cat"},
             std::vector<std::string> movies = {"Top Gun", "Top Gun"}) {
    auto sections = test::GoodSections();
    sections[static_cast<std::size_t>(Number(PuzzleType::Music) - 1)].answers = std::move(music);
    sections[static_cast<std::size_t>(Number(PuzzleType::Movies) - 1)].answers = std::move(movies);
    puzzles = test::PuzzleText(sections);
    dir.Write("KRIV.DAT", puzzles);
    dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
    platform.programFile = (dir.Path() / "kriv").string();
    Open();
    SeedRandom(20261222);
    ASSERT_TRUE(platform.boxes.empty());
  }
  // The window made and shown, as the program starts it.
  void Open() {
    frm = std::make_unique<TFrmMain>(platform);
    frm->FormCreate();
    frm->FormShow();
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
  void Click(char c) {
    const int n = board.Find(c);
    ASSERT_NE(n, 0) << c;
    W().LetterButton(n).Click();
  }
  void Type(std::string_view text) {
    for (const char c : text) EXPECT_TRUE(W().FormKeyPress(c)) << c;
  }
  [[nodiscard]] std::string LastBox() const { return platform.boxes.empty() ? "" : platform.boxes.back().text; }
  [[nodiscard]] TIniRecord Saved() const { return test::RecordOnDisk(dir.Path() / "KRIV.INI"); }
  // The answer stored on line n of the puzzle file, counted from 0.
  [[nodiscard]] std::string AnswerOnLine(std::size_t n) const {
    std::size_t start = 0;
    for (std::size_t line = 0; line < n && start != std::string::npos; ++line) {
      start = puzzles.find("\r\n", start);
      if (start != std::string::npos) start += 2;
    }
    return start == std::string::npos ? "" : DecodeEntry(puzzles.substr(start, puzzles.find("\r\n", start) - start));
  }
  // Each letter button's look in one character: L a laid letter to press,
  // _ a laid blank, U and u the same used, . a cell laid for nothing (blank,
  // pushed in, passed by a screen reader), , the same before the first
  // puzzle, without the pushed-in look; ? any other mix.
  [[nodiscard]] std::string Looks(int first, int last) {
    std::string looks;
    for (int n = first * LetterColumns + 1; n <= (last + 1) * LetterColumns; ++n) {
      const ui::Button& b = W().LetterButton(n);
      const bool blank = b.Caption == " ";
      char look = '?';
      if (b.Caption.size() != 1) {
        look = '?';
      } else if (b.Enabled && !b.Pushed && !b.Vacant) {
        look = blank ? '_' : 'L';
      } else if (!b.Enabled && !b.Pushed && !b.Vacant) {
        look = blank ? 'u' : 'U';
      } else if (!b.Enabled && b.Vacant && blank) {
        look = b.Pushed ? '.' : ',';
      }
      looks += look;
    }
    return looks;
  }

  test::TempDir dir;
  test::RecordingPlatform platform;
  std::unique_ptr<TFrmMain> frm;
  std::string puzzles;
  const test::Board board{[this](int n) {
                            const std::string& caption = W().LetterButton(n).Caption;
                            return caption.empty() ? '\0' : caption[0];
                          },
                          [this](int n) { return W().LetterButton(n).Enabled; }};
};

// One step of a table: what the player does, and what the window then shows.
struct Step {
  const char* what;
  std::function<void()> act;
};

TEST_F(WindowPlayTest, EachButtonLooksAsItsCellStands) {
  Start();
  EXPECT_EQ(Looks(0, 4), std::string(50, ','));
  W().btnMovie.Click();  // "Top Gun": a word, its blank, and a word on the next row
  EXPECT_EQ(Looks(0, 0), "LLL_......");
  EXPECT_EQ(Looks(1, 1), "LLL.......");
  EXPECT_EQ(Looks(2, 4), std::string(30, '.'));
  std::string top = board.Row(0).substr(0, 3);
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top + board.Row(0).substr(3), "OPT       ");
  EXPECT_TRUE(IsScrambled(board.Row(0).substr(0, 3), "TOP") || IsScrambled(board.Row(1).substr(0, 3), "GUN"));

  const int t = board.Find('T');
  Type("t ");
  std::string looks = "LLLu......";
  looks[static_cast<std::size_t>(t - 1)] = 'U';
  EXPECT_EQ(Looks(0, 0), looks);
  W().FormKeyDown(ui::Key::Backspace);
  looks[3] = '_';
  EXPECT_EQ(Looks(0, 0), looks);
  Type("op gun");  // solved: every letter is given back
  EXPECT_EQ(Looks(0, 1), "LLL_......LLL.......");

  W().btnDVwl.Click();
  W().btnMovie.Click();  // the vowels' row, and a "*" for each hidden vowel
  EXPECT_EQ(Looks(0, 1), "LLL_......LLL.......");
  EXPECT_EQ(board.Row(4), "AEIOU     ");
  EXPECT_EQ(Looks(4, 4), "LLLLL.....");
  const std::string words = board.Rows(0, 1);
  EXPECT_EQ(std::count(words.begin(), words.end(), '*'), 2);
  const int vowel = board.Find('O') != 0 ? board.Find('O') : board.Find('U');
  ASSERT_GT(vowel, LastWordButton);
  W().LetterButton(vowel).Click();  // a vowel stays to press again; a "*" is used up
  EXPECT_EQ(Looks(4, 4), "LLLLL.....");
  const std::string used = Looks(0, 1);
  EXPECT_EQ(std::count(used.begin(), used.end(), 'U'), 1);

  W().btnWild.Click();
  W().btnMovie.Click();  // ten candidates
  EXPECT_EQ(Looks(4, 4), "LLLLLLLLLL");
  W().btnHang.Click();
  W().btnMusic.Click();  // the alphabet, and nothing else
  EXPECT_EQ(board.Rows(0, 1) + board.Row(2).substr(0, 6), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(Looks(0, 2), std::string(26, 'L') + "....");
  EXPECT_EQ(Looks(3, 4), std::string(20, '.'));
  Type("z");
  EXPECT_EQ(Looks(2, 2), "LLLLLU....");
}

// The display line: the guess in black, the finish's question in navy, a
// loss in maroon, the answer of a solve in purple; giving up keeps the colour.
TEST_F(WindowPlayTest, TheDisplayShowsTheRoundsLineInTheColourOfItsTone) {
  Start();
  struct Case {
    Step step;
    const char* caption;
    ui::Color colour;
  };
  const std::vector<Case> cases = {
      {{"before any puzzle", [] {}}, "Scrambled word calculator ", ui::Black},
      {{"a start", [this] { W().btnMusic.Click(); }}, "", ui::Black},
      {{"a letter", [this] { Type("c"); }}, "c", ui::Black},
      {{"the next letter", [this] { Type("a"); }}, "ca", ui::Black},
      {{"the take-back arrow", [this] { W().btnLeft.Click(); }}, "c", ui::Black},
      {{"the red cross",
        [this] {
          Type("a");
          W().btnClear.Click();
        }},
       "",
       ui::Black},
      {{"Got It", [this] { W().mnuGotIt.Click(); }}, "Click first and last letters: ", ui::Navy},
      {{"the first letter", [this] { Type("c"); }}, "Click first and last letters: c", ui::Navy},
      {{"a wrong last letter", [this] { Type("a"); }}, "Game over", ui::Maroon},
      {{"Esc outside play", [this] { W().mnuClearGuess.Click(); }}, "", ui::Maroon},
      {{"the next start", [this] { W().btnMusic.Click(); }}, "", ui::Black},
      {{"a solve", [this] { Type("cat"); }}, "Cat!", ui::Purple},
      {{"a start after the solve", [this] { W().btnMusic.Click(); }}, "", ui::Black},
      {{"Got It again", [this] { W().btnGotIt.Click(); }}, "Click first and last letters: ", ui::Navy},
      {{"F5", [this] { W().FormKeyDown(ui::Key::F5); }}, "Game over", ui::Navy},
      {{"a Hangman start",
        [this] {
          W().btnHang.Click();
          W().btnMusic.Click();
        }},
       "###",
       ui::Black},
      {{"a Hangman guess", [this] { Type("a"); }}, "#a#", ui::Black},
  };
  for (const Case& c : cases) {
    c.step.act();
    EXPECT_EQ(W().lblDisplay.Caption, c.caption) << c.step.what;
    EXPECT_EQ(W().lblDisplay.Font.Colour, c.colour) << c.step.what;
  }
}

// The egg while a puzzle is in play, a Hangman stage for each wrong guess a
// little to the right, the hatching after a solve; each heard as it is seen.
TEST_F(WindowPlayTest, ThePictureBesideTheDisplayFollowsThePuzzle) {
  Start({"Moon", "Moon"});
  struct Case {
    Step step;
    const char* picture;  // imgInPlay's, or "hatch" when imgWin shows instead
    const char* heard;
    int left;
  };
  const std::vector<Case> cases = {
      {{"a start", [this] { W().btnMusic.Click(); }}, "egg", "Puzzle in play", 2},
      {{"a solve", [this] { Type("moon"); }}, "hatch", "Puzzle solved", 2},
      {{"F5 after it", [this] { W().FormKeyDown(ui::Key::F5); }}, "hatch", "Puzzle solved", 2},
      {{"a Hangman start",
        [this] {
          W().btnHang.Click();
          W().btnMusic.Click();
        }},
       "egg",
       "Puzzle in play",
       2},
      {{"a right guess", [this] { Type("o"); }}, "egg", "Puzzle in play", 2},
      {{"the first wrong guess", [this] { Type("a"); }}, "hang1", "1 of 7 wrong guesses", 4},
      {{"the second", [this] { Type("b"); }}, "hang2", "2 of 7 wrong guesses", 4},
      {{"the sixth", [this] { Type("cdef"); }}, "hang6", "6 of 7 wrong guesses", 4},
      {{"the seventh", [this] { Type("g"); }}, "hang7", "7 of 7 wrong guesses", 4},
      // The gallows stay where they stood until the next wrong guess.
      {{"the next Hangman start", [this] { W().btnMusic.Click(); }}, "egg", "Puzzle in play", 4},
      {{"a Standard start",
        [this] {
          W().btnHang.Click();
          W().btnMusic.Click();
        }},
       "egg",
       "Puzzle in play",
       2},
  };
  for (const Case& c : cases) {
    c.step.act();
    const bool won = std::string(c.picture) == "hatch";
    EXPECT_EQ(W().imgWin.Visible, won) << c.step.what;
    EXPECT_EQ(W().imgInPlay.Visible, !won) << c.step.what;
    const ui::Image& shown = won ? W().imgWin : W().imgInPlay;
    EXPECT_EQ(shown.Picture, c.picture) << c.step.what;
    EXPECT_EQ(shown.AccessibleName, c.heard) << c.step.what;
    EXPECT_EQ(W().imgInPlay.Left, c.left) << c.step.what;
  }
}

// A letter clicked takes the keyboard focus, each in turn; everything else
// gives it back to the window, but take-backs and the hints, which leave it.
TEST_F(WindowPlayTest, TheFocusFollowsTheClickedLetterAndComesBackToTheWindow) {
  Start();
  ui::Button* last = nullptr;
  const auto clickLetter = [this, &last](char c) {
    const int n = board.Find(c);
    ASSERT_NE(n, 0) << c;
    last = &W().LetterButton(n);
    last->Click();
  };
  const auto elsewhere = [this] { W().SetFocus(&W().btnExit); };
  // A click on a command with the keyboard elsewhere.
  const auto fromElsewhere = [&elsewhere](ui::Control& command) {
    return [&elsewhere, &command] {
      elsewhere();
      command.Click();
    };
  };
  struct Case {
    Step step;
    std::function<ui::Control*()> focus;
  };
  const auto window = [] { return static_cast<ui::Control*>(nullptr); };
  const auto clicked = [&last] { return static_cast<ui::Control*>(last); };
  const auto exitButton = [this] { return static_cast<ui::Control*>(&W().btnExit); };
  const std::vector<Case> cases = {
      {{"a start", fromElsewhere(W().btnMovie)}, window},
      {{"a letter clicked", [&] { clickLetter('T'); }}, clicked},
      {{"the next letter clicked", [&] { clickLetter('O'); }}, clicked},
      {{"the blank clicked", [&] { clickLetter(' '); }}, clicked},
      {{"a take-back", [&] { W().btnLeft.Click(); }}, clicked},
      {{"a letter typed",
        [&] {
          elsewhere();
          Type("p");
        }},
       window},
      {{"a key no button carries",
        [&] {
          elsewhere();
          Type("z");
        }},
       window},
      {{"Esc", fromElsewhere(W().mnuClearGuess)}, exitButton},
      {{"Backspace with nothing to take back",
        [&] {
          elsewhere();
          W().FormKeyDown(ui::Key::Backspace);
        }},
       window},
      {{"the click that solves",
        [&] {
          Type("top gu");
          clickLetter('N');
        }},
       window},
      {{"a click after the end",
        [&] {
          elsewhere();
          clickLetter('T');
        }},
       window},
      {{"the click that loses the finish",
        [&] {
          W().btnMovie.Click();
          W().btnGotIt.Click();
          clickLetter('T');
          clickLetter('O');
        }},
       clicked},
      {{"a hint",
        [&] {
          W().btnDVwl.Click();
          W().btnMovie.Click();
          elsewhere();
          clickLetter('*');
        }},
       exitButton},
      {{"an option", fromElsewhere(W().btnWild)}, window},
      {{"its menu item", fromElsewhere(W().mnuWildCard)}, window},
      {{"help", fromElsewhere(W().btnHelp)}, window},
      {{"random play", fromElsewhere(W().btnRandom)}, window},
      {{"play same", fromElsewhere(W().mnuPlaySame)}, window},
      {{"the about box", fromElsewhere(W().mnuAbout)}, window},
      {{"the statistics", fromElsewhere(W().mnuStatistics)}, window},
  };
  for (const Case& c : cases) {
    c.step.act();
    EXPECT_EQ(W().ActiveControl, c.focus()) << c.step.what;
  }
}

// Every box stands over the letter grid with its one OK button; its kind
// gives its icon: a warning for a board too small, none for praise.
TEST_F(WindowPlayTest, EachBoxHasTheKindOfWhatItTells) {
  Start({"Cat", "Cat"}, {"Incredibles", "Incredibles"});
  struct Case {
    Step step;
    const char* starts;  // how the box's text begins
    MessageKind kind;
  };
  const std::vector<Case> cases = {
      {{"F5 before any puzzle", [this] { W().FormKeyDown(ui::Key::F5); }}, "The answer was:", MessageKind::Information},
      {{"a word too long for a row", [this] { W().btnMovie.Click(); }},
       "This answer has a word of more than 10 letters",
       MessageKind::Warning},
      {{"F5 in play", [this] { W().FormKeyDown(ui::Key::F5); }},
       "The answer was:\rIncredibles",
       MessageKind::Information},
      {{"a click after the end", [this] { Click('I'); }}, "Sorry - game over!", MessageKind::Information},
      {{"Backspace after the end", [this] { W().FormKeyDown(ui::Key::Backspace); }},
       "Sorry - game over!",
       MessageKind::Information},
      {{"a solve",
        [this] {
          W().btnMusic.Click();
          Type("cat");
        }},
       "",
       MessageKind::Custom},
      {{"Got It outside play", [this] { W().btnGotIt.Click(); }}, "Sorry - game over!", MessageKind::Information},
      {{"a lost finish",
        [this] {
          W().btnMusic.Click();
          W().btnGotIt.Click();
          Type("ca");
        }},
       "Sorry!\r The answer was \rCat.",
       MessageKind::Information},
      {{"a De-Vowel placeholder",
        [this] {
          W().btnDVwl.Click();
          W().btnMusic.Click();
          Click('*');
        }},
       "Click on desired vowel button below",
       MessageKind::Information},
      {{"a Wild Card placeholder",
        [this] {
          W().btnWild.Click();
          W().btnMusic.Click();
          Click('?');
        }},
       "Click on a possible wild card letter below",
       MessageKind::Information},
      {{"a lost Hangman game",
        [this] {
          W().btnHang.Click();
          W().btnMusic.Click();
          Type("bdefghi");
        }},
       "Sorry! Only 7 wrong guesses",
       MessageKind::Information},
  };
  W().Left = 100;
  W().Top = 50;
  for (const Case& c : cases) {
    const std::size_t before = platform.boxes.size();
    c.step.act();
    ASSERT_EQ(platform.boxes.size(), before + 1) << c.step.what;
    const test::RecordedBox& box = platform.boxes.back();
    EXPECT_EQ(box.text.rfind(c.starts, 0), 0u) << c.step.what << ": " << box.text;
    EXPECT_EQ(box.kind, c.kind) << c.step.what;
    EXPECT_EQ(box.buttons, MessageButtons::Ok) << c.step.what;
    EXPECT_EQ(box.left, 100 + 10 + 297 / 20) << c.step.what;
    EXPECT_EQ(box.top, 50 + 69 + 197 / 4) << c.step.what;
  }
  // A corner off the screen's top or left keeps that axis centred; one on its edge does not.
  const struct {
    int left, top;
    std::optional<int> boxLeft, boxTop;
  } places[] = {{-24, -118, 0, 0}, {-25, -119, std::nullopt, std::nullopt}, {-25, 0, std::nullopt, 118}};
  for (const auto& p : places) {
    W().Left = p.left;
    W().Top = p.top;
    W().FormKeyDown(ui::Key::F5);
    ASSERT_FALSE(platform.boxes.empty());
    EXPECT_EQ(platform.boxes.back().left, p.boxLeft) << p.left;
    EXPECT_EQ(platform.boxes.back().top, p.boxTop) << p.top;
  }
  // Steps that tell nothing show no box.
  const std::size_t before = platform.boxes.size();
  W().btnMusic.Click();  // Hangman play: no take-back, no finish
  Type("a");
  W().FormKeyDown(ui::Key::Backspace);
  W().btnClear.Click();
  W().mnuGotIt.Click();
  W().btnHang.Click();
  W().btnMusic.Click();
  W().FormKeyDown(ui::Key::Backspace);  // nothing to take back
  Type("1z");
  W().btnClear.Click();
  EXPECT_EQ(platform.boxes.size(), before);
}

// Got It is greyed in Hangman play: that of the puzzle laid out, whatever
// option is chosen while it is played.
TEST_F(WindowPlayTest, GotItIsGreyedByTheOptionOfThePuzzleInPlay) {
  Start();
  EXPECT_TRUE(W().btnGotIt.Enabled);
  W().btnMusic.Click();
  const std::string laid = Looks(0, 4) + board.Rows(0, 4);
  W().mnuHangman.Click();                           // Ctrl+H in the middle of a Standard puzzle
  EXPECT_EQ(Looks(0, 4) + board.Rows(0, 4), laid);  // the board stays as laid out
  Type("c");
  EXPECT_TRUE(W().btnGotIt.Enabled);
  W().FormKeyDown(ui::Key::Enter);
  EXPECT_EQ(W().lblDisplay.Caption, "Click first and last letters: ");

  W().btnMusic.Click();  // laid out for Hangman
  EXPECT_FALSE(W().btnGotIt.Enabled);
  W().mnuHangman.Click();  // back to Standard, in the middle of a Hangman puzzle
  Type("a");
  EXPECT_FALSE(W().btnGotIt.Enabled);
  platform.listener = frm.get();
  platform.Hear();
  platform.heard.clear();
  W().FormKeyDown(ui::Key::Enter);  // the greyed button is not pressed
  platform.Hear();
  EXPECT_EQ(platform.heard, std::vector<std::string>{});
  EXPECT_EQ(W().lblDisplay.Caption, "#a#");
  W().btnMusic.Click();
  EXPECT_TRUE(W().btnGotIt.Enabled);
}

// Enter presses the focused button, else the default one, Got It; the
// window takes Backspace and F5, and leaves every other key to the
// shortcuts. A typed character is the window's alone: the focused control
// never sees it, so a space cannot press the button that has the focus.
TEST_F(WindowPlayTest, TheKeysTheWindowTakes) {
  Start();
  W().btnMovie.Click();
  const int t = board.Find('T');
  W().SetFocus(&W().LetterButton(t));
  EXPECT_TRUE(W().FormKeyDown(ui::Key::Enter));
  EXPECT_EQ(W().lblDisplay.Caption, "t");
  EXPECT_FALSE(W().LetterButton(t).Enabled);
  EXPECT_TRUE(W().FormKeyDown(ui::Key::Enter));  // the focus is on a used button: Got It
  EXPECT_EQ(W().lblDisplay.Caption, "Click first and last letters: ");
  EXPECT_TRUE(W().FormKeyDown(ui::Key::Backspace));
  EXPECT_TRUE(W().FormKeyPress('o'));
  EXPECT_TRUE(W().FormKeyPress('1'));  // no button carries it
  EXPECT_TRUE(W().FormKeyDown(ui::Key::F5));
  EXPECT_EQ(LastBox(), "The answer was:\rTop Gun");
  for (const ui::Key key : {ui::Key::Other, ui::Key::Escape, ui::Key::Space, ui::Key::F1, ui::Key::F2, ui::Key::F3,
                            ui::Key::F7, ui::Key::F9, ui::Key::Menu}) {
    EXPECT_FALSE(W().FormKeyDown(key)) << static_cast<int>(key);
  }
  EXPECT_EQ(platform.boxes.size(), 1u);
  // In Hangman play Got It is greyed, and Enter on the window leaves it alone.
  W().btnHang.Click();
  W().btnMovie.Click();
  W().SetFocus();
  const std::string shown = W().lblDisplay.Caption;
  W().Announcements.clear();
  EXPECT_TRUE(W().FormKeyDown(ui::Key::Enter));
  EXPECT_EQ(W().lblDisplay.Caption, shown);
  EXPECT_TRUE(W().Announcements.empty()) << W().Announcements.front();
}

// The status panels, the caption and the check marks of the type and option
// in force, on the menu items and on the buttons, for a screen reader.
TEST_F(WindowPlayTest, TheStatusAndTheCheckMarksShowWhatIsInForce) {
  Start({"Cat", "Dog"});
  using Names = std::vector<std::string>;
  const auto checked = [this] {
    Names names;
    for (const ui::Button* button : {&W().btn5Letter, &W().btn6Letter, &W().btn7Letter, &W().btnCliche, &W().btnMusic,
                                     &W().btnMovie, &W().btnDVwl, &W().btnWild, &W().btnHang}) {
      EXPECT_TRUE(button->Checkable) << button->Name;
      if (button->Checked) names.push_back(button->Name);
    }
    Names items;
    for (const ui::MenuItem* item : {&W().mnu5Letter, &W().mnu6Letter, &W().mnu7Letter, &W().mnuCliche, &W().mnuMusic,
                                     &W().mnuMovies, &W().mnuDevowel, &W().mnuWildCard, &W().mnuHangman}) {
      EXPECT_TRUE(item->Checkable) << item->Name;
      if (item->Checked) items.push_back("btn" + item->Name.substr(3));
    }
    // The menu names the movies item in the plural, the button not.
    std::replace(items.begin(), items.end(), std::string("btnMovies"), std::string("btnMovie"));
    std::replace(items.begin(), items.end(), std::string("btnDevowel"), std::string("btnDVwl"));
    std::replace(items.begin(), items.end(), std::string("btnWildCard"), std::string("btnWild"));
    std::replace(items.begin(), items.end(), std::string("btnHangman"), std::string("btnHang"));
    EXPECT_EQ(items, names);
    return names;
  };
  EXPECT_FALSE(W().btnRandom.Checkable);
  EXPECT_FALSE(W().LetterButton(1).Checkable);
  struct Case {
    Step step;
    Names checked;
    const char* option;
    const char* type;
  };
  const std::vector<Case> cases = {
      {{"nothing yet", [] {}}, {}, "Standard", ""},
      {{"Wild Card", [this] { W().btnWild.Click(); }}, {"btnWild"}, "Wild Card", ""},
      {{"Wild Card again, so Standard", [this] { W().btnWild.Click(); }}, {}, "Standard", ""},
      {{"a Music puzzle", [this] { W().btnMusic.Click(); }}, {"btnMusic"}, "Standard", "Music"},
      {{"De-Vowel by its key", [this] { W().mnuDevowel.Click(); }}, {"btnMusic", "btnDVwl"}, "De-Vowel", "Music"},
      {{"Hangman over De-Vowel", [this] { W().btnHang.Click(); }}, {"btnMusic", "btnHang"}, "Hangman", "Music"},
      {{"a Clich\xE9 puzzle by its key", [this] { W().mnuCliche.Click(); }},
       {"btnCliche", "btnHang"},
       "Hangman",
       "Clich\xC3\xA9"},
      {{"a Movies puzzle", [this] { W().btnMovie.Click(); }}, {"btnMovie", "btnHang"}, "Hangman", "Movies"},
      {{"play same", [this] { W().mnuPlaySame.Click(); }}, {"btnMovie", "btnHang"}, "Hangman", "Movies"},
  };
  for (const Case& c : cases) {
    c.step.act();
    EXPECT_EQ(checked(), c.checked) << c.step.what;
    EXPECT_EQ(W().lblShowOption.Caption, c.option) << c.step.what;
    EXPECT_EQ(W().lblShowGame.Caption, c.type) << c.step.what;
  }
  Stop();  // the next session shows what this one left
  Open();
  EXPECT_EQ(checked(), (Names{"btnMovie", "btnHang"}));
  EXPECT_EQ(W().lblShowOption.Caption, "Hangman");
  EXPECT_EQ(W().Caption, "Kriv #0");
}

// The caption numbers the puzzle's line in the puzzle file.
TEST_F(WindowPlayTest, TheCaptionNumbersThePuzzlesLine) {
  Start({"Cat", "Dog", "Eel"});
  EXPECT_EQ(W().Caption, "Kriv #0");
  for (int i = 0; i < 6; ++i) {
    W().btnMusic.Click();
    ASSERT_EQ(W().Caption.rfind("Kriv #", 0), 0u);
    const auto line = static_cast<std::size_t>(std::stoul(W().Caption.substr(6)));
    W().FormKeyDown(ui::Key::F5);
    EXPECT_EQ(LastBox(), "The answer was:\r" + AnswerOnLine(line)) << W().Caption;
  }
}

// The panels show the totals as the session counts them, once a solve is
// counted; a loss leaves them.
TEST_F(WindowPlayTest, ThePanelsShowTheTotalsOnceASolveIsCounted) {
  Start();
  W().btnDVwl.Click();
  W().btnMovie.Click();
  EXPECT_EQ(W().lblScore.Caption, "0");
  Type("top gun");  // two of seven hidden: 12 points
  EXPECT_EQ(W().lblScore.Caption, "12");
  EXPECT_EQ(W().lblGmCnt.Caption, "1");
  W().btnDVwl.Click();  // back to Standard
  W().btnMovie.Click();
  Type("to");
  W().mnuDevowel.Click();  // De-Vowel, in the middle of a Standard puzzle
  Type("pgun");
  EXPECT_NE(LastBox().find("You scored 6 points."), std::string::npos) << LastBox();
  EXPECT_EQ(W().lblScore.Caption, "18");
  EXPECT_EQ(W().lblGmCnt.Caption, "2");
  W().btnMusic.Click();
  Type("c");
  W().FormKeyDown(ui::Key::F5);
  EXPECT_EQ(W().lblScore.Caption, "18");
  EXPECT_EQ(W().lblGmCnt.Caption, "2");
}

// Each end's box comes after its save, which holds the window's place: a
// box a lost display never lets close must find the end saved.
TEST_F(WindowPlayTest, EachEndOfAPuzzleIsSavedBeforeItsBox) {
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
    std::optional<TIniRecord> whileShown;
    platform.onBox = [this, &whileShown](const test::RecordedBox&) { whileShown = Saved(); };
    c.end();
    platform.onBox = nullptr;
    ASSERT_TRUE(whileShown) << c.what;
    EXPECT_EQ(*whileShown, Saved()) << c.what;
    EXPECT_EQ(whileShown->WinsByType[0], c.wins) << c.what;
    EXPECT_EQ(std::to_string(whileShown->PointsByType[0]), W().lblScore.Caption) << c.what;
    EXPECT_EQ(whileShown->WindowLeft, 123) << c.what;
    Stop();
    platform.boxes.clear();
  }
}

// Random play draws the option first, then the type; the option drawn again
// goes back to Standard.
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
  (void)Random(5);
  const PuzzleType drawn = PuzzleTypes[static_cast<std::size_t>(Random(TypeCount))];
  SeedRandom(seed);
  W().mnuPlayRandom.Click();  // F3
  EXPECT_EQ(W().lblShowOption.Caption, "Standard");
  EXPECT_FALSE(W().mnuHangman.Checked);
  EXPECT_TRUE(W().btnGotIt.Enabled);
  int types = 0;
  for (const ui::MenuItem* item :
       {&W().mnu5Letter, &W().mnu6Letter, &W().mnu7Letter, &W().mnuCliche, &W().mnuMusic, &W().mnuMovies}) {
    if (item->Checked) {
      ++types;
      EXPECT_EQ(PuzzleTypeFrom(item->Tag), drawn);
      EXPECT_EQ(W().lblShowGame.Caption, TypeName(drawn));
    }
  }
  EXPECT_EQ(types, 1);
  EXPECT_NE(W().lblShowGame.Caption, "");
  EXPECT_TRUE(W().LetterButton(1).Enabled);
  EXPECT_EQ(W().lblDisplay.Caption, "");
}

TEST_F(WindowPlayTest, PlaySameBeforeAnyPuzzleDrawsATypeAndChecksNone) {
  Start();
  W().mnuPlaySame.Click();
  for (const ui::MenuItem* item :
       {&W().mnu5Letter, &W().mnu6Letter, &W().mnu7Letter, &W().mnuCliche, &W().mnuMusic, &W().mnuMovies}) {
    EXPECT_FALSE(item->Checked) << item->Name;
  }
  EXPECT_NE(W().lblShowGame.Caption, "");
  EXPECT_TRUE(W().LetterButton(1).Enabled);
  EXPECT_EQ(W().lblDisplay.Caption, "");
  EXPECT_NE(W().Caption, "Kriv #0");
}

// A hand-made puzzle file may hold Latin-1 bytes: the buttons, the display
// line, the boxes and what is said show them as the characters they are.
TEST_F(WindowPlayTest, PuzzleTextIsShownAsTheCharactersItHolds) {
  Start({"Caf\xE9", "Caf\xE9"});
  platform.listener = frm.get();
  const std::string e = "\xC3\xA9";  // the same letter in the display's UTF-8
  struct Case {
    Step step;
    std::string display;
    std::string heard;  // the last thing said, or the box
  };
  const std::vector<Case> cases = {
      {{"a start", [this] { W().btnMusic.Click(); }}, "", ""},
      {{"its letter typed", [this] { Type("\xE9"); }}, e, "Guess " + e + "."},
      {{"taken back", [this] { W().FormKeyDown(ui::Key::Backspace); }}, "", "Guess empty."},
      {{"the letters", [this] { Type("ca"); }}, "ca", "Guess C, A."},
      // The accent is no letter of the game's: the letters alone solve it.
      {{"the last letter", [this] { Type("f"); }}, "Caf" + e + "!", "8 points and 1 win in all."},
      {{"F5", [this] { W().FormKeyDown(ui::Key::F5); }}, "Game over", "[box] The answer was:\rCaf" + e},
      {{"a Hangman start",
        [this] {
          W().btnHang.Click();
          W().btnMusic.Click();
        }},
       "###" + e,
       ""},
      {{"a wrong guess", [this] { Type("z"); }}, "###" + e, "1 of 7 wrong guesses. 3 blanks, " + e + "."},
  };
  for (const Case& c : cases) {
    platform.heard.clear();
    c.step.act();
    platform.Hear();
    EXPECT_EQ(W().lblDisplay.Caption, c.display) << c.step.what;
    if (!c.heard.empty()) {
      ASSERT_FALSE(platform.heard.empty()) << c.step.what;
      EXPECT_EQ(platform.heard.back(), c.heard) << c.step.what;
    }
  }
  W().btnHang.Click();
  W().btnMusic.Click();
  int shown = 0;
  for (int n = 1; n <= LetterColumns; ++n) shown += W().LetterButton(n).Caption == e ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

// A cell laid for nothing is passed by, before the first puzzle as in one;
// the blank between two words is read as a space, used or not.
TEST_F(WindowPlayTest, CellsThatHoldNothingArePassedByAndABlankIsASpace) {
  Start();
  EXPECT_EQ(ui::SpokenName(W().LetterButton(1)), "Letter 1");
  W().btnMovie.Click();
  EXPECT_EQ(ui::SpokenName(W().LetterButton(1)), "Letter 1: " + W().LetterButton(1).Caption);
  EXPECT_EQ(ui::SpokenName(W().LetterButton(4)), "Letter 4: space");
  EXPECT_EQ(ui::SpokenName(W().LetterButton(5)), "Letter 5");
  Type("top ");
  EXPECT_EQ(ui::SpokenName(W().LetterButton(4)), "Letter 4: space");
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
