// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about/about_box.h"
#include "app/file_places.h"
#include "puzzle/answer_rules.h"
#include "puzzle/clue.h"
#include "puzzle/line_list.h"
#include "stats/frm_stats.h"
#include "stats/ini.h"
#include "stats/stats.h"
#include "ui/form.h"
#include "ui/platform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kriv {

inline constexpr std::string_view ApplicationTitle = "Kriv";
// The letter grid: five rows of ten. The words lie on the rows above the
// last, which holds the vowels or the wild-card candidates when they are in play.
inline constexpr int LetterColumns = 10;
inline constexpr int LetterRows = 5;
inline constexpr int LetterButtonCount = LetterColumns * LetterRows;
inline constexpr int LastWordButton = (LetterRows - 1) * LetterColumns;
inline constexpr int FirstChoiceButton = LastWordButton + 1;
static_assert(LetterColumns >= static_cast<int>(MaxWordLength) && LastWordButton >= static_cast<int>(MaxAnswerLength));

// The strip along the top of the window's outer frame by which the player
// drags it: while any of it lies on a screen, the window can be found.
inline constexpr int TitleAreaHeight = 20;

// Whether some of the title area of a window of this width, with its outer
// top-left corner here, lies on one of the screens.
[[nodiscard]] bool TitleAreaOnAScreen(int left, int top, int width, const std::vector<ui::ScreenArea>& screens);

// The main window: its controls, its life from creation to destruction, and
// (in play/) everything that happens on the board.
class TFrmMain : public ui::Form, public MessageTarget {
 public:
  explicit TFrmMain(ui::Platform& platform);
  ~TFrmMain() override;

  // --- lifecycle ---
  // With the files where the running program finds them, or where given
  // (the program entry has found them already, to lock the settings file).
  void FormCreate();
  void FormCreate(const FilePlaces& places);
  void FormShow() override;
  void FormDestroy();
  void btnExitClick(ui::Control* sender);
  void mnuExitClick(ui::Control* sender);

  // A modal box whose corner lies over the letter grid.
  void PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext) override;

  // --- saved state ---
  void CopyStatsIn();
  void CopyStatsOut();
  // Writes the record as the exit would, each time a puzzle ends, so that a
  // crash or a lost display costs at most the puzzle in play. Quiet: the
  // exit's save reports a file that cannot be written.
  void SavePlayedState();

  // --- status display ---
  void ShowStatus();
  void CheckTypeItem(PuzzleType type, bool checked);
  void CheckOptionItems(PlayOption option);

  [[nodiscard]] ui::Button& LetterButton(int n) const;

  // --- starting a puzzle ---
  void btn5LetterClick(ui::Control* sender);
  void ResetLetterButtons();
  void LayOutWords();
  void ShowInPlay(const ui::Image& picture);
  void AddSpareBlank();
  void LayOutVowels();
  void LayOutWildLetters();
  void LayOutAlphabet();
  void ShowHangmanMask();
  static void SetPushedLook(ui::Button& button, bool on) { button.Pushed = on; }

  // --- guess entry ---
  void btn1Click(ui::Control* sender);
  void EnterLetter(char letter);
  [[nodiscard]] int FindPlaceholder(PlayOption option, bool upwards, bool enabled) const;
  void btnLeftClick(ui::Control* sender);
  void btnClearClick(ui::Control* sender);
  bool FormKeyPress(char key) override;
  bool FormKeyDown(ui::Key key) override;
  void SayGameOver();

  // --- outcome ---
  void CheckOutcome();
  void PuzzleSolved();
  void btnGotItClick(ui::Control* sender);
  void GiveUp();

  // --- commands ---
  void btnDVwlClick(ui::Control* sender);
  void btnRandomClick(ui::Control* sender);
  void mnuPlaySameClick(ui::Control* sender);
  void btnHelpClick(ui::Control* sender);
  void mnuStatisticsClick(ui::Control* sender);
  void mnuAboutClick(ui::Control* sender);

  // The other two forms, made after the main window by the program entry.
  TAboutBox* AboutBox = nullptr;
  TFrmStats* FrmStats = nullptr;

  bool Halting = false;
  // Where KRIV.DAT, KRIV.INI and kriv.hlp are, found at creation.
  FilePlaces Files;
  std::unique_ptr<LineList> PuzzleLines;
  std::unique_ptr<TStatsClass> StatsObj;
  std::unique_ptr<TIniClass> IniObj;
  std::unique_ptr<TClueClass> ClueObj;

  // The type whose menu item carries the check mark.
  PuzzleType CheckedType = PuzzleType::None;

  // Play state, reset at each start.
  bool FirstClick = false;
  std::int16_t UndoCount = 0;
  std::array<std::int16_t, LetterButtonCount> UndoStack{};
  std::int16_t GotItStep = 0;
  std::array<char, 2> FirstLast{};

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
  ui::MenuItem& mnuDevowel;
  ui::MenuItem& mnuWildCard;
  ui::MenuItem& mnuHangman;
  ui::MenuItem& mnuClearGuess;
  ui::MenuItem& mnuGotIt;
  ui::MenuItem& mnuStatistics;
  ui::MenuItem& mnuAbout;
  ui::MenuItem& mnuExit;

 private:
  void CreateLetterButtons();
  void ConnectHandlers();
  // Lays the display one character a button from button 1, for a display
  // with more words than the board has rows.
  void LayOutFlowing(std::string_view display);
  void ShowStartupError(std::string_view text);
  // The window's place, the type and the option into the record.
  void StoreWindowAndChoice();
  void CentreOn(const ui::ScreenArea& screen);
  [[nodiscard]] std::array<ui::MenuItem*, TypeCount> TypeItems() const;
  [[nodiscard]] std::array<ui::MenuItem*, 3> OptionItems() const;

  ui::Platform& platform_;
};

}  // namespace kriv
