// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a puzzle: solved, finished by its first and last letters,
// lost, or given up.

#include "app/kriv_win.h"
#include "base/letters.h"
#include "base/random.h"

#include <algorithm>
#include <array>

namespace kriv {
namespace {

// Judges a puzzle after a move and carries out its ending. CheckOutcome reads the display line,
// the wrong guesses and GotItStep, then either returns with play going on, tells the loss, or
// hands over to PuzzleSolved, which scores, records and praises the win. btnGotItClick opens the
// finish by first and last letters that CheckOutcome later judges, and GiveUp shows the answer
// without a score. The endings save the played state before their message box and make the clue
// inactive after it.
constexpr std::array<std::string_view, 15> PraiseAdverbs = {
    "Wonderful",   "Tru",     "Absolute", "Amazing", "Stunning", "Wild", "Brilliant", "Superb",
    "Fantastical", "Awesome", "Total",    "Mad",     "Perfect",  "Cool", "Stunning"};

// Used as they stand, while the adverbs above are stems that gain "ly" when the praise is built:
// "Tru" becomes "Truly".
constexpr std::array<std::string_view, 15> PraiseWords = {
    "Performed", "Right",  "Correct",  "Good Show", "Amazing",      "Excellent", "Hip",      "Well Done",
    "Brilliant", "Superb", "Executed", "OK",        "Accomplished", "Solved",    "Wonderful"};

// The finish names letters: punctuation at either end ("Help!", "Don't
// Stop Believin'") is skipped. '\0' when the text has no letter.
char FirstLetter(std::string_view text) {
  const auto at = std::find_if(text.begin(), text.end(), IsLetter);
  return at == text.end() ? '\0' : UpperLetter(*at);
}

// Searches from the back, so "Help!" passes over the '!' and gives 'P'.
char LastLetter(std::string_view text) {
  const auto at = std::find_if(text.rbegin(), text.rend(), IsLetter);
  return at == text.rend() ? '\0' : UpperLetter(*at);
}

std::string_view Pick(const std::array<std::string_view, 15>& words) {
  return words[static_cast<std::size_t>(Random(static_cast<int>(words.size())))];
}

}  // namespace

void TFrmMain::CheckOutcome() {
  if (ClueObj->IsSolved(lblDisplay.Caption)) {
    PuzzleSolved();
    return;
  }
  // Step 1 or 2 means the finish still waits for a letter, so only step 3 or the Hangman limit
  // gets past here.
  if (GotItStep <= 2 && ClueObj->GetWrongGuesses() < HangmanWrongGuesses) return;

  lblDisplay.Font.Colour = ui::Maroon;
  // Written before the two letters are judged; if they are right, PuzzleSolved replaces both
  // caption and colour.
  lblDisplay.Caption = "Game over";
  const std::string_view answer = ClueObj->GetAnswer();
  const std::string_view played = answer.substr(0, ClueObj->GetAnswerLength());
  const char first = FirstLetter(played);
  // Without the '\0' test, an answer holding no letter could be compared as if it had one.
  const bool named = GotItStep == 3 && first != '\0' && first == UpperLetter(FirstLast[0]) &&
                     LastLetter(played) == UpperLetter(FirstLast[1]);
  if (named) {
    PuzzleSolved();
  } else {
    std::string text = "Sorry!";
    if (ClueObj->GetPuzzleOption() == PlayOption::Hangman) {
      text += " Only " + std::to_string(HangmanWrongGuesses) + " wrong guesses\rallowed in Hangman play.";
    }
    text += "\r The answer was ";
    if (IsPhraseType(ClueObj->GetGameType())) text += "\r";
    text += std::string(answer) + ".";
    SavePlayedState();
    PutMessage(text, MessageKind::Information, MessageButtons::Ok, 0);
  }
  ClueObj->SetActive(false);
}

void TFrmMain::PuzzleSolved() {
  btnClearClick(nullptr);
  lblDisplay.Caption = std::string(ClueObj->GetAnswer()) + "!";

  const PlayOption option = ClueObj->GetPuzzleOption();
  std::string text = std::string(Pick(PraiseAdverbs)) + "ly, ";
  // Standard play gets two adverbs, except for a seven-letter puzzle; everything else gets three.
  if (option != PlayOption::Standard || ClueObj->GetGameType() == PuzzleType::SevenLetter)
    text += std::string(Pick(PraiseAdverbs)) + "ly, ";
  text += std::string(Pick(PraiseAdverbs)) + "ly ";
  text += std::string(Pick(PraiseWords)) + "!";
  if (option == PlayOption::Hangman) {
    const int wrong = ClueObj->GetWrongGuesses();
    text += "\r\r" + std::to_string(wrong) + " wrong guess" + (wrong == 1 ? "" : "es");
    // No wrong guess earns four exclamation marks and three earn one. From four on a full stop is
    // used, which also keeps the subtraction from going negative and turning into a huge length.
    text += wrong >= 4 ? std::string(".") : std::string(static_cast<std::size_t>(4 - wrong), '!');
  }

  const auto points = static_cast<std::uint16_t>(ClueObj->Score());
  StatsObj->AddPoints(ClueObj->GetGameType(), option, points);
  text += "\r\rYou scored " + std::to_string(points) + " points.";
  StatsObj->AddWin(ClueObj->GetGameType(), option);
  ShowStatus();

  imgInPlay.Visible = false;
  imgWin.Visible = true;
  lblDisplay.Font.Colour = ui::Purple;
  // Saved before the box, which a lost display never lets close.
  SavePlayedState();
  PutMessage(text, MessageKind::Custom, MessageButtons::Ok, 0);
  ClueObj->SetActive(false);
  SetFocus();
}

void TFrmMain::btnGotItClick(ui::Control* /*sender*/) {
  if (ClueObj->GetPuzzleOption() == PlayOption::Hangman) return;
  if (!ClueObj->GetActive()) {
    SayGameOver();
    return;
  }
  if (UndoCount > 0) btnClearClick(nullptr);
  FirstLast = {' ', ' '};
  lblDisplay.Font.Colour = ui::Navy;
  lblDisplay.Caption = "Click first and last letters: ";
  GotItStep = 1;
}

void TFrmMain::GiveUp() {
  std::string text = "The answer was:";
  if (IsPhraseType(ClueObj->GetGameType())) text += "\r";
  text += ClueObj->GetAnswer();
  // Asked before SetActive(false) below, so giving up a puzzle already over shows the answer
  // without saving again.
  if (ClueObj->GetActive()) SavePlayedState();
  PutMessage(text, MessageKind::Information, MessageButtons::Ok, 0);
  ClueObj->SetActive(false);
  lblDisplay.Caption = "Game over";
}

}  // namespace kriv
