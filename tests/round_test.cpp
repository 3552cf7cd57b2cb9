// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/round.h"

#include "base/letters.h"
#include "base/random.h"
#include "board.h"
#include "fixtures.h"
#include "language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kriv {
namespace {

// A round over a puzzle file held in memory, whose section of a type holds
// the answers a test needs.
class RoundTest : public ::testing::Test {
 protected:
  void Deal(std::vector<std::string> answers, PuzzleType type = PuzzleType::Music) {
    auto sections = test::GoodSections();
    if (answers.size() == 1) answers.push_back(answers.front());  // a section of one entry ends on it
    sections[static_cast<std::size_t>(Number(type) - 1)].answers = std::move(answers);
    game = std::make_unique<test::Game>(test::PuzzleText(sections));
    round = std::make_unique<Round>(game->clue);
    SeedRandom(20261222);
  }
  // The next puzzle of the type under the option, as a type button starts it.
  Change Next(PlayOption option = PlayOption::Standard, PuzzleType type = PuzzleType::Music) {
    game->clue.SetOption(option);
    game->clue.NewPuzzle(type);
    return Keep(round->Start());
  }
  Change Keep(Change change) {
    if (change.Started) ++starts;
    if (change.Notice) notices.push_back(*change.Notice);
    if (change.End) ends.push_back(*change.End);
    return change;
  }
  void Click(char c) {
    const int n = board.Find(c);
    ASSERT_NE(n, 0) << c;
    Keep(round->Click(n));
  }
  void Type(std::string_view text) {
    for (const char c : text) Keep(round->TypeLetter(c));
  }
  [[nodiscard]] std::string LastNotice() const { return notices.empty() ? "" : notices.back(); }
  [[nodiscard]] std::string LastMessage() const { return ends.empty() ? "" : ends.back().Message; }
  [[nodiscard]] std::string Answer() const { return std::string(game->clue.GetAnswer()); }

  std::unique_ptr<test::Game> game;
  std::unique_ptr<Round> round;
  const test::Board board{[this](int n) { return round->At(n).Char; }, [this](int n) { return round->At(n).Free(); }};
  int starts = 0;
  std::vector<std::string> notices;
  std::vector<Outcome> ends;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(RoundTest, AStandardWinByClicks) {
  Deal({"Cat"});
  EXPECT_EQ(round->Display(), WelcomeText);
  EXPECT_FALSE(round->Active());
  Next();
  EXPECT_TRUE(IsScrambled(board.Row(0).substr(0, 3), "CAT"));
  EXPECT_EQ(board.Row(0).substr(3), std::string(7, ' '));
  EXPECT_FALSE(round->At(4).Laid);
  EXPECT_EQ(round->Display(), "");
  Click('C');
  Click('A');
  EXPECT_EQ(round->Display(), "ca");
  EXPECT_EQ(round->UndoCount(), 2);
  EXPECT_EQ(starts, 1);  // counted at the first letter only
  EXPECT_EQ(board.Find('C'), 0);
  EXPECT_EQ(board.Find('A'), 0);

  Keep(round->TakeBack());
  EXPECT_EQ(round->Display(), "c");
  EXPECT_NE(board.Find('A'), 0);
  Click('A');
  Click('T');
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].Kind, Ending::Solved);
  EXPECT_EQ(ends[0].Points, 6);
  EXPECT_NE(ends[0].Message.find("ly, "), std::string::npos);
  EXPECT_TRUE(EndsWith(ends[0].Message, "!\r\rYou scored 6 points.")) << ends[0].Message;
  EXPECT_EQ(round->Display(), "Cat!");
  EXPECT_EQ(round->DisplayTone(), Tone::Won);
  EXPECT_FALSE(round->Active());
  // The letters are all given back, though the puzzle is over.
  EXPECT_NE(board.Find('C'), 0);

  // After the end, clicks and take-backs only say so.
  Click('C');
  EXPECT_EQ(LastNotice(), "Sorry - game over!");
  EXPECT_TRUE(Keep(round->TakeBack()).Refused);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(starts, 1);

  Next();
  EXPECT_EQ(round->DisplayTone(), Tone::Guess);
  EXPECT_TRUE(round->Active());
}

TEST_F(RoundTest, PraiseHasTwoStemsForShortWordsAndThreeForSevenLettersAndOptions) {
  const auto stems = [](const std::string& text) {
    const std::string praise = text.substr(0, text.find('\r'));
    return std::count(praise.begin(), praise.end(), ',') + 1;
  };
  struct Case {
    PuzzleType type;
    PlayOption option;
    long stems;
  };
  for (const Case& c :
       {Case{PuzzleType::FiveLetter, PlayOption::Standard, 2}, Case{PuzzleType::SixLetter, PlayOption::Standard, 2},
        Case{PuzzleType::SevenLetter, PlayOption::Standard, 3}, Case{PuzzleType::Music, PlayOption::Standard, 2},
        Case{PuzzleType::Music, PlayOption::DeVowel, 3}, Case{PuzzleType::Music, PlayOption::WildCard, 3},
        Case{PuzzleType::Music, PlayOption::Hangman, 3}}) {
    Deal({"Cat"});
    Next(c.option, c.type);
    Type(Answer());
    ASSERT_EQ(round->Display(), Answer() + "!") << OptionName(c.option);
    EXPECT_EQ(stems(LastMessage()), c.stems) << LastMessage();
  }
}

// The praise is a sentence: in French, whose adverbs are written in lower
// case, it still opens with a capital, an accented one too.
TEST_F(RoundTest, FrenchPraiseOpensWithACapitalAccentedOrNot) {
  const test::ScopedLanguage french("fr_FR.UTF-8", "fr");
  ASSERT_TRUE(french.Ready()) << "scripts/test.sh makes the locale";
  const std::string capitalE = "\xC3\x89";
  Deal({"Cat"});
  int accented = 0;
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    Next();
    SeedRandom(seed);
    Type("cat");
    const std::string praise = LastMessage();
    ASSERT_FALSE(praise.empty());
    const bool capitalAccent = praise.rfind(capitalE, 0) == 0;
    EXPECT_TRUE(capitalAccent || (praise[0] >= 'A' && praise[0] <= 'Z')) << praise;
    accented += capitalAccent ? 1 : 0;
  }
  EXPECT_GT(accented, 0);
}

TEST_F(RoundTest, TypedLettersTheSpaceBarAndLettersWithoutBlanks) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  Next(PlayOption::Standard, PuzzleType::Movies);
  EXPECT_EQ(board.Row(0).substr(3, 1), " ");  // the blank after "Top"
  Type("1z");                                 // nothing carries these
  EXPECT_EQ(round->UndoCount(), 0);
  EXPECT_TRUE(notices.empty());
  Type("top gun");
  EXPECT_EQ(round->Display(), "Top Gun!");
  EXPECT_TRUE(EndsWith(LastMessage(), "You scored 6 points."));

  Next(PlayOption::Standard, PuzzleType::Movies);
  Type("topgun");
  EXPECT_EQ(round->Display(), "Top Gun!");
}

TEST_F(RoundTest, ALetterTypedMoreOftenThanTheBoardShowsItUsesOnlyFreeCells) {
  Deal({"Moon"});
  Next();
  Type("ooo");
  // Two O's on the board: the third finds none, and the guess and the grid agree.
  EXPECT_EQ(round->Display(), "oo");
  EXPECT_EQ(round->UndoCount(), 2);
  EXPECT_EQ(board.Find('O'), 0);
  Keep(round->TakeBackAll());
  EXPECT_EQ(round->Display(), "");
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(round->At(n).Free()) << n;
  Type("moon");
  EXPECT_EQ(round->Display(), "Moon!");
}

TEST_F(RoundTest, TakingBackAndClearing) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  Next(PlayOption::Standard, PuzzleType::Movies);
  const Change nothing = Keep(round->TakeBack());  // nothing entered: nothing happens
  EXPECT_TRUE(nothing.Refused);
  EXPECT_TRUE(notices.empty());
  Type("to");
  Keep(round->TakeBackAll());
  EXPECT_EQ(round->Display(), "");
  EXPECT_EQ(round->UndoCount(), 0);
  EXPECT_NE(board.Find('T'), 0);
  EXPECT_NE(board.Find('O'), 0);
  EXPECT_EQ(starts, 1);
}

TEST_F(RoundTest, DeVowelPlaceholdersAndTheVowelRow) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  Next(PlayOption::DeVowel, PuzzleType::Movies);
  EXPECT_EQ(board.Row(4), "AEIOU     ");
  const std::string words = board.Row(0) + board.Row(1);
  EXPECT_EQ(std::count(words.begin(), words.end(), '*'), 2);
  Click('*');
  EXPECT_EQ(LastNotice(), "Click on desired vowel button below");
  EXPECT_EQ(round->UndoCount(), 0);
  EXPECT_EQ(starts, 0);

  const int e = board.Find('E');
  const int lowest = round->FindPlaceholder(true, true);
  const int highest = round->FindPlaceholder(false, true);
  ASSERT_LT(lowest, highest);
  Keep(round->Click(e));
  EXPECT_EQ(round->Display(), "e");
  EXPECT_TRUE(round->At(e).Free());
  EXPECT_FALSE(round->At(lowest).Free());  // the lowest "*" is used up
  EXPECT_TRUE(round->At(highest).Free());
  Keep(round->Click(e));
  Keep(round->Click(e));  // every "*" is used: the letter still counts, nothing else changes
  EXPECT_EQ(round->Display(), "eee");
  EXPECT_EQ(round->UndoCount(), 3);
  EXPECT_EQ(round->FindPlaceholder(true, true), 0);
  Keep(round->TakeBack());  // a vowel taken back frees the highest used "*", the lowest stays used
  EXPECT_TRUE(round->At(highest).Free());
  EXPECT_FALSE(round->At(lowest).Free());
  EXPECT_TRUE(round->At(e).Free());
  Keep(round->TakeBack());
  EXPECT_TRUE(round->At(lowest).Free());
  Keep(round->TakeBackAll());

  Type("top gun");
  ASSERT_EQ(round->Display(), "Top Gun!");
  // Two of seven characters hidden: 29 %, twice the base of 2 x 3.
  EXPECT_EQ(ends.back().Points, 12);
}

TEST_F(RoundTest, WildCardCandidatesAndTheFiftyFirstClick) {
  Deal({"Cat"});
  Next(PlayOption::WildCard);
  EXPECT_EQ(board.Row(4), std::string(game->clue.GetWildLetters()));
  Click('?');
  EXPECT_EQ(LastNotice(), "Click on a possible wild card letter below");

  // A candidate stays usable, so clicks can outrun the undo stack.
  for (int i = 0; i < 60; ++i) Keep(round->Click(FirstChoiceButton));
  EXPECT_EQ(round->UndoCount(), LetterButtonCount);
  EXPECT_EQ(round->Display().size(), MaxAnswerLength);
  Keep(round->TakeBackAll());
  EXPECT_EQ(round->Display(), "");
  EXPECT_EQ(round->FindPlaceholder(true, false), 0);

  Type(Answer());
  EXPECT_EQ(round->Display(), "Cat!");
  // One of three hidden: 33 %, three times the base of 6.
  EXPECT_EQ(ends.back().Points, 18);
}

// Button 40 is the last of the word rows: under the options with a choice
// row it is a letter of the answer like any other.
TEST_F(RoundTest, TheLastButtonOfTheWordRowsIsALetterOfTheAnswer) {
  for (const PlayOption option : {PlayOption::DeVowel, PlayOption::WildCard}) {
    Deal({"Cat dog elk abcdefghij"});
    // The tenth letter of the fourth word lies on button 40; find a layout
    // that shows a letter there, not a placeholder.
    for (int draw = 0; draw < 50; ++draw) {
      Next(option);
      if (round->At(LastWordButton).Char != PlaceholderChar(option)) break;
    }
    const Cell last = round->At(LastWordButton);
    ASSERT_TRUE(last.Free()) << OptionName(option);
    ASSERT_NE(last.Char, PlaceholderChar(option)) << OptionName(option);
    const int placeholders = round->FindPlaceholder(true, true);
    Keep(round->Click(LastWordButton));
    EXPECT_FALSE(round->At(LastWordButton).Free()) << OptionName(option);
    EXPECT_EQ(round->Display(), std::string(1, LowerLetter(last.Char))) << OptionName(option);
    // No placeholder was spent on it.
    EXPECT_EQ(round->FindPlaceholder(true, true), placeholders) << OptionName(option);
  }
}

TEST_F(RoundTest, HangmanGuessesAndTheSeventhWrongGuess) {
  Deal({"Moon"});
  Next(PlayOption::Hangman);
  EXPECT_EQ(board.Row(0), "ABCDEFGHIJ");
  EXPECT_EQ(board.Row(2).substr(0, 6), "UVWXYZ");
  EXPECT_EQ(board.Row(2).substr(6), "    ");
  EXPECT_EQ(round->Display(), "####");

  Click('O');
  EXPECT_EQ(round->Display(), "#oo#");
  Click('Z');
  EXPECT_EQ(round->WrongGuesses(), 1);
  // No take-back and no finish in Hangman play.
  EXPECT_FALSE(Keep(round->TakeBack()).Refused);
  Keep(round->TakeBackAll());
  Keep(round->BeginFinish());
  EXPECT_EQ(round->Display(), "#oo#");
  EXPECT_EQ(round->GotItStep(), 0);
  EXPECT_TRUE(notices.empty());

  for (const char c : std::string("BCDEF")) Click(c);
  EXPECT_EQ(round->WrongGuesses(), 6);
  EXPECT_TRUE(round->Active());
  Click('G');
  EXPECT_EQ(round->Display(), "Game over");
  EXPECT_EQ(round->DisplayTone(), Tone::Lost);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].Kind, Ending::Lost);
  EXPECT_EQ(ends[0].Message, "Sorry! Only 7 wrong guesses\rallowed in Hangman play.\r The answer was \rMoon.");
  EXPECT_FALSE(round->Active());
}

TEST_F(RoundTest, AHangmanWinTellsItsWrongGuesses) {
  struct Case {
    const char* typed;
    const char* told;
    std::uint16_t points;
  };
  // Fewer than four earn one "!" each below four; four or more end in ".".
  for (const Case& c : {Case{"mon", "0 wrong guesses!!!!", 24}, Case{"xmon", "1 wrong guess!!!", 21},
                        Case{"xymon", "2 wrong guesses!!", 18}, Case{"xyzmon", "3 wrong guesses!", 15},
                        Case{"xyzqmon", "4 wrong guesses.", 12}, Case{"xyzqvmon", "5 wrong guesses.", 9}}) {
    Deal({"Moon"});
    Next(PlayOption::Hangman);
    Type(c.typed);
    ASSERT_EQ(round->Display(), "Moon!") << c.typed;
    EXPECT_TRUE(EndsWith(LastMessage(),
                         std::string("\r\r") + c.told + "\r\rYou scored " + std::to_string(c.points) + " points."))
        << LastMessage();
    EXPECT_EQ(ends.back().Points, c.points) << c.typed;
  }
}

TEST_F(RoundTest, EachPuzzleStartsFromNoWrongGuessesAndItsOwnLongestWord) {
  // A lost Hangman puzzle, then one that takes letters again and scores from none wrong.
  Deal({"Moon"});
  Next(PlayOption::Hangman);
  Type("abcdefg");
  ASSERT_EQ(ends.back().Kind, Ending::Lost);
  Next(PlayOption::Hangman);
  EXPECT_EQ(round->WrongGuesses(), 0);
  Type("mon");
  ASSERT_EQ(ends.back().Kind, Ending::Solved);
  EXPECT_EQ(ends.back().Points, 24);

  // A phrase's points come from its own words: the longer word of the one before is forgotten.
  Deal({"Abcdefgh ij", "Ab cd"});
  int found = 0;
  for (int draw = 0; draw < 20 && found < 2; ++draw) {
    Next();
    const std::string answer = Answer();
    if ((found == 0) != (answer == "Abcdefgh ij")) continue;
    Type(answer);
    EXPECT_EQ(ends.back().Points, found == 0 ? 16 : 4) << answer;
    ++found;
  }
  EXPECT_EQ(found, 2);
}

TEST_F(RoundTest, TheFirstAndLastLetterFinish) {
  Deal({"Cat"});
  Next();
  Click('A');
  Keep(round->BeginFinish());  // entered letters are taken back first
  EXPECT_EQ(round->UndoCount(), 0);
  EXPECT_NE(board.Find('A'), 0);
  EXPECT_EQ(round->Display(), "Click first and last letters: ");
  EXPECT_EQ(round->DisplayTone(), Tone::Prompt);
  Click('A');
  Keep(round->TakeBack());  // steps back: the next letter is the first again
  EXPECT_EQ(round->GotItStep(), 1);
  Click('C');
  Click('T');
  EXPECT_EQ(round->Display(), "Cat!");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].Kind, Ending::Solved);

  Next();
  Keep(round->BeginFinish());
  Click('C');
  Click('A');
  EXPECT_EQ(LastMessage(), "Sorry!\r The answer was \rCat.");
  EXPECT_EQ(ends.back().Kind, Ending::Lost);
  EXPECT_EQ(round->Display(), "Game over");
  EXPECT_EQ(round->DisplayTone(), Tone::Lost);

  Keep(round->BeginFinish());  // outside play
  EXPECT_EQ(LastNotice(), "Sorry - game over!");
}

TEST_F(RoundTest, AWordPuzzleLostByTheFinishHasNoExtraBreak) {
  Deal({"plumb"}, PuzzleType::FiveLetter);
  Next(PlayOption::Standard, PuzzleType::FiveLetter);
  Keep(round->BeginFinish());
  Type("lu");
  EXPECT_EQ(LastMessage(), "Sorry!\r The answer was Plumb.");
  // English keeps its own text, the full stop after a title's mark too.
  Deal({"Help!"});
  Next();
  Keep(round->BeginFinish());
  Type("el");
  EXPECT_EQ(LastMessage(), "Sorry!\r The answer was \rHelp!.");
}

// In every language shipped, each line of a box starts with its first word,
// and an answer that ends its own sentence takes no second mark.
class RoundInEveryLanguage : public RoundTest, public ::testing::WithParamInterface<test::ShippedLanguage> {};

TEST_P(RoundInEveryLanguage, BoxLinesStartWithAWordAndAnAnswerEndsItsSentenceOnce) {
  const test::ShippedLanguage& language = GetParam();
  ASSERT_FALSE(language.Locale.empty()) << language.Code
                                        << " has no locale in KRIV_TEST_LOCALES of scripts/packages.sh";
  const test::ScopedLanguage speaking(language.Locale.c_str(), language.Code.c_str());
  ASSERT_TRUE(speaking.Ready()) << language.Locale << " is not on this system; scripts/test.sh makes it";
  enum class Play { Finish, Guess, GiveUp };
  struct Case {
    const char* what;
    std::string answer;
    PuzzleType type;
    PlayOption option;
    Play play;
    std::string typed;
  };
  const Case cases[] = {
      {"a word lost by the finish", "plumb", PuzzleType::FiveLetter, PlayOption::Standard, Play::Finish, "lu"},
      {"a phrase lost by the finish", "Rock the boat", PuzzleType::Music, PlayOption::Standard, Play::Finish, "oc"},
      {"a title that ends in its mark", "Help!", PuzzleType::Movies, PlayOption::Standard, Play::Finish, "el"},
      {"a question", "Who are you?", PuzzleType::Music, PlayOption::Standard, Play::Finish, "ho"},
      {"seven wrong guesses", "Help!", PuzzleType::Movies, PlayOption::Hangman, Play::Guess, "qzxjvwy"},
      {"given up", "Help!", PuzzleType::Movies, PlayOption::Standard, Play::GiveUp, ""},
      {"solved", "plumb", PuzzleType::FiveLetter, PlayOption::DeVowel, Play::Guess, "plumb"},
  };
  for (const Case& c : cases) {
    Deal({c.answer}, c.type);
    Next(c.option, c.type);
    if (c.play == Play::GiveUp) Keep(round->GiveUp());
    if (c.play == Play::Finish) Keep(round->BeginFinish());
    Type(c.typed);
    const std::string box = LastMessage();
    ASSERT_FALSE(box.empty()) << c.what;
    std::size_t start = 0;
    for (std::size_t end = box.find('\r'); start != std::string::npos;
         start = end == std::string::npos ? end : end + 1, end = box.find('\r', start)) {
      const std::string line = box.substr(start, end == std::string::npos ? std::string::npos : end - start);
      EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' ')) << c.what << ": \"" << line << '"';
    }
    for (const char* doubled : {"!.", "?.", ".."})
      EXPECT_EQ(box.find(doubled), std::string::npos) << c.what << ": " << box;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RoundInEveryLanguage, ::testing::ValuesIn(test::ShippedLanguages()),
                         test::LanguageName);

// The finish names the first and last characters of the answer, or the
// first and last letters, skipping any other character at either end.
TEST_F(RoundTest, TheFinishComparesTheFirstAndLastLetters) {
  struct FinishCase {
    const char* answer;
    const char* named;  // the two clicks
    bool wins;
  };
  const std::vector<FinishCase> cases = {
      {"Cat", "ct", true},
      {"Cat", "ca", false},
      {"Help!", "hp", true},
      {"Help!", "h!", true},
      {"Help!", "hl", false},
      {"Help!", "!p", false},
      {"Hey Ya!", "ha", true},
      {"Airplane!", "ae", true},
      {"Moulin Rouge!", "me", true},
      {"Born in the U.S.A.", "ba", true},
      {"Born in the U.S.A.", "b.", true},
      {"Don't Stop Believin'", "dn", true},
      {"Don't Stop Believin'", "d'", true},
      {"101 Dalmatians", "1s", true},
      {"101 Dalmatians", "ds", true},
      {"101 Dalmatians", "0s", false},
  };
  for (const auto& c : cases) {
    Deal({c.answer});
    Next();
    Keep(round->BeginFinish());
    Type(c.named);
    EXPECT_FALSE(round->Active()) << c.answer << " " << c.named;
    ASSERT_FALSE(ends.empty()) << c.answer;
    EXPECT_EQ(ends.back().Kind, c.wins ? Ending::Solved : Ending::Lost) << c.answer << " " << c.named;
    EXPECT_EQ(round->Display(), c.wins ? std::string(c.answer) + "!" : std::string("Game over")) << c.answer;
  }
}

TEST_F(RoundTest, GivingUp) {
  Deal({"Under the weather again"}, PuzzleType::Movies);
  Keep(round->GiveUp());  // before any puzzle: the empty answer, and nothing ends
  EXPECT_EQ(LastNotice(), "The answer was:");
  EXPECT_TRUE(ends.empty());
  game->clue.SetGameType(PuzzleType::Movies);  // a phrase type restored from the last session
  Keep(round->GiveUp());
  EXPECT_EQ(LastNotice(), "The answer was:\r");
  Next(PlayOption::Standard, PuzzleType::Movies);
  Type("und");
  Keep(round->GiveUp());
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].Kind, Ending::GivenUp);
  EXPECT_EQ(ends[0].Message, "The answer was:\rUnder the weather again");
  EXPECT_EQ(round->Display(), "Game over");
  const std::string laid = board.Rows(0, 1);
  Keep(round->GiveUp());  // once more: the box again, no second end, the board as it was
  EXPECT_EQ(LastNotice(), "The answer was:\rUnder the weather again");
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(board.Rows(0, 1), laid);

  // A word's answer follows the colon on its line.
  Deal({"plumb"}, PuzzleType::FiveLetter);
  Next(PlayOption::Standard, PuzzleType::FiveLetter);
  Keep(round->GiveUp());
  EXPECT_EQ(LastMessage(), "The answer was:Plumb");
}

// The display says "Game over" in the colour it had; the puzzle is over for
// every command that works on letters.
TEST_F(RoundTest, AfterGivingUpTheLettersAreOver) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  Next(PlayOption::Standard, PuzzleType::Movies);
  Type("to");
  Keep(round->GiveUp());
  EXPECT_EQ(round->DisplayTone(), Tone::Guess);
  EXPECT_EQ(round->UndoCount(), 2);  // the board stays as played
  EXPECT_FALSE(round->At(board.Find('G')).Used);
  const Change back = Keep(round->TakeBack());
  EXPECT_TRUE(back.Refused);
  EXPECT_EQ(LastNotice(), "Sorry - game over!");
  EXPECT_EQ(round->Display(), "Game over");
  EXPECT_EQ(round->UndoCount(), 2);
  Keep(round->BeginFinish());
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(round->GotItStep(), 0);
  Type("p");
  EXPECT_EQ(notices.size(), 3u);
  EXPECT_EQ(round->Display(), "Game over");
  Keep(round->TakeBackAll());  // Esc outside play only empties the display
  EXPECT_EQ(round->Display(), "");
  EXPECT_EQ(notices.size(), 3u);
  EXPECT_EQ(round->UndoCount(), 2);

  // Given up during the finish, the display keeps the finish's colour.
  Next(PlayOption::Standard, PuzzleType::Movies);
  Keep(round->BeginFinish());
  Keep(round->GiveUp());
  EXPECT_EQ(round->Display(), "Game over");
  EXPECT_EQ(round->DisplayTone(), Tone::Prompt);
  EXPECT_TRUE(ends.back().Kind == Ending::GivenUp);
}

// A cell that shows nothing, or one the guess already holds, is no button
// to press: a click there changes nothing and says nothing, in play or not.
TEST_F(RoundTest, ACellThatCannotBePressedIgnoresAClick) {
  Deal({"Cat"});
  Next();
  Click('C');
  const int used = round->UndoCount() == 1 ? [this] {
    for (int n = 1; n <= 3; ++n)
      if (round->At(n).Used) return n;
    return 0;
  }() : 0;
  ASSERT_NE(used, 0);
  for (const int n : {used, 4, LetterButtonCount, 0, LetterButtonCount + 1}) {
    const Change change = Keep(round->Click(n));
    EXPECT_FALSE(change.Took || change.Started || change.Refused || change.Notice || change.End) << n;
    EXPECT_EQ(change.Said, "") << n;
    EXPECT_EQ(round->Display(), "c") << n;
    EXPECT_EQ(round->UndoCount(), 1) << n;
    EXPECT_FALSE(round->At(4).Laid || round->At(4).Used);
  }
  EXPECT_TRUE(notices.empty());
  Type("at");
  ASSERT_FALSE(round->Active());
  const Change after = Keep(round->Click(4));
  EXPECT_FALSE(after.Refused || after.Notice) << "an empty cell after the end";
}

// A loss tells why and the answer: a phrase's on a line of its own.
TEST_F(RoundTest, TheLossMessages) {
  struct Case {
    const char* answer;
    PuzzleType type;
    PlayOption option;
    const char* typed;  // after the finish begins, outside Hangman play
    const char* message;
  };
  const Case cases[] = {
      {"Cat", PuzzleType::FiveLetter, PlayOption::Hangman, "bdefghi",
       "Sorry! Only 7 wrong guesses\rallowed in Hangman play.\r The answer was Cat."},
      {"Top Gun", PuzzleType::Movies, PlayOption::Hangman, "bcdefhi",
       "Sorry! Only 7 wrong guesses\rallowed in Hangman play.\r The answer was \rTop Gun."},
      {"Cat", PuzzleType::FiveLetter, PlayOption::DeVowel, "ta", "Sorry!\r The answer was Cat."},
      {"Top Gun", PuzzleType::Movies, PlayOption::WildCard, "to", "Sorry!\r The answer was \rTop Gun."},
  };
  for (const Case& c : cases) {
    Deal({c.answer}, c.type);
    Next(c.option, c.type);
    if (c.option != PlayOption::Hangman) Keep(round->BeginFinish());
    Type(c.typed);
    ASSERT_FALSE(ends.empty()) << c.answer;
    EXPECT_EQ(ends.back().Kind, Ending::Lost) << c.answer;
    EXPECT_EQ(ends.back().Message, c.message);
    EXPECT_EQ(ends.back().Points, 0);
    EXPECT_EQ(round->Display(), "Game over");
    EXPECT_EQ(round->DisplayTone(), Tone::Lost);
    ends.clear();
  }
}

// A puzzle keeps the option it was laid out under; a new option takes
// effect at the next start.
TEST_F(RoundTest, AnOptionChosenInTheMiddleOfAPuzzleWaitsForTheNext) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  Next(PlayOption::Standard, PuzzleType::Movies);
  const std::string laid = board.Row(0) + board.Row(1) + board.Row(4);
  Type("to");
  game->clue.ToggleOption(PlayOption::Hangman);
  EXPECT_EQ(round->Option(), PlayOption::Standard);
  EXPECT_EQ(board.Row(0) + board.Row(1) + board.Row(4), laid);
  Type("p");
  EXPECT_EQ(round->Display(), "top");  // no mask: the guess goes on
  EXPECT_EQ(round->WrongGuesses(), 0);
  Keep(round->TakeBackAll());  // take-backs and the finish are still there
  EXPECT_EQ(round->Display(), "");
  Keep(round->BeginFinish());
  Type("tn");
  ASSERT_EQ(round->Display(), "Top Gun!");
  EXPECT_EQ(ends.back().Points, 6);
  EXPECT_EQ(ends.back().Message.find("wrong guess"), std::string::npos);

  game->clue.NewPuzzle(PuzzleType::Movies);  // the next start is a Hangman board
  Keep(round->Start());
  EXPECT_EQ(round->Option(), PlayOption::Hangman);
  EXPECT_EQ(board.Row(0), "ABCDEFGHIJ");
  EXPECT_EQ(round->Display(), "### ###");
}

struct LayoutCase {
  const char* answer;
  PlayOption option;
  std::vector<std::string> rows;  // the letters of rows 0 to 4 in any order; empty when the display flows
  std::uint16_t longestWord;
};

std::string SortedRow(std::string row) {
  row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
  std::sort(row.begin(), row.end());
  return row;
}

TEST_F(RoundTest, LayingOutWordsOnTheGrid) {
  const std::vector<LayoutCase> cases = {
      {"Ab cde fg", PlayOption::Standard, {"AB", "CDE", "FG", "", ""}, 3},
      {"Abcdefghij kl", PlayOption::Standard, {"ABCDEFGHIJ", "KL", "", "", ""}, 10},
      {"Ab cdefghijkl mn", PlayOption::Standard, {"AB", "CDEFGHIJKL", "MN", "", ""}, 10},
      {"One two three four five", PlayOption::Standard, {"ONE", "TWO", "EEHRT", "FORU", "EFIV"}, 5},
      // The last of several words is not noted, however long.
      {"Ab cdefgh", PlayOption::Standard, {"AB", "CDEFGH", "", "", ""}, 2},
      {"Abcde", PlayOption::Standard, {"ABCDE", "", "", "", ""}, 5},
      // More words than rows: the display flows across the grid from button 1.
      {"One two three four five", PlayOption::DeVowel, {}, 5},
      {"A b c d e f", PlayOption::Standard, {}, 1},
  };
  for (const auto& c : cases) {
    Deal({c.answer});
    Next(c.option);
    if (c.rows.empty()) {
      const std::string display(game->clue.GetDisplayUpper());
      EXPECT_EQ((board.Row(0) + board.Row(1) + board.Row(2) + board.Row(3)).substr(0, display.size()), display)
          << c.answer;
    } else {
      for (std::size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(SortedRow(board.Row(static_cast<int>(r))), SortedRow(c.rows[r])) << c.answer << " row " << r;
      }
    }
    if (c.option == PlayOption::DeVowel) {
      EXPECT_EQ(board.Row(4).substr(0, 5), "AEIOU");
    }
    EXPECT_EQ(round->LongestWord(), c.longestWord) << c.answer;
  }
  // And the score of a phrase takes that length: two points a letter.
  Deal({"Ab cdefgh"});
  Next();
  Type("abcdefgh");
  EXPECT_EQ(ends.back().Points, 4);
}

TEST_F(RoundTest, TheBlanksOfTheRowLayout) {
  Deal({"Ab cde fg"});
  Next();
  EXPECT_EQ(round->At(3), (Cell{' ', true, false}));
  EXPECT_EQ(round->At(14), (Cell{' ', true, false}));
  EXPECT_FALSE(round->At(23).Laid);

  // A ten-letter word loses its blank; one spare blank appears at the
  // lowest-numbered cell still unlaid, and every other cell stays unlaid.
  const auto laid = [this] {
    std::string cells;
    for (int n = 1; n <= LetterButtonCount; ++n)
      cells += !round->At(n).Laid ? '.' : round->At(n).Char == ' ' ? '_' : 'x';
    return cells;
  };
  const std::string none(30, '.');
  Deal({"Abcdefghij kl"});
  Next();
  EXPECT_EQ(laid(), "xxxxxxxxxx" + std::string("xx_.......") + none);
  Type("abcdefghij kl");
  EXPECT_EQ(round->Display(), "Abcdefghij kl!");
  // The second word's: the third word's first letter takes its place, and
  // the spare blank falls in the first row, after the first word's.
  Deal({"Ab cdefghijkl mn"});
  Next();
  EXPECT_EQ(laid(), "xx__......" + std::string("xxxxxxxxxx") + "xx........" + std::string(20, '.'));
  EXPECT_EQ(round->LongestWord(), 10);

  // A hand-made file's entry may end in a blank: the board has no cell for it.
  Deal({"Top Gun "}, PuzzleType::Movies);
  Next(PlayOption::Standard, PuzzleType::Movies);
  EXPECT_EQ(laid(), "xxx_......" + std::string("xxx.......") + none);
  Deal({"Cat "});
  const Change start = Next();
  EXPECT_EQ(laid(), "xxx......." + std::string(10, '.') + none);
  EXPECT_FALSE(start.Notice) << *start.Notice;  // no word of it is too long
  Type("cat");
  EXPECT_EQ(ends.back().Kind, Ending::Solved);
}

TEST_F(RoundTest, AWordTooLongForARowIsSaidAndNothingBreaks) {
  // A word of a row's length, or many short ones, fit: no warning.
  for (const char* fits : {"Incredible", "Break Dance Fever"}) {
    Deal({fits});
    const Change start = Next();
    EXPECT_FALSE(start.Notice) << fits;
  }
  Deal({"Incredibles"});
  const Change start = Next();
  ASSERT_TRUE(start.Notice);
  EXPECT_EQ(start.NoticeKind, MessageKind::Warning);
  EXPECT_NE(start.Notice->find("F5"), std::string::npos);
  EXPECT_EQ(SortedRow(board.Row(0)), SortedRow("INCREDIBLE"));
  Keep(round->GiveUp());
  EXPECT_EQ(LastMessage(), "The answer was:\rIncredibles");
}

// A listener hears each letter on its own, comma after comma, as the board
// lays them out; a cell for a hidden letter says what it stands for.
std::string Spell(std::string_view cells, const char* placeholder = "") {
  std::string said;
  for (const char c : cells) {
    if (c == ' ') break;
    if (!said.empty()) said += ", ";
    said += (c == '*' || c == '?') ? std::string(placeholder) : std::string(1, c);
  }
  return said;
}

TEST_F(RoundTest, AListenerHearsTheBoardTheGuessAndWhyAKeyDidNothing) {
  Deal({"Hey Jude"});
  EXPECT_EQ(round->TypeLetter('a').Said, "Choose a puzzle type first.");
  const std::string start = Next().Said;
  EXPECT_EQ(start, "Music, Standard. Letters " + Spell(board.Row(0)) + ". " + Spell(board.Row(1)) + ".");
  const std::vector<std::pair<char, std::string>> typed = {
      {'h', "Guess H."},          {'e', "Guess H, E."}, {'y', "Guess H, E, Y."},     {' ', "Guess H, E, Y, space."},
      {'j', "Guess H, E, Y. J."}, {'h', "No H left."},  {'q', "No Q on the board."}, {' ', "No space left."},
  };
  for (const auto& [key, said] : typed) EXPECT_EQ(Keep(round->TypeLetter(key)).Said, said) << key;
  EXPECT_EQ(round->TakeBack().Said, "Guess H, E, Y, space.");
  EXPECT_EQ(round->TakeBackAll().Said, "Guess empty.");
  EXPECT_EQ(round->TakeBack().Said, "Nothing to take back.");
  // A solve is told by its box, and the window tells the new totals.
  Type("hey jud");
  const Change solved = Keep(round->TypeLetter('e'));
  ASSERT_TRUE(solved.End);
  EXPECT_EQ(solved.Said, "");
  EXPECT_EQ(solved.End->Said, "");
}

TEST_F(RoundTest, AListenerHearsTheHangmanMaskAndItsStage) {
  Deal({"Cat"});
  EXPECT_EQ(Next(PlayOption::Hangman).Said, "Music, Hangman. To guess, 3 blanks.");
  EXPECT_EQ(round->TypeLetter('z').Said, "1 of 7 wrong guesses. 3 blanks.");
  EXPECT_EQ(round->TypeLetter('a').Said, "blank, A, blank.");
  EXPECT_EQ(round->TypeLetter('z').Said, "Z was guessed already.");
  EXPECT_EQ(round->TypeLetter(' ').Said, "No space on the board.");
  EXPECT_EQ(round->TakeBack().Said, "A Hangman guess cannot be taken back.");
  EXPECT_EQ(round->TakeBackAll().Said, "A Hangman guess cannot be taken back.");
  EXPECT_EQ(round->BeginFinish().Said, "Got It is not used in Hangman play.");
  for (const char c : std::string("bdefg")) Keep(round->TypeLetter(c));
  EXPECT_EQ(round->WrongGuesses(), 6);
  const Change lost = Keep(round->TypeLetter('h'));
  ASSERT_TRUE(lost.End);
  EXPECT_EQ(lost.Said, "");
  EXPECT_EQ(lost.End->Said, "Game over");
}

TEST_F(RoundTest, AListenerHearsTheFinishAndEveryEndButASolveSaysGameOver) {
  Deal({"Cat"});
  Next();
  EXPECT_EQ(round->BeginFinish().Said, "Click first and last letters.");
  EXPECT_EQ(round->TypeLetter('c').Said, "First letter C.");
  EXPECT_EQ(round->TakeBack().Said, "Click first and last letters.");
  Keep(round->TypeLetter('c'));
  const Change lost = Keep(round->TypeLetter('a'));
  ASSERT_TRUE(lost.End);
  EXPECT_EQ(lost.End->Kind, Ending::Lost);
  EXPECT_EQ(lost.Said, "Last letter A.");
  EXPECT_EQ(lost.End->Said, "Game over");

  Next();
  Keep(round->BeginFinish());
  Keep(round->TypeLetter('c'));
  const Change solved = Keep(round->TypeLetter('t'));
  ASSERT_TRUE(solved.End);
  EXPECT_EQ(solved.End->Kind, Ending::Solved);
  EXPECT_EQ(solved.Said, "Last letter T.");

  Next();
  const Change gaveUp = Keep(round->GiveUp());
  ASSERT_TRUE(gaveUp.End);
  EXPECT_EQ(gaveUp.End->Said, "Game over");
  // Given up again, the answer shows in its box once more, and nothing else is new.
  EXPECT_EQ(Keep(round->GiveUp()).Said, "");
  EXPECT_EQ(Keep(round->BeginFinish()).Said, "");
  EXPECT_EQ(LastNotice(), "Sorry - game over!");
}

TEST_F(RoundTest, AListenerHearsThePlaceholdersAndTheRowBelow) {
  Deal({"Top Gun"}, PuzzleType::Movies);
  const std::string deVowel = Next(PlayOption::DeVowel, PuzzleType::Movies).Said;
  EXPECT_EQ(deVowel, "Movies, De-Vowel. Letters " + Spell(board.Row(0), "vowel") + ". " + Spell(board.Row(1), "vowel") +
                         ". Vowels below, A, E, I, O, U.");
  const std::string wildCard = Next(PlayOption::WildCard, PuzzleType::Movies).Said;
  EXPECT_EQ(wildCard, "Movies, Wild Card. Letters " + Spell(board.Row(0), "wild card") + ". " +
                          Spell(board.Row(1), "wild card") + ". Wild card letters below, " + Spell(board.Row(4)) + ".");
}

}  // namespace
}  // namespace kriv
