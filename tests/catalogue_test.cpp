// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

using test::Game;
using test::GoodSections;
using test::PuzzleText;

// Checks how the catalogue finds its section headings in a puzzle text, and when the signature
// over the entries holds. Each test takes the good sections, alters a copy, joins it into one text
// and loads that into a Game, whose clue then reports section starts, section ends and the
// signature. A heading that is not found has the start -1.
TEST(Catalogue, FindsEachHeadingAndCountsLines) {
  Game game("A title line\r\nanother\r\n" + PuzzleText(GoodSections()));
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::FiveLetter), 2);
  // A section here takes 13 lines: its heading, eleven entries and the closing blank.
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::SixLetter), 2 + 13);
  EXPECT_EQ(game.clue.SectionEnd(PuzzleType::FiveLetter), 15);
  // No heading follows Movies, so its end is the line count of the file.
  EXPECT_EQ(game.clue.SectionEnd(PuzzleType::Movies), game.lines.Count());
  EXPECT_EQ(game.clue.GetLineCount(), game.lines.Count());
  EXPECT_TRUE(game.clue.CheckSignature());
}

TEST(Catalogue, HeadingsInAnyLetterCaseAreFoundButNotWithBlanks) {
  auto sections = GoodSections();
  sections[0].heading = "[5 LETTER]";
  sections[3].heading = "[cliche]";
  Game found(PuzzleText(sections));
  EXPECT_GE(found.clue.GetSectionStart(PuzzleType::Cliche), 0);
  EXPECT_TRUE(found.clue.CheckSignature());

  // One blank after the bracket is enough to lose the heading, and the signature fails with it
  // because Cliche is a signed section.
  sections[3].heading = "[Cliche] ";
  Game blankAfter(PuzzleText(sections));
  EXPECT_EQ(blankAfter.clue.GetSectionStart(PuzzleType::Cliche), -1);
  EXPECT_FALSE(blankAfter.clue.CheckSignature());
  sections[3].heading = " [Cliche]";
  EXPECT_EQ(Game(PuzzleText(sections)).clue.GetSectionStart(PuzzleType::Cliche), -1);
}

TEST(Catalogue, BuildingEmptiesThePuzzleTexts) {
  Game game(PuzzleText(GoodSections()));
  game.clue.ToggleOption(PlayOption::WildCard);
  game.clue.Prepare("Banana");
  // Makes sure there was a text to empty, or the checks after the rebuild would prove nothing.
  ASSERT_FALSE(game.clue.GetDisplay().empty());
  game.clue.BuildCatalogue();
  EXPECT_TRUE(game.clue.GetDisplay().empty());
  EXPECT_TRUE(game.clue.GetWildLetters().empty());
}

TEST(Catalogue, ASecondCopyOfAHeadingIsAnOrdinaryLine) {
  auto sections = GoodSections();
  Game game(PuzzleText(sections) + "[5 Letter]\r\n");
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::FiveLetter), 0);
}

TEST(Catalogue, CtrlZBeforeAHeadingHidesIt) {
  const auto sections = GoodSections();
  const std::string text = PuzzleText({sections[0], sections[1], sections[2], sections[3], sections[4]}) + "\x1A" +
                           PuzzleText({sections[5]});
  Game game(text);
  // The byte comes right before the Movies section, so that heading alone is lost.
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::Movies), -1);
  EXPECT_TRUE(game.clue.CheckSignature());  // the four signed sections are whole
}

TEST(Signature, FailsOnEveryKindOfDamageWithoutThrowing) {
  const auto good = GoodSections();
  // One damaged file: the sections to write and the words that name the case when it fails.
  struct Damage {
    const char* what;
    std::vector<test::Section> sections;
  };
  std::vector<Damage> cases;

  auto changed = good;
  changed[3].answers[10] = "Xou snooze, you lose";  // first character of the 8th checked entry
  cases.push_back({"first character of the 11th Cliche entry", changed});

  changed = good;
  changed[0].answers[6] = "Water";  // case counts
  cases.push_back({"letter case of a checked entry", changed});

  changed = good;
  changed[3].answers.resize(10);
  // With no closing blank and no later sections, the text ends on the tenth Cliche entry, so the
  // check has to cope with a line past the end.
  changed[3].closingBlank = false;
  cases.push_back({"file ends before the 11th Cliche line", {changed[0], changed[1], changed[2], changed[3]}});

  changed = good;
  changed[1].answers[10] = "";
  cases.push_back({"a checked entry is empty", changed});

  changed = good;
  // The entries stay as they were, but this spelling matches no heading.
  changed[2].heading = "[Seven Letter]";
  cases.push_back({"a signed heading is missing", changed});

  for (const auto& damage : cases) {
    Game game(PuzzleText(damage.sections));
    // Starts as true so that a call that throws before it assigns also fails the check below.
    bool result = true;
    EXPECT_NO_THROW(result = game.clue.CheckSignature()) << damage.what;
    EXPECT_FALSE(result) << damage.what;
  }
}

TEST(Signature, OnlyTheFirstCharacterOfACheckedEntryCounts) {
  auto sections = GoodSections();
  // Only the Y and the small w are as before; the rest of both entries may differ freely.
  sections[3].answers[10] = "Yzzzzzzzzzzzz";
  sections[0].answers[6] = "wxxxx";
  EXPECT_TRUE(Game(PuzzleText(sections)).clue.CheckSignature());
}

TEST(Signature, ChecksLinesAfterTheHeadingEvenAcrossAMissingMusicSection) {
  auto sections = GoodSections();
  // Movies now follows Cliche directly, and the checked Cliche lines still lie at the same
  // distance from their heading.
  sections.erase(sections.begin() + 4);  // no [Music]
  Game game(PuzzleText(sections));
  EXPECT_TRUE(game.clue.CheckSignature());
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::Music), -1);
}

}  // namespace
}  // namespace kriv
