// SPDX-License-Identifier: GPL-3.0-or-later
// The game session without a window: what it counts of each puzzle, what it
// saves and when, what it restores, and what it tells of a file it cannot
// write, played in a folder of its own over the recording platform.
#include "session/game_session.h"

#include "base/random.h"
#include "fixtures.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace kriv {
namespace {

namespace fs = std::filesystem;

// The window as the session sees it: where it stands.
struct StandingWindow : WindowPlace {
  std::pair<int, int> place{123, 45};
  [[nodiscard]] std::pair<int, int> PlaceToSave() const override { return place; }
};

class SessionTest : public ::testing::Test {
 public:
  void SetUp() override {
    auto sections = test::GoodSections();
    sections[static_cast<std::size_t>(Number(PuzzleType::Music) - 1)].answers = {"Cat", "Cat"};
    sections[static_cast<std::size_t>(Number(PuzzleType::Movies) - 1)].answers = {"Top Gun", "Top Gun"};
    dir.Write("KRIV.DAT", test::PuzzleText(sections));
    dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
  }
  // A session over the folder's files, its puzzles loaded.
  void Open() {
    session = std::make_unique<GameSession>(FindFilePlaces((dir.Path() / "kriv").string()), platform, messages, window);
    ASSERT_EQ(session->LoadPuzzles(), std::nullopt);
    SeedRandom(20261222);
  }
  void Type(std::string_view text) {
    for (const char c : text) session->TypeLetter(c);
  }
  [[nodiscard]] fs::path Ini() const { return dir.Path() / "KRIV.INI"; }
  [[nodiscard]] TIniRecord Saved() const { return test::RecordOnDisk(Ini()); }

  test::TempDir dir;
  test::RecordingPlatform platform;
  test::RecordingMessages messages;
  StandingWindow window;
  std::unique_ptr<GameSession> session;
};

// A start at the first letter, the points and the win of a solve, under the
// puzzle's type and the option it was laid out under; each end saved at once
// with the window's place and the choices in force, and nothing before it.
TEST_F(SessionTest, EachPuzzleIsCountedUnderItsTypeAndOptionAndSavedAsItEnds) {
  struct Case {
    const char* what;
    PlayOption option;  // chosen before the first puzzle
    PuzzleType type;
    std::function<void(SessionTest&)> play;  // letters, then the step that ends
    std::function<void(SessionTest&)> end;
    int starts;
    int points;  // 0: no win
    PlayOption inForce;
  };
  const auto type = [](const char* text) { return [text](SessionTest& t) { t.Type(text); }; };
  const auto giveUp = [](SessionTest& t) { t.session->GiveUp(); };
  const std::vector<Case> cases = {
      {"solved in Standard play", PlayOption::Standard, PuzzleType::Music, type("ca"), type("t"), 1, 6,
       PlayOption::Standard},
      {"solved in De-Vowel play, two of seven hidden", PlayOption::DeVowel, PuzzleType::Movies, type("top gu"),
       type("n"), 1, 12, PlayOption::DeVowel},
      {"named by its first and last letters", PlayOption::Standard, PuzzleType::Music,
       [](SessionTest& t) {
         t.session->BeginFinish();
         t.Type("c");
       },
       type("t"), 1, 6, PlayOption::Standard},
      {"lost by the finish", PlayOption::WildCard, PuzzleType::Music,
       [](SessionTest& t) {
         t.session->BeginFinish();
         t.Type("c");
       },
       type("a"), 1, 0, PlayOption::WildCard},
      {"lost on the seventh wrong Hangman guess", PlayOption::Hangman, PuzzleType::Music, type("bdefgh"), type("i"), 1,
       0, PlayOption::Hangman},
      {"given up after a letter", PlayOption::Standard, PuzzleType::Movies, type("t"), giveUp, 1, 0,
       PlayOption::Standard},
      {"given up untouched", PlayOption::DeVowel, PuzzleType::Music, [](SessionTest&) {}, giveUp, 0, 0,
       PlayOption::DeVowel},
      {"De-Vowel chosen once a Standard puzzle is laid out", PlayOption::Standard, PuzzleType::Movies,
       [](SessionTest& t) {
         t.session->ToggleOption(PlayOption::DeVowel);
         t.Type("top gu");
       },
       type("n"), 1, 6, PlayOption::DeVowel},
      {"an abandoned puzzle counts its start, one never touched none", PlayOption::Standard, PuzzleType::Music,
       [](SessionTest& t) {
         t.Type("c");
         t.session->NewPuzzle(PuzzleType::Music);
         t.session->NewPuzzle(PuzzleType::Music);
         t.Type("c");
       },
       giveUp, 2, 0, PlayOption::Standard},
  };
  for (const Case& c : cases) {
    dir.Write("KRIV.INI", std::string(TIniRecord::Size, '\0'));
    Open();
    if (c.option != PlayOption::Standard) session->ToggleOption(c.option);
    session->NewPuzzle(c.type);
    c.play(*this);
    EXPECT_EQ(Saved(), TIniRecord{}) << c.what << ": letters alone write nothing";
    c.end(*this);
    EXPECT_FALSE(session->InPlay().Active()) << c.what;

    TIniRecord expected;
    const auto t = static_cast<std::size_t>(Number(c.type));
    const int wins = c.points > 0 ? 1 : 0;
    for (const std::size_t i : {std::size_t{0}, t}) {
      expected.StartsByType[i] = c.starts;
      expected.WinsByType[i] = wins;
      expected.PointsByType[i] = c.points;
    }
    // By option, Standard's counts land on the total twice.
    const auto o = static_cast<std::size_t>(Number(c.option));
    for (const std::size_t i : {std::size_t{0}, o}) {
      expected.StartsByOption[i] += c.starts;
      expected.WinsByOption[i] += wins;
      expected.PointsByOption[i] += c.points;
    }
    expected.GameType = static_cast<std::uint8_t>(t);
    expected.Option = static_cast<std::uint8_t>(Number(c.inForce));
    expected.WindowLeft = 123;
    expected.WindowTop = 45;
    EXPECT_EQ(Saved(), expected) << c.what;
    EXPECT_EQ(session->TotalPoints(), c.points) << c.what;
    EXPECT_EQ(session->TotalWins(), wins) << c.what;
    EXPECT_TRUE(platform.boxes.empty()) << c.what;
    session.reset();
  }
}

// The exit's save takes the window's place where it stands then; the type
// and the option in force come back at the next start, and the next puzzle
// is laid out under that option.
TEST_F(SessionTest, WhatIsInForceAtTheExitComesBackAtTheNextStart) {
  Open();
  session->NewPuzzle(PuzzleType::Movies);
  Type("top gun");
  session->ToggleOption(PlayOption::Hangman);
  window.place = {-20, 15};
  session->SaveAtExit(true);
  session.reset();

  Open();
  EXPECT_EQ(session->Type(), PuzzleType::Movies);
  EXPECT_EQ(session->Option(), PlayOption::Hangman);
  EXPECT_EQ(session->SavedPlace(), std::pair(-20, 15));
  EXPECT_EQ(session->TotalWins(), 1);
  EXPECT_EQ(session->Stats().GetStarts(false, Number(PuzzleType::Movies)), 1);
  session->NewPuzzle(session->Type());  // play same
  EXPECT_EQ(session->InPlay().Option(), PlayOption::Hangman);
  EXPECT_EQ(session->InPlay().Display(), "### ###");
}

// Phrases longer than a row, of words that fit one, start without a box.
TEST_F(SessionTest, APhraseOfWordsThatFitARowStartsWithoutAWarning) {
  Open();
  for (int i = 0; i < 10; ++i) {
    const Change change = session->NewPuzzle(PuzzleType::Cliche);
    EXPECT_EQ(change.Notice, std::nullopt) << session->Answer();
  }
}

TEST_F(SessionTest, ASaveThatFailsInPlaySaysNothingUntilTheExit) {
  Open();
  fs::remove(Ini());
  fs::create_directory(Ini());
  session->NewPuzzle(PuzzleType::Music);
  Type("cat");
  ASSERT_EQ(session->InPlay().DisplayTone(), Tone::Won);
  EXPECT_TRUE(platform.boxes.empty());
  session->SaveAtExit(true);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text.rfind("Unable save stats and options to " + Ini().string(), 0), 0u)
      << platform.boxes[0].text;
  EXPECT_TRUE(fs::is_directory(Ini()));
}

// A puzzle file that cannot be played halts the start: no save of the
// session, quiet or at the exit, changes what the settings file held.
TEST_F(SessionTest, APuzzleFileThatFailsLeavesTheSettingsAsTheyWere) {
  TIniRecord rec;
  rec.GameType = Number(PuzzleType::Cliche);
  rec.Option = Number(PlayOption::WildCard);
  rec.WindowLeft = 7;
  rec.WinsByType[0] = 3;
  dir.Write("KRIV.INI", test::RecordBytes(rec));
  auto sections = test::GoodSections();
  sections[3].answers[10] = "Xou snooze, you lose";  // the signature broken
  dir.Write("KRIV.DAT", test::PuzzleText(sections));
  session = std::make_unique<GameSession>(FindFilePlaces((dir.Path() / "kriv").string()), platform, messages, window);
  EXPECT_EQ(session->LoadPuzzles(),
            "KRIV.DAT has become corrupt- halting! Please restore KRIV.DAT from distribution archive then try again.");
  session->SaveQuietly();
  EXPECT_EQ(Saved(), rec);
  session->SaveAtExit(true);
  EXPECT_EQ(Saved(), rec);
  EXPECT_TRUE(platform.boxes.empty());
}

// Random play draws the option, Standard twice as often as each other, and
// chooses it as its button would, then draws the type.
TEST_F(SessionTest, RandomPlayDrawsTheOptionThenTheType) {
  Open();
  struct Case {
    PlayOption inForce;
    int draw;  // of Random(5)
    PlayOption chosen;
  };
  const std::vector<Case> cases = {
      {PlayOption::Standard, 0, PlayOption::Standard}, {PlayOption::Standard, 1, PlayOption::Standard},
      {PlayOption::Standard, 2, PlayOption::DeVowel},  {PlayOption::Standard, 3, PlayOption::WildCard},
      {PlayOption::Standard, 4, PlayOption::Hangman},  {PlayOption::Hangman, 4, PlayOption::Standard},
      {PlayOption::DeVowel, 0, PlayOption::Standard},
  };
  for (const Case& c : cases) {
    if (session->Option() != c.inForce) session->ToggleOption(c.inForce);
    std::uint32_t seed = 0;
    for (;; ++seed) {
      SeedRandom(seed);
      if (Random(5) == c.draw) break;
    }
    SeedRandom(seed);
    (void)Random(5);
    const PuzzleType type = PuzzleTypes[static_cast<std::size_t>(Random(TypeCount))];
    SeedRandom(seed);
    EXPECT_EQ(session->DrawRandomPlay(), type) << c.draw;
    EXPECT_EQ(session->Option(), c.chosen) << c.draw;
  }
}

}  // namespace
}  // namespace kriv
