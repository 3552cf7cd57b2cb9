// SPDX-License-Identifier: GPL-3.0-or-later
// The board's handlers and the commands: each asks the session, then shows
// what it did.

#include "about/help_topics.h"
#include "app/kriv_win.h"
#include "base/text_kinds.h"
#include "base/translation.h"

namespace kriv {
namespace {

ui::Color ColourOf(Tone tone) {
  switch (tone) {
    case Tone::Guess:
      return ui::Black;
    case Tone::Prompt:
      return ui::Navy;
    case Tone::Lost:
      return ui::Maroon;
    case Tone::Won:
      return ui::Purple;
  }
  return ui::Black;
}

}  // namespace

// --- what the session did ---

void TFrmMain::Apply(const Change& change, ui::Control* clicked) {
  if (change.Took && clicked != nullptr) SetFocus(clicked);
  ShowRound();
  Announce(change.Said);
  if (change.Notice) PutMessage(*change.Notice, change.NoticeKind, MessageButtons::Ok, 0);
  if (change.End) ShowEnd(*change.End);
  if (change.Refused || (change.End && change.End->Kind == Ending::Solved)) SetFocus();
}

void TFrmMain::ShowEnd(const Outcome& outcome) {
  const bool solved = outcome.Kind == Ending::Solved;
  if (solved) ShowStatus();
  PutMessage(outcome.Message, solved ? MessageKind::Custom : MessageKind::Information, MessageButtons::Ok, 0);
  // The box tells the score; the new totals, which the panels show, come after it.
  if (solved) {
    const auto points = static_cast<unsigned long>(std::max(session_->TotalPoints(), 0));
    const auto wins = static_cast<unsigned long>(std::max(session_->TotalWins(), 0));
    // TRANSLATORS: the totals after a solve, such as "245 points and 5 wins in all."
    Announce(Format(Tr("%1 and %2 in all."), {Format(TrN("%1 point", "%1 points", points), {std::to_string(points)}),
                                              Format(TrN("%1 win", "%1 wins", wins), {std::to_string(wins)})}));
  }
  Announce(outcome.Said);
}

void TFrmMain::ShowRound() {
  const Round& round = session_->InPlay();
  lblDisplay.Caption = round.Display();
  lblDisplay.Font.Colour = ColourOf(round.DisplayTone());
  // Before the first puzzle the board and the pictures keep their first look.
  if (!round.Started()) return;
  for (int n = 1; n <= LetterButtonCount; ++n) {
    ui::Button& button = LetterButton(n);
    const Cell& cell = round.At(n);
    button.Caption = Latin1ToDisplay(cell.Char);
    button.Enabled = cell.Free();
    button.Pushed = !cell.Laid;
    button.Vacant = !cell.Laid;
  }
  btnGotIt.Enabled = round.Option() != PlayOption::Hangman;
  const bool won = round.DisplayTone() == Tone::Won;
  imgWin.Visible = won;
  imgInPlay.Visible = !won;
  const int wrong = std::min(round.WrongGuesses(), HangmanWrongGuesses);
  ShowInPlay(wrong == 0 ? imgEgg : *imgHang[static_cast<std::size_t>(wrong - 1)]);
  // The gallows stand a little to the right of the egg; a Hangman puzzle
  // leaves the picture where the last one stood until its first wrong guess.
  if (wrong >= 1) {
    imgInPlay.Left = 4;
  } else if (round.Option() != PlayOption::Hangman) {
    imgInPlay.Left = 2;
  }
}

void TFrmMain::ShowInPlay(const ui::Image& picture) {
  imgInPlay.Picture = picture.Picture;
  imgInPlay.AccessibleName = picture.AccessibleName;
}

// --- the board ---

void TFrmMain::btn5LetterClick(ui::Control* sender) {
  StartPuzzle(sender != nullptr ? PuzzleTypeFrom(sender->Tag) : session_->Type());
}

void TFrmMain::StartPuzzle(PuzzleType type) {
  CheckTypeItem(type, true);
  const Change change = session_->NewPuzzle(type);
  ShowStatus();
  Apply(change);
  SetFocus();
}

void TFrmMain::btn1Click(ui::Control* sender) {
  if (sender == nullptr) return;
  Apply(session_->Click(sender->Tag), sender);
}

void TFrmMain::btnLeftClick(ui::Control* /*sender*/) { Apply(session_->TakeBack()); }

void TFrmMain::btnClearClick(ui::Control* /*sender*/) { Apply(session_->TakeBackAll()); }

void TFrmMain::btnGotItClick(ui::Control* /*sender*/) { Apply(session_->BeginFinish()); }

void TFrmMain::GiveUp() { Apply(session_->GiveUp()); }

bool TFrmMain::FormKeyPress(char key) {
  Apply(session_->TypeLetter(key));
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

// --- commands ---

void TFrmMain::btnDVwlClick(ui::Control* sender) {
  if (sender == nullptr) return;
  session_->ToggleOption(PlayOptionFrom(sender->Tag));
  ShowStatus();
  Announce(Format(Tr("Play option %1."), {Tr(OptionName(session_->Option()))}));
  SetFocus();
}

void TFrmMain::btnRandomClick(ui::Control* /*sender*/) {
  const PuzzleType type = session_->DrawRandomPlay();
  ShowStatus();
  StartPuzzle(type);
}

void TFrmMain::mnuPlaySameClick(ui::Control* /*sender*/) { btn5LetterClick(nullptr); }

void TFrmMain::btnHelpClick(ui::Control* /*sender*/) {
  platform_.ShowHelp(help::HowToPlay);
  SetFocus();
}

void TFrmMain::ShowCentred(ui::Form& dialog) {
  platform_.Prepare(dialog);
  dialog.CentreOn(Left, Top, Width, Height);
  platform_.ShowModal(dialog);
}

void TFrmMain::mnuStatisticsClick(ui::Control* /*sender*/) {
  if (FrmStats != nullptr) {
    FrmStats->HelpContext = help::Statistics;
    FrmStats->HelpBtn.HelpContext = help::Statistics;
    FrmStats->Stats = &session_->Stats();
    ShowCentred(*FrmStats);
  }
  SetFocus();
}

void TFrmMain::mnuAboutClick(ui::Control* /*sender*/) {
  if (AboutBox != nullptr) {
    AboutBox->HelpContext = help::About;
    ShowCentred(*AboutBox);
  }
  SetFocus();
}

}  // namespace kriv
