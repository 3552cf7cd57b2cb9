// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kriv_win.h"

#include "base/path_display.h"
#include "base/random.h"
#include "base/translation.h"

#include <sys/stat.h>

#include <limits>
#include <new>
#include <tuple>

namespace kriv {

std::future<LineList> ReadPuzzlesAhead(const std::string& path, std::uintmax_t readHereBelow) {
  // Only a guess at the size: the load makes its own checks of what it opens.
  struct stat info {};
  const bool small = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                     static_cast<std::uintmax_t>(info.st_size) < readHereBelow;
  return std::async(small ? std::launch::deferred : std::launch::async, [path] {
    LineList lines;
    lines.LoadFromFile(path, SectionHeadings);
    return lines;
  });
}

bool TitleAreaOnAScreen(int left, int top, int width, const std::vector<ui::ScreenArea>& screens) {
  for (const ui::ScreenArea& screen : screens) {
    const bool across = left < screen.Left + screen.Width && screen.Left < left + width;
    const bool down = top < screen.Top + screen.Height && screen.Top < top + TitleAreaHeight;
    if (across && down) return true;
  }
  return false;
}

std::pair<int, int> KeptOnItsScreen(int left, int top, int width, int height,
                                    const std::vector<ui::ScreenArea>& screens) {
  // Two screens side by side may show it whole between them.
  long shown = 0;
  for (const ui::ScreenArea& screen : screens) {
    const long across = std::min(left + width, screen.Left + screen.Width) - std::max(left, screen.Left);
    const long down = std::min(top + height, screen.Top + screen.Height) - std::max(top, screen.Top);
    if (across > 0 && down > 0) shown += across * down;
  }
  if (shown >= static_cast<long>(width) * height) return {left, top};
  for (const ui::ScreenArea& screen : screens) {
    const bool corner = left >= screen.Left && left < screen.Left + screen.Width && top >= screen.Top &&
                        top < screen.Top + screen.Height;
    if (!corner || width > screen.Width || height > screen.Height) continue;
    return {std::min(left, screen.Left + screen.Width - width), std::min(top, screen.Top + screen.Height - height)};
  }
  return {left, top};
}

// --- lifecycle ---

void TFrmMain::ShowStartupError(std::string_view text) {
  // Shown before the window is, so centred on the screen.
  platform_.MessageBox(text, MessageKind::Error, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  Halting = true;
}

void TFrmMain::FormCreate() { FormCreate(FindFilePlaces(platform_.ProgramFilePath())); }

void TFrmMain::FormCreate(const FilePlaces& places) { FormCreate(places, {}); }

void TFrmMain::FormCreate(const FilePlaces& places, std::future<LineList> puzzles) {
  Halting = false;
  SeedRandomFromClock();
  Files = places;
  platform_.SetHelpFile(Files.HelpFile);
  for (const std::string& passedOver : Files.PassedOver)
    platform_.ReportError(Format(Tr("not using %1"), {passedOver}));

  try {
    StatsObj = std::make_unique<TStatsClass>();
    IniObj = std::make_unique<TIniClass>(Files.SettingsFile, platform_);
    LanguageObj = std::make_unique<TLanguageFile>(Files.LanguageFile, platform_);
    PuzzleLines = std::make_unique<LineList>();
    ClueObj = std::make_unique<TClueClass>(*PuzzleLines, *this);
    RoundObj = std::make_unique<Round>(*ClueObj);
  } catch (const std::exception& error) {
    platform_.ReportError(Format(Tr("unable to create the game's objects: %1"), {error.what()}));
    ShowStartupError(Tr("Unable to create class objects - halting!"));
    return;
  }

  // The language chosen before, else the interface's: the file read ahead
  // is the interface's, and serves unless another was chosen.
  const std::string readAhead = Files.PuzzleFile;
  PuzzleLang = Files.UsePuzzles(LanguageObj->Chosen().value_or(DefaultPuzzleLanguage(CatalogueLanguage())));
  ClueObj->NameFileInMessages(Files.PuzzleFileInMessages());
  // Read ahead, the file is waited for as late as the window allows: just
  // before it shows, so its faults still halt the start first.
  if (puzzles.valid() && Files.PuzzleFile == readAhead) {
    PendingPuzzles = std::move(puzzles);
    return;
  }
  LoadPuzzles();
}

void TFrmMain::LoadPuzzles() {
  try {
    if (PendingPuzzles.valid()) {
      *PuzzleLines = PendingPuzzles.get();
    } else {
      PuzzleLines->LoadFromFile(Files.PuzzleFile, SectionHeadings);
    }
  } catch (const std::exception& error) {
    platform_.ReportError(Format(Tr("unable to load the puzzles: %1"), {error.what()}));
    ShowStartupError(Format(Tr("Unable to find or load puzzles from %1 - halting!"), {Files.PuzzleFileInMessages()}));
    return;
  }

  ClueObj->BuildCatalogue();
  if (!ClueObj->CheckSignature()) {
    const std::string puzzleFile = Files.PuzzleFileInMessages();
    ShowStartupError(
        Format(Tr("%1 has become corrupt- halting! Please restore %1 from distribution archive then try again."),
               {puzzleFile}));
    return;
  }

  if (IniObj->IsLoaded()) CopyStatsIn();
}

void TFrmMain::FormShow() {
  if (PendingPuzzles.valid() && !Halting) LoadPuzzles();
  if (Halting) {
    Close();
    return;
  }
  const std::vector<ui::ScreenArea> screens = platform_.Screens();
  const ui::ScreenArea& primary = screens.front();
  CentreOn(primary.Left, primary.Top, primary.Width, primary.Height);
  if (IniObj->IsLoaded()) {
    Top = IniObj->GetWindowTop();
    Left = IniObj->GetWindowLeft();
    // A place no screen shows any more (a monitor since unplugged) would
    // hide the game for good; one merely hanging over an edge is kept.
    if (!TitleAreaOnAScreen(Left, Top, Width, screens)) {
      CentreOn(primary.Left, primary.Top, primary.Width, primary.Height);
    } else {
      std::tie(Left, Top) = KeptOnItsScreen(Left, Top, Width, Height, screens);
    }
  }
  placeAtStartLeft_ = IniObj->IsLoaded() ? IniObj->GetWindowLeft() : Left;
  placeAtStartTop_ = IniObj->IsLoaded() ? IniObj->GetWindowTop() : Top;

  const PuzzleType savedType = IniObj->GetGameType();
  const PlayOption savedOption = IniObj->GetOption();
  ClueObj->SetGameType(savedType);
  ClueObj->SetOption(savedOption);
  CheckTypeItem(savedType, true);
  ShowStatus();
}

void TFrmMain::FormDestroy() {
  if (!Halting) CopyStatsOut();
  platform_.QuitHelp();
  PuzzleLines.reset();
  if (!Halting) StoreWindowAndChoice();
  RoundObj.reset();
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
  // A Wayland session shows every window at 0,0 to the game; the place an
  // X session chose is kept for the next one.
  const bool known = platform_.KnowsWindowPlaces();
  IniObj->SetWindowPos(clamp(known ? Left : placeAtStartLeft_), clamp(known ? Top : placeAtStartTop_));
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
  platform_.MessageBox(CutToBytes(text, 255), kind, buttons, helpContext, x < 0 ? std::nullopt : std::optional(x),
                       y < 0 ? std::nullopt : std::optional(y));
}

// --- saved state ---

void TFrmMain::CopyStatsIn() { CopyCounters(IniObj->CounterSet(), *StatsObj); }

void TFrmMain::CopyStatsOut() { CopyCounters(*StatsObj, IniObj->CounterSet()); }

// --- status display ---

void TFrmMain::ShowStatus() {
  lblScore.Caption = std::to_string(StatsObj->GetPoints(false, 0));
  lblGmCnt.Caption = std::to_string(StatsObj->GetWins(false, 0));
  lblShowOption.Caption = Tr(OptionName(ClueObj->GetOption()));
  lblShowGame.Caption = Tr(TypeName(ClueObj->GetGameType()));
  Caption = std::string(ApplicationTitle) + " #" + std::to_string(ClueObj->GetLineIndex());
  ShowCheckedType();
  CheckOptionItems(ClueObj->GetOption());
  ShowPuzzleLanguage();
}

void TFrmMain::ShowPuzzleLanguage() {
  for (const PuzzleLanguage language : PuzzleLanguages) {
    ui::MenuItem& item = *LanguageItems()[Index(language)];
    item.Checked = language == PuzzleLang;
    // A language whose file is not there cannot be chosen.
    item.Enabled = !Files.PuzzleFiles[Index(language)].empty();
  }
}

void TFrmMain::mnuPuzzleLanguageClick(ui::Control* sender) {
  if (sender == nullptr || Halting) return;
  const PuzzleLanguage wanted = PuzzleLanguages[static_cast<std::size_t>(sender->Tag) % PuzzleLanguageCount];
  if (wanted != PuzzleLang && !Files.PuzzleFiles[Index(wanted)].empty()) {
    const std::string path = Files.PuzzleFiles[Index(wanted)];
    const std::string shown = PathForDisplay(path.substr(Files.Mode == RunMode::Portable ? path.rfind('/') + 1 : 0));
    // Tried on a catalogue of its own first, so a bad file leaves the puzzles in play as they are.
    std::optional<std::string> fault;
    LineList lines;
    try {
      lines.LoadFromFile(path, SectionHeadings);
      TClueClass probe(lines, *this);
      probe.BuildCatalogue();
      if (!probe.CheckSignature()) fault = Format(Tr("%1 has become corrupt"), {shown});
    } catch (const std::exception& error) {
      platform_.ReportError(Format(Tr("unable to load the puzzles: %1"), {error.what()}));
      fault = Format(Tr("Unable to find or load puzzles from %1"), {shown});
    }
    if (fault) {
      PutMessage(Format(GameLines(Tr("%1.\nThe puzzles stay as they were.")), {*fault}), MessageKind::Warning,
                 MessageButtons::Ok, 0);
    } else {
      const bool inPlay = RoundObj->Started();
      *PuzzleLines = std::move(lines);
      ClueObj->BuildCatalogue();
      PuzzleLang = Files.UsePuzzles(wanted);
      ClueObj->NameFileInMessages(Files.PuzzleFileInMessages());
      LanguageObj->Save(PuzzleLang);
      // The board shows a puzzle of the new language at once.
      if (inPlay) btn5LetterClick(nullptr);
    }
  }
  ShowStatus();
  SetFocus();
}

void TFrmMain::CheckTypeItem(PuzzleType type, bool checked) {
  CheckedType = checked ? type : PuzzleType::None;
  ShowCheckedType();
}

// The buttons are checked as their menu items are, for a screen reader.
void TFrmMain::ShowCheckedType() {
  for (const TypeControl& control : TypeControls()) {
    control.Item->Checked = control.Button->Checked = control.Type == CheckedType;
  }
}

void TFrmMain::CheckOptionItems(PlayOption option) {
  for (const OptionControl& control : OptionControls()) {
    control.Item->Checked = control.Button->Checked = control.Option == option;
  }
}

}  // namespace kriv
