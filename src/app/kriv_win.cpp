// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kriv_win.h"

#include "base/random.h"

#include <limits>
#include <new>

namespace kriv {

bool TitleAreaOnAScreen(int left, int top, int width, const std::vector<ui::ScreenArea>& screens) {
  for (const ui::ScreenArea& screen : screens) {
    const bool across = left < screen.Left + screen.Width && screen.Left < left + width;
    const bool down = top < screen.Top + screen.Height && screen.Top < top + TitleAreaHeight;
    if (across && down) return true;
  }
  return false;
}

// --- lifecycle ---

void TFrmMain::ShowStartupError(std::string_view text) {
  // Shown before the window is, so centred on the screen.
  platform_.MessageBox(text, MessageKind::Error, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  Halting = true;
}

void TFrmMain::FormCreate() { FormCreate(FindFilePlaces(platform_.ProgramFilePath())); }

void TFrmMain::FormCreate(const FilePlaces& places) {
  Halting = false;
  SeedRandomFromClock();
  Files = places;
  platform_.SetHelpFile(Files.HelpFile);

  try {
    StatsObj = std::make_unique<TStatsClass>();
    IniObj = std::make_unique<TIniClass>(Files.SettingsFile, platform_);
    PuzzleLines = std::make_unique<LineList>();
    ClueObj = std::make_unique<TClueClass>(*PuzzleLines, *this);
    ClueObj->NameFileInMessages(Files.PuzzleFileInMessages());
  } catch (const std::exception& error) {
    platform_.ReportError(std::string("unable to create the game's objects: ") + error.what());
    ShowStartupError("Unable to create class objects - halting!");
    return;
  }

  try {
    PuzzleLines->LoadFromFile(Files.PuzzleFile);
  } catch (const std::exception& error) {
    platform_.ReportError(std::string("unable to load the puzzles: ") + error.what());
    ShowStartupError("Unable to find or load puzzles from " + Files.PuzzleFileInMessages() + " - halting!");
    return;
  }

  ClueObj->BuildCatalogue();
  if (!ClueObj->CheckSignature()) {
    const std::string puzzleFile = Files.PuzzleFileInMessages();
    ShowStartupError(puzzleFile + " has become corrupt- halting! Please restore " + puzzleFile +
                     " from distribution archive then try again.");
    return;
  }

  if (IniObj->IsLoaded()) CopyStatsIn();
}

void TFrmMain::FormShow() {
  if (Halting) {
    Close();
    return;
  }
  const std::vector<ui::ScreenArea> screens = platform_.Screens();
  CentreOn(screens.front());
  if (IniObj->IsLoaded()) {
    Top = IniObj->GetWindowTop();
    Left = IniObj->GetWindowLeft();
    // A place no screen shows any more (a monitor since unplugged) would
    // hide the game for good; one merely hanging over an edge is kept.
    if (!TitleAreaOnAScreen(Left, Top, Width, screens)) CentreOn(screens.front());
  }

  const PuzzleType savedType = IniObj->GetGameType();
  const PlayOption savedOption = IniObj->GetOption();
  ClueObj->SetGameType(savedType);
  ClueObj->ToggleOption(savedOption);
  ShowStatus();
  CheckTypeItem(savedType, true);
  CheckOptionItems(savedOption);
}

void TFrmMain::CentreOn(const ui::ScreenArea& screen) {
  Top = screen.Top + screen.Height / 2 - Height / 2;
  Left = screen.Left + screen.Width / 2 - Width / 2;
}

void TFrmMain::FormDestroy() {
  if (!Halting) CopyStatsOut();
  platform_.QuitHelp();
  PuzzleLines.reset();
  if (!Halting) StoreWindowAndChoice();
  ClueObj.reset();
  if (IniObj) IniObj->Save();
  IniObj.reset();
  StatsObj.reset();
}

void TFrmMain::StoreWindowAndChoice() {
  const auto clamp = [](int value) {
    return static_cast<std::int16_t>(
        std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  };
  IniObj->SetWindowPos(clamp(Left), clamp(Top));
  IniObj->SetGameType(ClueObj->GetGameType());
  IniObj->SetOption(ClueObj->GetOption());
}

void TFrmMain::SavePlayedState() {
  if (Halting || !IniObj || !StatsObj || !ClueObj) return;
  CopyStatsOut();
  StoreWindowAndChoice();
  IniObj->SaveQuietly();
}

void TFrmMain::btnExitClick(ui::Control* /*sender*/) { Close(); }

void TFrmMain::mnuExitClick(ui::Control* /*sender*/) { Close(); }

void TFrmMain::PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext) {
  const int x = Left + PnlLetters.Left + PnlLetters.Width / 20;
  const int y = Top + PnlLetters.Top + PnlLetters.Height / 4;
  // A corner off the screen's top or left keeps that axis centred.
  platform_.MessageBox(text.substr(0, 255), kind, buttons, helpContext, x < 0 ? std::nullopt : std::optional(x),
                       y < 0 ? std::nullopt : std::optional(y));
}

// --- saved state ---

void TFrmMain::CopyStatsIn() { CopyCounters(IniObj->CounterSet(), *StatsObj); }

void TFrmMain::CopyStatsOut() { CopyCounters(*StatsObj, IniObj->CounterSet()); }

// --- status display ---

void TFrmMain::ShowStatus() {
  lblScore.Caption = std::to_string(StatsObj->GetPoints(false, 0));
  lblGmCnt.Caption = std::to_string(StatsObj->GetWins(false, 0));
  lblShowOption.Caption = std::string(OptionName(ClueObj->GetOption()));
  lblShowGame.Caption = std::string(TypeName(ClueObj->GetGameType()));
  Caption = std::string(ApplicationTitle) + " #" + std::to_string(ClueObj->GetLineIndex());
}

void TFrmMain::CheckTypeItem(PuzzleType type, bool checked) {
  for (ui::MenuItem* item : TypeItems()) {
    if (item->Tag == Number(CheckedType)) item->Checked = false;
    if (item->Tag == Number(type)) item->Checked = checked;
  }
  CheckedType = type;
}

void TFrmMain::CheckOptionItems(PlayOption option) {
  for (ui::MenuItem* item : OptionItems()) item->Checked = item->Tag == Number(option) && !item->Checked;
}

}  // namespace kriv
