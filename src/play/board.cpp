// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a puzzle and laying it out on the letter grid.

#include "app/kriv_win.h"

#include <algorithm>

namespace kriv {
namespace {

void Lay(ui::Button& button, char c) {
  button.Caption.assign(1, c);
  button.Enabled = true;
  TFrmMain::SetPushedLook(button, false);
}

}  // namespace

void TFrmMain::btn5LetterClick(ui::Control* sender) {
  const PuzzleType type = sender != nullptr ? PuzzleTypeFrom(sender->Tag) : ClueObj->GetGameType();
  CheckTypeItem(type, true);
  btnClearClick(nullptr);
  ResetLetterButtons();
  ClueObj->ClearWrongGuesses();
  ClueObj->ClearLongestWord();
  FirstClick = true;
  UndoCount = 0;
  GotItStep = 0;
  UndoStack.fill(0);
  ClueObj->NewPuzzle(type);
  ShowStatus();

  const PlayOption option = ClueObj->GetPuzzleOption();
  if (option == PlayOption::Hangman) {
    btnGotIt.Enabled = false;
  } else {
    LayOutWords();
    lblDisplay.Caption.clear();
    btnGotIt.Enabled = true;
    imgInPlay.Left = 2;
  }
  ClueObj->SetActive(true);
  ShowInPlay(imgEgg);
  imgInPlay.Visible = true;
  imgWin.Visible = false;
  lblDisplay.Font.Colour = ui::Black;

  switch (option) {
    case PlayOption::Standard:
      break;
    case PlayOption::DeVowel:
      LayOutVowels();
      break;
    case PlayOption::WildCard:
      LayOutWildLetters();
      break;
    case PlayOption::Hangman:
      LayOutAlphabet();
      ShowHangmanMask();
      break;
  }

  // A word cut to fit a row has lost letters the player would need.
  if (option != PlayOption::Hangman && ClueObj->GetDisplayUpper().size() < ClueObj->GetAnswerLength()) {
    PutMessage(
        "This answer has a word of more than 10 letters, which the board cannot show whole.\r"
        "Press F5 to see the answer.",
        MessageKind::Warning, MessageButtons::Ok, 0);
  }
  SetFocus();
}

void TFrmMain::ResetLetterButtons() {
  for (int n = 1; n <= LetterButtonCount; ++n) {
    ui::Button& button = LetterButton(n);
    button.Caption.assign(1, ' ');
    button.Enabled = false;
    SetPushedLook(button, true);
  }
}

void TFrmMain::LayOutWords() {
  const std::string_view display = ClueObj->GetDisplayUpper();
  // A word cut to ten letters leaves the display shorter than the answer;
  // the walk never reads past what the display holds.
  const std::size_t length = std::min<std::size_t>(ClueObj->GetAnswerLength(), display.size());
  const std::string_view shown = display.substr(0, length);

  // One word a row, and row 4 belongs to the vowel or candidate row when
  // there is one; a display with more words flows across the rows instead.
  const PlayOption option = ClueObj->GetPuzzleOption();
  const bool choiceRow = option == PlayOption::DeVowel || option == PlayOption::WildCard;
  const std::size_t rows = choiceRow ? LetterRows - 1 : LetterRows;
  if (WordCount(shown) > rows) {
    LayOutFlowing(shown);
    return;
  }

  int row = 0;
  int column = 0;
  int count = 0;
  bool space = false;
  bool tenLetters = false;
  for (const char c : shown) {
    if (space) {
      if (count == static_cast<int>(MaxWordLength) + 1) tenLetters = true;
      ClueObj->NoteWordLength(static_cast<std::uint16_t>(count - 1));
      ++row;
      column = 1;
      count = 1;
    } else {
      ++column;
      ++count;
    }
    const int n = row * LetterColumns + column;
    if (n >= 1 && n <= LetterButtonCount) Lay(LetterButton(n), c);
    space = c == ' ';
  }
  if (tenLetters) AddSpareBlank();
  if (ClueObj->GetLongestWord() == 0) ClueObj->NoteWordLength(static_cast<std::uint16_t>(count));
}

void TFrmMain::LayOutFlowing(std::string_view display) {
  int count = 0;
  for (std::size_t i = 0; i < display.size() && i < static_cast<std::size_t>(LastWordButton); ++i) {
    Lay(LetterButton(static_cast<int>(i) + 1), display[i]);
    // The same word lengths as the row layout notes, for the same score.
    if (display[i] == ' ') {
      ClueObj->NoteWordLength(static_cast<std::uint16_t>(count));
      count = 0;
    } else {
      ++count;
    }
  }
  if (ClueObj->GetLongestWord() == 0) ClueObj->NoteWordLength(static_cast<std::uint16_t>(count));
}

void TFrmMain::AddSpareBlank() {
  for (int n = 1; n <= LetterButtonCount; ++n) {
    ui::Button& button = LetterButton(n);
    if (!button.Enabled) {
      Lay(button, ' ');
      return;
    }
  }
}

void TFrmMain::LayOutVowels() {
  for (std::size_t i = 0; i < Vowels.size(); ++i) Lay(LetterButton(FirstChoiceButton + static_cast<int>(i)), Vowels[i]);
}

void TFrmMain::LayOutWildLetters() {
  const std::string_view wild = ClueObj->GetWildLetters();
  for (std::size_t i = 0; i < wild.size() && i < static_cast<std::size_t>(LetterColumns); ++i) {
    Lay(LetterButton(FirstChoiceButton + static_cast<int>(i)), wild[i]);
  }
}

void TFrmMain::LayOutAlphabet() {
  for (int i = 0; i < 26; ++i) Lay(LetterButton(1 + i), static_cast<char>('A' + i));
}

void TFrmMain::ShowHangmanMask() { lblDisplay.Caption = std::string(ClueObj->GetDisplay()); }

// The picture beside the display takes another's look and what it says.
void TFrmMain::ShowInPlay(const ui::Image& picture) {
  imgInPlay.Picture = picture.Picture;
  imgInPlay.AccessibleName = picture.AccessibleName;
}

}  // namespace kriv
