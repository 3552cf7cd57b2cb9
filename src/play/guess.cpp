// SPDX-License-Identifier: GPL-3.0-or-later
// Entering letters, Hangman guesses and taking letters back.

#include "app/kriv_win.h"
#include "base/letters.h"

namespace kriv {

// Takes the letter of one button, from a click or from FormKeyPress. The sender must be a button,
// as the cast does not check, and the steps up to the undo entry must match what btnLeftClick
// reverses.
void TFrmMain::btn1Click(ui::Control* sender) {
  if (sender == nullptr) return;
  auto& button = static_cast<ui::Button&>(*sender);
  if (!ClueObj->GetActive()) {
    SayGameOver();
    return;
  }
  const PlayOption option = ClueObj->GetPuzzleOption();
  // A placeholder is not entered itself: it is used up when a letter from the row below is chosen.
  if (button.Caption.size() == 1 && button.Caption[0] == PlaceholderChar(option)) {
    if (option == PlayOption::DeVowel) {
      PutMessage("Click on desired vowel button below", MessageKind::Information, MessageButtons::Ok, 0);
    } else if (option == PlayOption::WildCard) {
      PutMessage("Click on a possible wild card letter below", MessageKind::Information, MessageButtons::Ok, 0);
    }
    return;
  }
  // Row 4 keeps its letters usable, so more clicks than the undo stack holds
  // are possible; such a click is refused rather than lost to the undo.
  if (UndoCount >= LetterButtonCount) return;

  SetFocus(&button);
  const int n = button.Tag;
  // A word button is spent by its click. A choice button stays enabled for further use, and the
  // first placeholder still enabled in the word rows is spent in its stead.
  if (option == PlayOption::Standard || n <= LastWordButton) {
    button.Enabled = false;
  } else if (const int placeholder = FindPlaceholder(option, true, true); placeholder != 0) {
    LetterButton(placeholder).Enabled = false;
  }
  // The start is counted at the first letter, so a puzzle laid out but never played adds none.
  if (FirstClick) {
    StatsObj->AddStart(ClueObj->GetGameType(), option);
    FirstClick = false;
  }
  ++UndoCount;
  UndoStack[static_cast<std::size_t>(UndoCount - 1)] = static_cast<std::int16_t>(n);
  const char letter = button.Caption.empty() ? ' ' : button.Caption[0];
  EnterLetter(LowerLetter(letter));
  // Steps 1 and 2 keep the next two letters in FirstLast[0] and FirstLast[1]; at step 3 no more
  // are recorded.
  if (GotItStep > 0 && GotItStep <= 2) {
    FirstLast[static_cast<std::size_t>(GotItStep - 1)] = letter;
    ++GotItStep;
  }
  // Comes last, once the display, the undo stack and the step all include this letter.
  CheckOutcome();
}

void TFrmMain::EnterLetter(char letter) {
  std::string working = lblDisplay.Caption.substr(0, MaxAnswerLength);
  if (ClueObj->GetPuzzleOption() == PlayOption::Hangman) {
    const std::string_view answer = ClueObj->GetAnswerUpper();
    const char upper = UpperLetter(letter);
    if (answer.find(upper) != std::string_view::npos) {
      // Fills every place the letter has: an A in BANANA sets places 1, 3 and 5, counted from 0.
      // The bounds keep the walk inside both texts should their lengths differ.
      for (std::size_t i = 0; i < ClueObj->GetAnswerLength() && i < answer.size() && i < working.size(); ++i) {
        if (answer[i] == upper) working[i] = letter;
      }
    } else {
      ClueObj->AddWrongGuess();
      const int wrong = ClueObj->GetWrongGuesses();
      if (wrong == 1) imgInPlay.Left = 4;
      // The first wrong guess shows imgHang[0]; past the last picture the drawing stays as it is.
      if (wrong >= 1 && wrong <= HangmanWrongGuesses) ShowInPlay(*imgHang[static_cast<std::size_t>(wrong - 1)]);
    }
  } else if (working.size() < MaxAnswerLength) {
    working += letter;
  }
  lblDisplay.Caption = working;
}

// Returns a button number, or 0 for none, as buttons count from 1. Placeholders are spent from the
// lowest number up, so searching downwards for a disabled one finds the one spent last.
int TFrmMain::FindPlaceholder(PlayOption option, bool upwards, bool enabled) const {
  const char placeholder = PlaceholderChar(option);
  for (int i = 0; i < LastWordButton; ++i) {
    const int n = upwards ? 1 + i : LastWordButton - i;
    const ui::Button& button = LetterButton(n);
    if (button.Enabled == enabled && !button.Caption.empty() && button.Caption[0] == placeholder) return n;
  }
  return 0;
}

void TFrmMain::btnLeftClick(ui::Control* /*sender*/) {
  const PlayOption option = ClueObj->GetPuzzleOption();
  if (option == PlayOption::Hangman) return;
  if (UndoCount <= 0 || !ClueObj->GetActive()) {
    SayGameOver();
    return;
  }
  // Popping an empty string is undefined, hence the test.
  if (!lblDisplay.Caption.empty()) lblDisplay.Caption.pop_back();
  const int n = UndoStack[static_cast<std::size_t>(UndoCount - 1)];
  if (option == PlayOption::Standard || n <= LastWordButton) {
    if (n >= 1 && n <= LetterButtonCount) LetterButton(n).Enabled = true;
  } else if (const int placeholder = FindPlaceholder(option, false, false); placeholder != 0) {
    // Gives back the placeholder the choice used up; the choice button itself was never disabled.
    LetterButton(placeholder).Enabled = true;
  }
  UndoStack[static_cast<std::size_t>(UndoCount - 1)] = 0;
  --UndoCount;
  // Keeps the step level with the letters: the next one entered overwrites the FirstLast entry
  // just taken back.
  if (GotItStep > 0) --GotItStep;
}

void TFrmMain::btnClearClick(ui::Control* sender) {
  if (ClueObj->GetPuzzleOption() == PlayOption::Hangman) return;
  if (!ClueObj->GetActive()) {
    // After the game btnLeftClick would refuse and show its message, so the display is emptied
    // directly.
    lblDisplay.Caption.clear();
    return;
  }
  // Counts in its own variable, because btnLeftClick lowers UndoCount at each turn.
  for (int i = UndoCount; i > 0; --i) btnLeftClick(sender);
}

bool TFrmMain::FormKeyPress(char key) {
  const char upper = UpperLetter(key);
  for (int n = 1; n <= LetterButtonCount; ++n) {
    ui::Button& button = LetterButton(n);
    // Takes the lowest-numbered button that matches. Once a word button is spent it is disabled,
    // so typing the same letter again finds its next copy.
    if (button.Enabled && button.Caption.size() == 1 && button.Caption[0] == upper) {
      btn1Click(&button);
      break;
    }
  }
  SetFocus();
  // The focused control never sees the character: a space must not also
  // press the button that has the focus.
  return true;
}

bool TFrmMain::FormKeyDown(ui::Key key) {
  switch (key) {
    case ui::Key::Backspace:
      btnLeftClick(nullptr);
      return true;
    case ui::Key::F5:
      GiveUp();
      return true;
    case ui::Key::Enter: {
      // Enter presses the focused button, or the default one.
      ui::Control* focus = ActiveControl;
      // A disabled button with the focus is passed over, and Enter falls to btnGotIt. The key
      // counts as handled even when neither is pressed.
      if (focus != nullptr && focus->Kind == ui::ControlKind::Button && focus->Enabled) {
        focus->Click();
      } else if (btnGotIt.Enabled) {
        btnGotIt.Click();
      }
      return true;
    }
    // Left to the window's shortcuts, or typed characters.
    case ui::Key::Other:
    case ui::Key::Escape:
    case ui::Key::Space:
    case ui::Key::F1:
    case ui::Key::F2:
    case ui::Key::F3:
    case ui::Key::F7:
    case ui::Key::F9:
    case ui::Key::Menu:
      return false;
  }
  return false;
}

// Also called by btnLeftClick when there is nothing to take back; in a running game it then only
// resets the focus, without a message.
void TFrmMain::SayGameOver() {
  if (!ClueObj->GetActive()) {
    PutMessage("Sorry - game over!", MessageKind::Information, MessageButtons::Ok, 0);
  }
  SetFocus();
}

}  // namespace kriv
