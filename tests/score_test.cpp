// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kriv {
namespace {

using test::Game;
using test::GoodSections;
using test::PuzzleText;

// Checks how an answer is matched and what a solved puzzle earns. Most tests build a fresh game
// over well-formed puzzle sections, lay out an answer, then question the clue directly. Order
// matters in the scoring tests: the option is chosen before the answer is laid out, because the
// score follows the option in force at that moment, and the type is set before the score is asked
// for.
TEST(IsSolved, RockNRoll) {
  Game game(PuzzleText(GoodSections()));
  game.clue.Prepare("Rock 'n' roll");
  const std::vector<std::pair<std::string, bool>> cases = {
      {"rock 'n' roll", true},   {"ROCK N ROLL", true},    {"ROCKNROLL", true}, {"ROCK 'N' ROL", false},
      {"ROCK 'N' ROLLS", false}, {"ROKC 'N' ROLL", false}, {"", false},         {"R*CK 'N' R*LL", false},
      {"r?ck n r?ll", false},    {"rock-n-roll!", true}};
  // Case, spaces and punctuation don't count, but each letter must be there in order, and * or ?
  // never stands in for one.
  for (const auto& [line, solved] : cases) EXPECT_EQ(game.clue.IsSolved(line), solved) << line;
}

TEST(IsSolved, OnlyTheFirst40CharactersCount) {
  Game game(PuzzleText(GoodSections()));
  const std::string answer = "Abcdefghij abcdefghij abcdefghij abcdefg";  // 40
  ASSERT_EQ(answer.size(), 40u);
  game.clue.Prepare(answer);
  EXPECT_TRUE(game.clue.IsSolved(answer + "xyz"));
  // Dropping the fortieth character, the final g, is enough to fail, so the limit is exactly 40.
  EXPECT_FALSE(game.clue.IsSolved(answer.substr(0, 39)));
}

struct ScoreCase {
  PuzzleType type;
  PlayOption option;
  std::uint16_t longestWord;
  std::uint16_t replaced;
  std::uint16_t length;
  std::int16_t points;
};

TEST(Score, WorkedExamples) {
  using enum PuzzleType;
  using enum PlayOption;
  // Without hiding, a fixed-length type earns a set sum and the others twice the longest word.
  // Hiding multiplies that by the share replaced: 13 of 40 (32.5%) doubles 14 to 28, 14 of 40
  // (35%) triples it to 42, and 27 of 40 (67.5%) gives 56. An answer hidden entirely, 5 of 5,
  // falls back to the plain 10.
  const std::vector<ScoreCase> cases = {
      {FiveLetter, Standard, 0, 0, 5, 10}, {SevenLetter, Standard, 0, 0, 7, 20}, {Music, Standard, 6, 0, 12, 12},
      {FiveLetter, WildCard, 0, 1, 5, 20}, {SixLetter, DeVowel, 0, 2, 6, 45},    {SixLetter, DeVowel, 0, 3, 6, 45},
      {SixLetter, DeVowel, 0, 4, 6, 60},   {SevenLetter, DeVowel, 0, 2, 7, 40},  {Cliche, WildCard, 5, 3, 20, 20},
      {Movies, DeVowel, 7, 13, 40, 28},    {Movies, DeVowel, 7, 14, 40, 42},     {FiveLetter, DeVowel, 0, 5, 5, 10},
      {Movies, DeVowel, 7, 15, 40, 42},    {Movies, DeVowel, 7, 27, 40, 56},     {Movies, DeVowel, 7, 26, 40, 42},
      {SixLetter, WildCard, 0, 6, 6, 15},  {Movies, DeVowel, 7, 19, 29, 42},     {Movies, DeVowel, 7, 20, 29, 56},
      {Movies, DeVowel, 7, 39, 40, 56},
  };
  for (const auto& c : cases) {
    Game game(PuzzleText(GoodSections()));
    if (c.option != PlayOption::Standard) game.clue.ToggleOption(c.option);
    // Hide q or a, whose count is the number of replaced characters.
    std::string answer(c.length, 'z');
    const char hidden = c.option == PlayOption::WildCard ? 'q' : 'a';
    std::fill_n(answer.begin(), c.replaced, hidden);
    // The wild card letter can differ between layouts, so the answer is laid out again until Q is
    // the hidden one; with Z hidden, the replaced count would be that of the filler. Other options
    // need one pass.
    for (int tries = 0; tries < 200; ++tries) {
      game.clue.Prepare(answer);
      if (c.option != PlayOption::WildCard || test::HiddenLetter(game.clue) == 'Q') break;
    }
    game.clue.SetGameType(c.type);
    if (c.option == PlayOption::WildCard) {
      ASSERT_EQ(test::HiddenLetter(game.clue), 'Q');
    }
    EXPECT_EQ(game.clue.Score(0, c.longestWord), c.points)
        << int(c.type) << " " << int(c.option) << " " << c.replaced << "/" << c.length;
  }
}

TEST(Score, HangmanCountsWrongGuessesWhateverTheType) {
  for (PuzzleType type : {PuzzleType::FiveLetter, PuzzleType::Movies}) {
    Game game(PuzzleText(GoodSections()));
    game.clue.ToggleOption(PlayOption::Hangman);
    game.clue.Prepare("Jaws");
    game.clue.SetGameType(type);
    // From 24 with no wrong guess down to 6 after six, with neither type's own points entering.
    for (int wrong = 0; wrong <= 6; ++wrong) EXPECT_EQ(game.clue.Score(wrong, 4), 24 - 3 * wrong);
  }
}

// Choosing another option while a puzzle is in play changes what the next
// one is laid out under, not what this one earns.
TEST(Score, CountsByTheOptionThePuzzleWasLaidOutUnder) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::DeVowel);
  game.clue.Prepare("aaaaz");  // 80 of a hundred replaced
  game.clue.SetGameType(PuzzleType::FiveLetter);
  game.clue.ToggleOption(PlayOption::Hangman);
  // Four fifths replaced gives 4 times 10; Hangman with six wrong guesses would give 6.
  EXPECT_EQ(game.clue.Score(6, 5), 40);
  game.clue.ToggleOption(PlayOption::Hangman);
  // The second toggle returns the choice to Standard, which would earn 10, yet the score holds.
  EXPECT_EQ(game.clue.Score(6, 5), 40);
}

TEST(Score, AnEmptyAnswerEarnsNothingUnderAnOptionThatHides) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::DeVowel);
  game.clue.Prepare("");
  game.clue.SetGameType(PuzzleType::FiveLetter);
  // With zero length there is no share to work out, and the type's fixed 10 must not be paid
  // either.
  EXPECT_EQ(game.clue.Score(0, 0), 0);
}

}  // namespace
}  // namespace kriv
