// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about/about_box.h"
#include "base/file_places.h"
#include "base/owner_lock.h"
#include "session/game_session.h"
#include "stats/frm_stats.h"
#include "ui/form.h"
#include "ui/platform.h"

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kriv {

inline constexpr std::string_view ApplicationTitle = "Kriv";

// The strip along the top of the window's outer frame by which the player
// drags it: while any of it lies on a screen, the window can be found.
inline constexpr int TitleAreaHeight = 20;

// Whether some of the title area of a window of this width, with its outer
// top-left corner here, lies on one of the screens.
[[nodiscard]] bool TitleAreaOnAScreen(int left, int top, int width, const std::vector<ui::ScreenArea>& screens);

// Where a window saved with its corner on a screen opens when it has grown
// since (a larger font or scale) and now runs past that screen's right or
// bottom edge: moved left and up just enough to show whole, if it fits.
// Otherwise, and for a window hanging over a left or top edge, the place
// as saved.
[[nodiscard]] std::pair<int, int> KeptOnItsScreen(int left, int top, int width, int height,
                                                  const std::vector<ui::ScreenArea>& screens);

// The main window: its controls and menu, its life from creation to
// destruction, and the handlers that pass the player's clicks and keys to
// the game session and show what it did.
class TFrmMain : public ui::Form, public MessageTarget, public WindowPlace {
 public:
  explicit TFrmMain(ui::Platform& platform);
  ~TFrmMain() override;

  // --- lifecycle ---
  // With the files where the running program finds them, or where given
  // (the program entry has found them already, to lock the settings file).
  // A puzzle file already being read is taken at the show, so that a long
  // one loads while the platform starts and the window is built; its faults
  // still halt the start there, before the window shows. Each save first
  // makes sure the lock is still this process's.
  void FormCreate();
  void FormCreate(const FilePlaces& places, std::future<LineList> puzzles = {}, OwnerLock* lock = nullptr);
  void FormShow() override;
  void FormDestroy();
  void btnExitClick(ui::Control* sender);
  void mnuExitClick(ui::Control* sender);

  // A modal box whose corner lies over the letter grid.
  void PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext) override;

  // The session the window shows; there is one from a good FormCreate on.
  [[nodiscard]] GameSession& Session() { return *session_; }

  [[nodiscard]] ui::Button& LetterButton(int n) const;

  // --- play: each asks the session, then shows what it did ---
  void btn5LetterClick(ui::Control* sender);
  void btn1Click(ui::Control* sender);
  void btnLeftClick(ui::Control* sender);
  void btnClearClick(ui::Control* sender);
  void btnGotItClick(ui::Control* sender);
  bool FormKeyPress(char key) override;
  bool FormKeyDown(ui::Key key) override;

  // --- commands ---
  void btnDVwlClick(ui::Control* sender);
  void btnRandomClick(ui::Control* sender);
  void mnuPlaySameClick(ui::Control* sender);
  void btnHelpClick(ui::Control* sender);
  void mnuStatisticsClick(ui::Control* sender);
  void mnuAboutClick(ui::Control* sender);
  // The puzzles of the language of the item clicked, kept for the next runs.
  void mnuPuzzleLanguageClick(ui::Control* sender);

  // The other two forms, made after the main window by the program entry.
  TAboutBox* AboutBox = nullptr;
  TFrmStats* FrmStats = nullptr;

  // A start that failed, or was stopped: the window closes as it would show.
  bool Halting = false;

  // --- controls ---
  ui::Panel& PnlMain;
  ui::Panel& pnlGmCnt;
  ui::Label& lblGmCnt;
  ui::Panel& pnlShowOption;
  ui::Label& lblShowOption;
  ui::Panel& pnlShowGame;
  ui::Label& lblShowGame;
  ui::Panel& pnlScore;
  ui::Label& lblScore;
  ui::Image& imgWin;
  ui::Image& imgInPlay;
  std::array<ui::Image*, HangmanWrongGuesses> imgHang{};
  ui::Image& imgEgg;
  ui::Panel& PnlDisplay;
  ui::Label& lblDisplay;
  ui::Panel& PnlLetters;
  ui::Panel& PnlOptions;
  ui::Panel& PnlGames;
  ui::Button& btn5Letter;
  ui::Button& btn6Letter;
  ui::Button& btn7Letter;
  ui::Button& btnCliche;
  ui::Button& btnMusic;
  ui::Button& btnMovie;
  ui::Button& btnDVwl;
  ui::Button& btnWild;
  ui::Button& btnHang;
  ui::Button& btnRandom;
  ui::Button& btnHelp;
  ui::Button& btnExit;
  ui::Button& btnLeft;
  ui::Button& btnClear;
  ui::Button& btnGotIt;

  ui::PopupMenu& PopupMenu;
  ui::MenuItem& mnuHelpContent;
  ui::MenuItem& mnuPlaySame;
  ui::MenuItem& mnuPlayRandom;
  ui::MenuItem& mnu5Letter;
  ui::MenuItem& mnu6Letter;
  ui::MenuItem& mnu7Letter;
  ui::MenuItem& mnuCliche;
  ui::MenuItem& mnuMusic;
  ui::MenuItem& mnuMovies;
  ui::MenuItem& mnuPuzzleLanguage;
  ui::MenuItem& mnuEnglish;
  ui::MenuItem& mnuGerman;
  ui::MenuItem& mnuFrench;
  ui::MenuItem& mnuDevowel;
  ui::MenuItem& mnuWildCard;
  ui::MenuItem& mnuHangman;
  ui::MenuItem& mnuClearGuess;
  ui::MenuItem& mnuGotIt;
  ui::MenuItem& mnuStatistics;
  ui::MenuItem& mnuAbout;
  ui::MenuItem& mnuExit;

 private:
  // Where the window stands; where the window system will not tell (a
  // Wayland session shows every window at 0,0), the place it opened at.
  [[nodiscard]] std::pair<int, int> PlaceToSave() const override;

  // --- status display ---
  // The totals, the names of the type and option, the caption and the
  // menu's check marks, from the statistics and the choices in force.
  void ShowStatus();
  // The type whose menu item and button carry the check mark.
  void CheckTypeItem(PuzzleType type, bool checked);
  // The option whose menu item and button carry the check mark; Standard has none.
  void CheckOptionItems(PlayOption option);
  // F5: the answer shown, and the puzzle in play given up.
  void GiveUp();

  // The six puzzle types, each with its button and menu item.
  struct TypeControl {
    PuzzleType Type;
    ui::Button* Button;
    ui::MenuItem* Item;
  };
  [[nodiscard]] std::array<TypeControl, TypeCount> TypeControls() const;
  // The three options that hide letters, each with its button and menu item.
  struct OptionControl {
    PlayOption Option;
    ui::Button* Button;
    ui::MenuItem* Item;
  };
  [[nodiscard]] std::array<OptionControl, OptionCount - 1> OptionControls() const;

  void CreateLetterButtons();
  // The language items, each with its language, in menu order.
  [[nodiscard]] std::array<ui::MenuItem*, PuzzleLanguageCount> LanguageItems() const;
  void ShowPuzzleLanguage();
  void ConnectHandlers();
  // CheckedType's check mark on its menu item and button.
  void ShowCheckedType();
  void ShowStartupError(std::string_view text);
  // A puzzle of the type (None: one drawn) laid out, as a type button starts it.
  void StartPuzzle(PuzzleType type);
  // The session's puzzles loaded; a fault halts the start.
  void LoadPuzzles();
  // What a step of the session did: shown and told.
  void Apply(const Change& change, ui::Control* clicked = nullptr);
  // The round's cells, guess and pictures onto the controls.
  void ShowRound();
  // The end of a puzzle, counted and saved already: the new totals, its box.
  void ShowEnd(const Outcome& outcome);
  // The picture beside the display takes another's look and what it says.
  void ShowInPlay(const ui::Image& picture);
  // A dialog centred over the window where it now stands, even partly off the screen.
  void ShowCentred(ui::Form& dialog);

  ui::Platform& platform_;
  std::unique_ptr<GameSession> session_;
  // The type whose menu item carries the check mark.
  PuzzleType CheckedType = PuzzleType::None;
  // The saved place as read, or the centred one when none was: what is
  // saved again where the window system will not tell the window's place.
  int placeAtStartLeft_ = 0;
  int placeAtStartTop_ = 0;
};

}  // namespace kriv
