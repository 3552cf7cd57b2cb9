// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/letters.h"
#include "base/random.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace kriv {
namespace {

using test::Game;
using test::GoodSections;
using test::PuzzleText;

// Checks how a clue turns an answer into a puzzle: the scramble, the options that hide letters,
// and the draw of a line from a section. Most tests build a Game from the good sections, call
// Prepare with a fixed answer or NewPuzzle with a type, and then read the results from the clue. A
// scrambled text has no fixed order, so it is compared by its sorted characters. An option stays
// on from one Prepare to the next until it is toggled.
std::string Sorted(std::string_view text) {
  std::string s(text);
  std::sort(s.begin(), s.end());
  return s;
}

// Seeds the random source before each test, so that those which count on many draws, such as
// seeing all 11 entries within 500, come out the same on every run.
class ClueTest : public ::testing::Test {
 protected:
  void SetUp() override { SeedRandom(20261222); }
};

// A puzzle file cut while the game runs (a copy over it) gives empty lines
// past its end: every type under every option still gives a puzzle or a
// warning, and nothing fails.
TEST_F(ClueTest, APuzzleFileCutWhileTheGameRunsStillGivesPuzzles) {
  test::TempDir dir;
  const std::string text = PuzzleText(GoodSections());
  // Cuts the file to nothing, then to its first half, where some sections are still whole.
  for (const std::size_t cut : {std::size_t{0}, text.size() / 2}) {
    const auto file = dir.Write("KRIV.DAT", text);
    LineList lines;
    lines.LoadFromFile(file.string(), SectionHeadings);
    test::RecordingMessages messages;
    TClueClass clue(lines, messages);
    clue.BuildCatalogue();
    // The file must be sound before the cut, so that what follows tests the cut alone.
    ASSERT_TRUE(clue.CheckSignature());
    // Shortened in place after the catalogue is built, so the section starts it holds may now
    // point past the end of the file.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(cut)), 0);
    for (const PlayOption option : PlayOptions) {
      if (option != PlayOption::Standard) clue.ToggleOption(option);
      for (const PuzzleType t : PuzzleTypes) {
        for (int draw = 0; draw < 10; ++draw) {
          EXPECT_NO_THROW(clue.NewPuzzle(t)) << "cut at " << cut;
          EXPECT_LE(clue.GetDisplay().size(), MaxAnswerLength);
        }
      }
      // The second toggle switches the option off again, so each one starts from Standard.
      if (option != PlayOption::Standard) clue.ToggleOption(option);
    }
  }
}

TEST(IsScrambled, NeedsLMinusLDiv4PositionsToDiffer) {
  // length: positions that must differ
  const std::map<std::size_t, std::size_t> needed = {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 5},
                                                     {7, 6}, {8, 6}, {9, 7}, {10, 8}};
  // All letters differ, so a character that moves always changes its position's content; a
  // repeated letter would spoil the count.
  const std::string orig = "abcdefghij";
  for (const auto& [length, differ] : needed) {
    const std::string word(orig.substr(0, length));
    std::string changed = word;
    // Rotate the first `differ` characters: exactly that many positions change.
    std::rotate(changed.begin(), changed.begin() + 1, changed.begin() + static_cast<long>(differ));
    EXPECT_TRUE(IsScrambled(changed, word)) << length;
    std::string fewer = word;  // one position short
    // For length 2 this rotates a single character and so changes nothing; for the longer words
    // exactly one position too few changes.
    std::rotate(fewer.begin(), fewer.begin() + 1, fewer.begin() + static_cast<long>(differ) - 1);
    EXPECT_FALSE(IsScrambled(fewer, word)) << length;
  }
  // Only the first position differs, by its case, and a word of two needs both.
  EXPECT_FALSE(IsScrambled("Ab", "ab"));
  EXPECT_TRUE(IsScrambled("BA", "ba"));  // case counts: every position differs
}

// Repeated letters can put the needed count out of reach: "aab" needs 3 changed positions, but
// moving its b changes only 2. Scrambling must give up at some point, and the sorted comparison
// shows that it has only reordered the characters.
TEST_F(ClueTest, ShufflingEndsForWordsThatCanNeverBeScrambled) {
  for (const char* word : {"aa", "*c*", "aaaaaaaaaa", "aab", "a"}) {
    WordText w(word);
    ScrambleWord(w);
    EXPECT_EQ(Sorted(w), Sorted(word)) << word;
  }
  // "*c*" can change at most two places; it gets them.
  WordText w("*c*");
  ScrambleWord(w);
  EXPECT_NE(w.View(), "*c*");
}

// Swapping goes on only until enough letters have moved: the word is the
// first arrangement along its swaps that counts as scrambled.
TEST_F(ClueTest, ScramblingStopsAsSoonAsEnoughLettersHaveMoved) {
  for (const char* word : {"plumb", "garden", "abcdefghij"}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SeedRandom(seed);
      WordText first(word);
      // Swaps at least once before it tests, as the scramble is expected to do.
      do {
        SwapTwo(first);
      } while (!IsScrambled(first, word));
      // The same seed again gives ScrambleWord the same swaps; a random draw of its own beyond
      // those would make the two words part.
      SeedRandom(seed);
      WordText scrambled(word);
      ScrambleWord(scrambled);
      EXPECT_EQ(scrambled.View(), first.View()) << word << " seed " << seed;
    }
  }
}

TEST_F(ClueTest, TwoLetterWordsAreAlwaysSwappedAndOneLetterWordsKept) {
  // Repeated because a single run could give the swapped word by chance.
  for (int i = 0; i < 20; ++i) {
    Game game(PuzzleText(GoodSections()));
    game.clue.Prepare("Go I");
    EXPECT_EQ(game.clue.GetDisplay(), "oG I");
  }
}

TEST_F(ClueTest, NewPuzzleDrawsEveryEntryButTheLastLineAndNeverTwiceInARow) {
  Game game(PuzzleText(GoodSections()));
  const LineNumber start = game.clue.GetSectionStart(PuzzleType::FiveLetter);
  std::set<LineNumber> seen;
  // No line has the number -1, so the first draw passes the comparison.
  LineNumber previous = -1;
  for (int i = 0; i < 500; ++i) {
    game.clue.NewPuzzle(PuzzleType::FiveLetter);
    const LineNumber line = game.clue.GetLineIndex();
    EXPECT_NE(line, previous);
    EXPECT_GT(line, start);
    EXPECT_LT(line, game.clue.SectionEnd(PuzzleType::FiveLetter) - 1);
    previous = line;
    seen.insert(line);
  }
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_TRUE(game.messages.messages.empty());
}

// With two entries, the rule against drawing one twice in a row leaves just the other, so the
// answer must change each time.
TEST_F(ClueTest, ASectionOfTwoEntriesAlternates) {
  Game game(PuzzleText(GoodSections()));
  game.clue.NewPuzzle(PuzzleType::Music);
  std::string previous(game.clue.GetAnswer());
  for (int i = 0; i < 10; ++i) {
    game.clue.NewPuzzle(PuzzleType::Music);
    EXPECT_NE(game.clue.GetAnswer(), previous);
    previous = game.clue.GetAnswer();
  }
}

TEST_F(ClueTest, AFileEndingOnAnEntryNeverDrawsIt) {
  auto sections = GoodSections();
  // Without the closing blank the last line is an entry, and the draw leaves out that line
  // whatever it holds.
  sections[5].closingBlank = false;
  Game game(PuzzleText(sections));
  std::set<std::string> drawn;
  for (int i = 0; i < 100; ++i) {
    game.clue.NewPuzzle(PuzzleType::Movies);
    drawn.insert(std::string(game.clue.GetAnswer()));
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"Jaws", "Star Wars"}));
}

TEST_F(ClueTest, TypeZeroDrawsEachTypeAndRecordsIt) {
  Game game(PuzzleText(GoodSections()));
  std::set<PuzzleType> types;
  for (int i = 0; i < 200; ++i) {
    game.clue.NewPuzzle(PuzzleType::None);
    types.insert(game.clue.GetGameType());
  }
  // Equality shows both that no type is left out and that the type drawn is recorded, not None.
  EXPECT_EQ(types, std::set<PuzzleType>(PuzzleTypes.begin(), PuzzleTypes.end()));
}

TEST_F(ClueTest, MissingOrEmptySectionsWarnAndLeaveThePuzzleAlone) {
  auto sections = GoodSections();
  sections.erase(sections.begin() + 4);  // no [Music]
  sections.push_back({"[Extra]", {}});
  Game game(PuzzleText(sections));
  game.clue.NewPuzzle(PuzzleType::FiveLetter);
  const std::string answer(game.clue.GetAnswer());
  const LineNumber line = game.clue.GetLineIndex();

  // Cliche still has its entries but cannot be drawn either: its end is found from the heading of
  // the next type, Music, which is gone.
  for (PuzzleType t : {PuzzleType::Cliche, PuzzleType::Music}) {
    game.clue.NewPuzzle(t);
    // The type asked for is recorded even though the draw fails; the answer and its line stay
    // those of the earlier puzzle.
    EXPECT_EQ(game.clue.GetGameType(), t);
    EXPECT_EQ(game.clue.GetAnswer(), answer);
    EXPECT_EQ(game.clue.GetLineIndex(), line);
  }
  ASSERT_EQ(game.messages.messages.size(), 2u);
  EXPECT_EQ(game.messages.messages[0].text, "No entries for this puzzle type could be retrieved from KRIV.DAT!");
  EXPECT_EQ(game.messages.messages[0].kind, MessageKind::Warning);
  EXPECT_EQ(game.messages.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(game.messages.messages[0].helpContext, 0);

  game.clue.NewPuzzle(PuzzleType::Movies);  // its own section still works
  // Still two, so this draw gave no warning: Movies is the last type and needs no heading after
  // it.
  EXPECT_EQ(game.messages.messages.size(), 2u);

  // A section with no drawable entry, and one with a single entry.
  sections = GoodSections();
  sections[4].answers.clear();
  // A single entry has to be drawn again and again, so the rule against repeats gives way here
  // instead of looping or warning.
  sections[5].answers = {"Jaws"};
  Game thin(PuzzleText(sections));
  thin.clue.NewPuzzle(PuzzleType::Music);
  EXPECT_EQ(thin.messages.messages.size(), 1u);
  for (int i = 0; i < 3; ++i) {
    thin.clue.NewPuzzle(PuzzleType::Movies);
    EXPECT_EQ(thin.clue.GetAnswer(), "Jaws");
  }
  EXPECT_EQ(thin.messages.messages.size(), 1u);
}

TEST_F(ClueTest, AnswerFormsOfALowerCaseWord) {
  Game game(PuzzleText(GoodSections()));
  game.clue.Prepare("apple");
  EXPECT_EQ(game.clue.GetAnswer(), "Apple");
  EXPECT_EQ(game.clue.GetAnswerUpper(), "APPLE");
  // The display keeps the small a of the entry; only the answer is given a capital.
  EXPECT_EQ(Sorted(game.clue.GetDisplay()), Sorted("apple"));
  EXPECT_TRUE(IsScrambled(game.clue.GetDisplay(), "apple"));
  EXPECT_EQ(game.clue.GetDisplayUpper(), UpperText(game.clue.GetDisplay()));
  EXPECT_EQ(game.clue.GetAnswerLength(), 5);
}

TEST_F(ClueTest, LongEntriesAreCutTo40AndPunctuationIsNoLetter) {
  Game game(PuzzleText(GoodSections()));
  game.clue.Prepare(std::string(45, 'x'));
  EXPECT_EQ(game.clue.GetAnswerLength(), 40);
  EXPECT_EQ(game.clue.GetAnswer().size(), 40u);

  game.clue.Prepare("Rock 'n' roll");
  // The solution is compared by letters alone, without blanks or apostrophes, while the capital
  // form of the answer keeps them.
  EXPECT_TRUE(game.clue.IsSolved("ROCKNROLL"));
  EXPECT_EQ(game.clue.GetAnswerUpper(), "ROCK 'N' ROLL");
}

TEST_F(ClueTest, ShuffleKeepsWordsInOrderWithTheirBlanks) {
  Game game(PuzzleText(GoodSections()));
  game.clue.Prepare("Plan B");
  const std::string display(game.clue.GetDisplay());
  ASSERT_EQ(display.size(), 6u);
  // The blank and the one-letter word stay where they were; only the first four characters may
  // move.
  EXPECT_EQ(display.substr(4), " B");
  EXPECT_EQ(Sorted(display.substr(0, 4)), Sorted("Plan"));
  EXPECT_TRUE(IsScrambled(display.substr(0, 4), "Plan"));

  game.clue.Prepare("Incredibles");  // 11 characters: the display keeps 10
  EXPECT_EQ(game.clue.GetDisplay().size(), 10u);
  EXPECT_EQ(Sorted(game.clue.GetDisplay()), Sorted("Incredible"));
  // The length is that of the whole answer, so it can exceed the size of the display.
  EXPECT_EQ(game.clue.GetAnswerLength(), 11);

  game.clue.Prepare("abcdefghijkl cat");  // a 12-letter word, then another
  const std::string twelve(game.clue.GetDisplay());
  // The cut to 10 applies to each word: 10 characters, a blank and 3 more make 14. It comes before
  // the shuffle, so k and l never show.
  ASSERT_EQ(twelve.size(), 14u);
  EXPECT_EQ(Sorted(twelve.substr(0, 10)), Sorted("abcdefghij"));
  EXPECT_EQ(twelve[10], ' ');
  EXPECT_EQ(Sorted(twelve.substr(11)), Sorted("cat"));
}

TEST_F(ClueTest, DeVowelOfBanana) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::DeVowel);
  game.clue.Prepare("Banana");
  EXPECT_EQ(Sorted(game.clue.GetDisplay()), Sorted("B*n*n*"));
  EXPECT_EQ(test::HiddenCount(game.clue, PlayOption::DeVowel), 3u);

  game.clue.Prepare("Eye of a needle");  // upper- and lower-case vowels; Y stays
  const std::string display(game.clue.GetDisplay());
  // Each slice after the first begins with the blank before its word, at 3, 6 and 8. The
  // one-letter word cannot move, so its slice is compared as it stands.
  EXPECT_EQ(
      Sorted(display.substr(0, 3)) + Sorted(display.substr(3, 3)) + display.substr(6, 2) + Sorted(display.substr(8)),
      Sorted("*y*") + Sorted(" *f") + " *" + Sorted(" n**dl*"));
  // Two in "Eye", one in "of", one in "a" and three in "needle".
  EXPECT_EQ(test::HiddenCount(game.clue, PlayOption::DeVowel), 7u);
}

TEST_F(ClueTest, WildCardOfBananaWithN) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::WildCard);
  int found = 0;
  // The hidden letter is drawn at random, so this repeats until N has come up five times, with a
  // limit of 100 tries.
  for (int i = 0; i < 100 && found < 5; ++i) {
    game.clue.Prepare("Banana");
    const char hidden = test::HiddenLetter(game.clue);
    ASSERT_TRUE(hidden == 'B' || hidden == 'A' || hidden == 'N');
    const std::string wild(game.clue.GetWildLetters());
    ASSERT_EQ(wild.size(), 10u);
    EXPECT_EQ(std::count(wild.begin(), wild.end(), hidden), 1);
    // Together with the count above: ten different candidates, the hidden letter among them once.
    EXPECT_EQ(std::set<char>(wild.begin(), wild.end()).size(), 10u);
    for (char c : std::string("BAN")) {
      if (c != hidden) {
        // The other letters of the answer are kept out of the candidates: with N hidden, neither B
        // nor A may be offered.
        EXPECT_EQ(wild.find(c), std::string::npos);
      }
    }
    if (hidden != 'N') continue;
    ++found;
    EXPECT_EQ(Sorted(game.clue.GetDisplay()), Sorted("Ba?a?a"));
    EXPECT_EQ(test::HiddenCount(game.clue, PlayOption::WildCard), 2u);
  }
  EXPECT_EQ(found, 5);
}

// The hidden letter stands at a slot drawn at random, not always the same one.
TEST_F(ClueTest, TheHiddenLetterStandsAtAnySlotOfTheCandidates) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::WildCard);
  std::set<std::size_t> slots;
  for (int i = 0; i < 300; ++i) {
    game.clue.Prepare("Banana");
    // If the letter were missing, find would give npos, and that extra value would make the
    // comparison below fail.
    slots.insert(game.clue.GetWildLetters().find(test::HiddenLetter(game.clue)));
  }
  EXPECT_EQ(slots, (std::set<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ClueTest, WildCardHidesTheLetterInEitherCaseAndSurvivesAnAnswerWithoutLetters) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::WildCard);
  for (int i = 0; i < 50; ++i) {
    game.clue.Prepare("Pop art");
    if (test::HiddenLetter(game.clue) == 'P') break;
  }
  // The loop may run out of tries without P, and the checks below hold only for P.
  ASSERT_EQ(test::HiddenLetter(game.clue), 'P');
  const std::string display(game.clue.GetDisplay());
  // The hidden letter is reported as a capital, but the P and the p are both masked.
  EXPECT_EQ(Sorted(display.substr(0, 3)), Sorted("?o?"));  // both its cases
  EXPECT_EQ(display.substr(3, 1), " ");
  EXPECT_EQ(Sorted(display.substr(4)), Sorted("art"));

  game.clue.Prepare("1984");
  const std::string wild(game.clue.GetWildLetters());
  EXPECT_EQ(test::HiddenLetter(game.clue), '\0');  // none of the candidates is in the answer
  // Ten candidates are still drawn, from letters alone, though the answer has none to hide.
  EXPECT_TRUE(std::all_of(wild.begin(), wild.end(), IsLetter)) << wild;
  EXPECT_EQ(test::HiddenCount(game.clue, PlayOption::WildCard), 0u);

  // More than sixteen different letters: the candidate draw still ends.
  game.clue.Prepare("Quick brown fox jumps over");
  // This answer has 18 different letters. The 8 others and the hidden one make 9, too few for ten
  // different candidates, so only their number is checked.
  EXPECT_EQ(game.clue.GetWildLetters().size(), 10u);
}

TEST_F(ClueTest, HangmanMasksLettersOnlyAndDoesNotScramble) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::Hangman);
  game.clue.Prepare("Top Gun");
  EXPECT_EQ(game.clue.GetDisplay(), "### ###");
  game.clue.Prepare("Rock 'n' roll");
  // Blanks and apostrophes show through in their own places, which gives away the lengths of the
  // words.
  EXPECT_EQ(game.clue.GetDisplay(), "#### '#' ####");
  EXPECT_EQ(game.clue.GetDisplayUpper(), "#### '#' ####");
}

TEST(ClueOptions, ToggleSwitchesBackToStandard) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::WildCard);
  EXPECT_EQ(game.clue.GetOption(), PlayOption::WildCard);
  game.clue.ToggleOption(PlayOption::WildCard);
  EXPECT_EQ(game.clue.GetOption(), PlayOption::Standard);
  game.clue.ToggleOption(PlayOption::DeVowel);
  // Goes straight from one option to another, with no need to switch the first one off.
  game.clue.ToggleOption(PlayOption::WildCard);
  EXPECT_EQ(game.clue.GetOption(), PlayOption::WildCard);
  // Standard has no off state: toggling it ends whichever option is on, here WildCard.
  game.clue.ToggleOption(PlayOption::Standard);
  EXPECT_EQ(game.clue.GetOption(), PlayOption::Standard);
}

}  // namespace
}  // namespace kriv
