// SPDX-License-Identifier: GPL-3.0-or-later
// The play-option buttons, random play, play-same, help, statistics and about.

#include "about/help_topics.h"
#include "app/kriv_win.h"
#include "base/random.h"

namespace kriv {

void TFrmMain::btnDVwlClick(ui::Control* sender) {
  if (sender == nullptr) return;
  const PlayOption option = PlayOptionFrom(sender->Tag);
  ClueObj->ToggleOption(option);
  ShowStatus();
  CheckOptionItems(option);
  SetFocus();
}

void TFrmMain::btnRandomClick(ui::Control* /*sender*/) {
  // Standard comes up twice as often as each other option.
  static constexpr std::array<PlayOption, 5> Options = {PlayOption::Standard, PlayOption::Standard, PlayOption::DeVowel,
                                                        PlayOption::WildCard, PlayOption::Hangman};
  const PlayOption option = Options[static_cast<std::size_t>(Random(5))];
  ClueObj->ToggleOption(option);
  CheckOptionItems(option);
  ShowStatus();
  static constexpr std::array<const char*, TypeCount> TypeButtons = {"btn5Letter", "btn6Letter", "btn7Letter",
                                                                     "btnCliche",  "btnMusic",   "btnMovie"};
  btn5LetterClick(FindComponent(TypeButtons[static_cast<std::size_t>(Random(TypeCount))]));
}

void TFrmMain::mnuPlaySameClick(ui::Control* /*sender*/) { btn5LetterClick(nullptr); }

void TFrmMain::btnHelpClick(ui::Control* /*sender*/) {
  platform_.ShowHelp(help::HowToPlay);
  SetFocus();
}

void TFrmMain::mnuStatisticsClick(ui::Control* /*sender*/) {
  if (FrmStats != nullptr && StatsObj) {
    FrmStats->HelpContext = help::Statistics;
    FrmStats->HelpBtn.HelpContext = help::Statistics;
    platform_.Prepare(*FrmStats);
    FrmStats->Left = Left + Width / 2 - FrmStats->Width / 2;
    FrmStats->Top = Top + Height / 2 - FrmStats->Height / 2;
    FrmStats->Stats = StatsObj.get();
    platform_.ShowModal(*FrmStats);
  }
  SetFocus();
}

void TFrmMain::mnuAboutClick(ui::Control* /*sender*/) {
  if (AboutBox != nullptr) {
    AboutBox->HelpContext = help::About;
    platform_.Prepare(*AboutBox);
    // Centred over the window where it now stands, even partly off the screen.
    AboutBox->Left = Width / 2 + Left - AboutBox->Width / 2;
    AboutBox->Top = Height / 2 + Top - AboutBox->Height / 2;
    platform_.ShowModal(*AboutBox);
  }
  SetFocus();
}

}  // namespace kriv
