// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kriv_win.h"

#include "base/path_display.h"
#include "base/random.h"
#include "base/translation.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace kriv {

bool TitleAreaOnAScreen(int left, int top, int width, const std::vector<ui::ScreenArea>& screens) {
  for (const ui::ScreenArea& screen : screens) {
    // Both comparisons are strict, so edges that merely touch do not count: a window at -100 of
    // width 100 ends at 0 and is not on a screen that begins there.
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
  // This only marks the start as failed. The caller must still return, and FormShow closes the
  // window when it sees the mark.
  Halting = true;
}

void TFrmMain::FormCreate() { FormCreate(FindFilePlaces(platform_.ProgramFilePath())); }

void TFrmMain::FormCreate(const FilePlaces& places, std::future<LineList> puzzles, OwnerLock* lock) {
  Halting = false;
  SeedRandomFromClock();
  platform_.SetHelpFile(places.HelpFile);
  for (const std::string& passedOver : places.PassedOver)
    platform_.ReportError(Format(Tr("not using %1"), {passedOver}));

  try {
    session_ = std::make_unique<GameSession>(places, platform_, *this, *this, std::move(puzzles), lock);
  } catch (const std::exception& error) {
    platform_.ReportError(Format(Tr("unable to create the game's objects: %1"), {error.what()}));
    ShowStartupError(Tr("Unable to create class objects - halting!"));
    return;
  }
  // Read ahead, the file is waited for as late as the window allows: just
  // before it shows, so its faults still halt the start first.
  if (!session_->PuzzlesPending()) LoadPuzzles();
}

void TFrmMain::LoadPuzzles() {
  if (const std::optional<std::string> fault = session_->LoadPuzzles()) ShowStartupError(*fault);
}

void TFrmMain::FormShow() {
  if (!Halting && session_->PuzzlesPending()) LoadPuzzles();
  if (Halting) {
    Close();
    return;
  }
  const std::vector<ui::ScreenArea> screens = platform_.Screens();
  const ui::ScreenArea& primary = screens.front();
  CentreOn(primary.Left, primary.Top, primary.Width, primary.Height);
  const std::optional<std::pair<int, int>> saved = session_->SavedPlace();
  if (saved) {
    std::tie(Left, Top) = *saved;
    // A place no screen shows any more (a monitor since unplugged) would
    // hide the game for good; one merely hanging over an edge is kept.
    if (!TitleAreaOnAScreen(Left, Top, Width, screens)) {
      CentreOn(primary.Left, primary.Top, primary.Width, primary.Height);
    } else {
      std::tie(Left, Top) = KeptOnItsScreen(Left, Top, Width, Height, screens);
    }
  }
  std::tie(placeAtStartLeft_, placeAtStartTop_) = saved.value_or(std::pair(Left, Top));

  CheckTypeItem(session_->Type(), true);
  ShowStatus();
}

void TFrmMain::FormDestroy() {
  platform_.QuitHelp();
  // A halted start writes the record back as it was read.
  if (session_) session_->SaveAtExit(!Halting);
  session_.reset();
}

std::pair<int, int> TFrmMain::PlaceToSave() const {
  // A Wayland session shows every window at 0,0 to the game; the place an
  // X session chose is kept for the next one.
  if (platform_.KnowsWindowPlaces()) return {Left, Top};
  return {placeAtStartLeft_, placeAtStartTop_};
}

void TFrmMain::btnExitClick(ui::Control* /*sender*/) { Close(); }

void TFrmMain::mnuExitClick(ui::Control* /*sender*/) { Close(); }

void TFrmMain::PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext) {
  // With the letter panel at 10,69 and 297 by 197 in size, the corner is Left + 10 + 14 and Top +
  // 69 + 49, the divisions rounding down.
  const int x = Left + PnlLetters.Left + PnlLetters.Width / 20;
  const int y = Top + PnlLetters.Top + PnlLetters.Height / 4;
  // A corner off the screen's top or left keeps that axis centred.
  platform_.MessageBox(CutToBytes(text, 255), kind, buttons, helpContext, x < 0 ? std::nullopt : std::optional(x),
                       y < 0 ? std::nullopt : std::optional(y));
}

// --- status display ---

void TFrmMain::ShowStatus() {
  const GameSession& session = *session_;
  lblScore.Caption = std::to_string(session.TotalPoints());
  lblGmCnt.Caption = std::to_string(session.TotalWins());
  lblShowOption.Caption = Tr(OptionName(session.Option()));
  lblShowGame.Caption = Tr(TypeName(session.Type()));
  Caption = std::string(ApplicationTitle) + " #" + std::to_string(session.LineIndex());
  ShowCheckedType();
  CheckOptionItems(session.Option());
  ShowPuzzleLanguage();
}

void TFrmMain::ShowPuzzleLanguage() {
  for (const PuzzleLanguage language : PuzzleLanguages) {
    ui::MenuItem& item = *LanguageItems()[Index(language)];
    item.Checked = language == session_->PuzzleLanguageInUse();
    // A language whose file is not there cannot be chosen.
    item.Enabled = session_->HasPuzzlesIn(language);
  }
}

void TFrmMain::mnuPuzzleLanguageClick(ui::Control* sender) {
  if (sender == nullptr || Halting || !session_) return;
  const PuzzleLanguage wanted = PuzzleLanguages[static_cast<std::size_t>(sender->Tag) % PuzzleLanguageCount];
  if (wanted != session_->PuzzleLanguageInUse() && session_->HasPuzzlesIn(wanted)) {
    const bool inPlay = session_->InPlay().Started();
    if (const std::optional<std::string> fault = session_->UsePuzzleLanguage(wanted)) {
      PutMessage(Format(GameLines(Tr("%1.\nThe puzzles stay as they were.")), {*fault}), MessageKind::Warning,
                 MessageButtons::Ok, 0);
    } else if (inPlay) {
      // The board shows a puzzle of the new language at once.
      btn5LetterClick(nullptr);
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
