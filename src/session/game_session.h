// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_places.h"
#include "base/message.h"
#include "base/owner_lock.h"
#include "play/round.h"
#include "puzzle/clue.h"
#include "puzzle/line_list.h"
#include "stats/ini.h"
#include "stats/language_file.h"
#include "stats/stats.h"
#include "ui/platform.h"

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kriv {

// The puzzle file for the session to take. A long one is read on a thread
// of its own while the platform starts; a regular file of fewer than
// readHereBelow bytes loads in well under a millisecond, less than a thread
// costs, so it is read when taken.
inline constexpr std::uintmax_t ReadHereBelow = 256 * 1024;
[[nodiscard]] std::future<LineList> ReadPuzzlesAhead(const std::string& path,
                                                     std::uintmax_t readHereBelow = ReadHereBelow);

// Where the window stands, saved with the rest of the record: only the
// window knows, so the session asks it at each save.
class WindowPlace {
 public:
  // Left, then top, of the window's outer frame.
  [[nodiscard]] virtual std::pair<int, int> PlaceToSave() const = 0;

 protected:
  ~WindowPlace() = default;
};

// One run of the game without its window: the puzzle file's lines, the clue
// drawn from them, the round in play, the statistics and the settings
// record. It loads, draws, steps, counts, records and saves; each step
// returns what the round did, for the window to show. The window holds the
// session and asks it, as a view asks its model.
class GameSession {
 public:
  // Reads the settings file at once, and reports one it cannot read. A
  // section without entries is told through messages, the window's box. The
  // puzzle file is taken by LoadPuzzles: the one read ahead, when given.
  GameSession(const FilePlaces& places, ui::Platform& platform, MessageTarget& messages, const WindowPlace& window,
              std::future<LineList> readAhead = {}, OwnerLock* lock = nullptr);

  // --- loading ---
  // Whether the puzzle file is still being read ahead, to be taken later.
  [[nodiscard]] bool PuzzlesPending() const { return readAhead_.valid(); }
  // The puzzle file into the lines, its catalogue and signature checked;
  // then the saved counters, type and option taken in. The text of the box
  // to halt with when there is nothing to play; nothing when there is.
  [[nodiscard]] std::optional<std::string> LoadPuzzles();
  // The window's place as saved, when the settings file was read.
  [[nodiscard]] std::optional<std::pair<int, int>> SavedPlace() const;

  // --- play: each step is the round's, counted and, at an end, saved ---
  // A puzzle of the type (None: a type drawn) under the option in force.
  Change NewPuzzle(PuzzleType type);
  Change Click(int n);
  Change TypeLetter(char key);
  Change TakeBack();
  Change TakeBackAll();
  Change BeginFinish();
  Change GiveUp();
  // Choosing the option in force again goes back to Standard. The puzzle in
  // play keeps the option it was laid out under; the next one takes this.
  void ToggleOption(PlayOption option);
  // Random play: an option drawn and chosen as ToggleOption chooses it, then
  // a type drawn, for the window to start.
  [[nodiscard]] PuzzleType DrawRandomPlay();

  // --- what the window shows ---
  [[nodiscard]] const Round& InPlay() const { return round_; }
  // The type and the option in force: the last puzzle's type, or the one
  // restored; the option the next puzzle is laid out under.
  [[nodiscard]] PuzzleType Type() const { return clue_.GetGameType(); }
  [[nodiscard]] PlayOption Option() const { return clue_.GetOption(); }
  // The puzzle's line in the puzzle file, counted from 0.
  [[nodiscard]] LineNumber LineIndex() const { return clue_.GetLineIndex(); }
  // The answer of the last puzzle drawn, its first character in upper case.
  [[nodiscard]] std::string_view Answer() const { return clue_.GetAnswer(); }
  [[nodiscard]] std::int32_t TotalPoints() const { return stats_.GetPoints(false, 0); }
  [[nodiscard]] std::int32_t TotalWins() const { return stats_.GetWins(false, 0); }
  // The counters, for the statistics dialog, which may clear them.
  [[nodiscard]] TStatsClass& Stats() { return stats_; }
  [[nodiscard]] const FilePlaces& Files() const { return places_; }

  // --- the puzzles' language ---
  // The language of the puzzles drawn: the one chosen before, else the
  // interface's, else English.
  [[nodiscard]] PuzzleLanguage PuzzleLanguageInUse() const { return puzzleLanguage_; }
  // Whether that language's puzzle file is there to be chosen.
  [[nodiscard]] bool HasPuzzlesIn(PuzzleLanguage language) const {
    return !places_.PuzzleFiles[Index(language)].empty();
  }
  // The puzzles of that language from now on, the choice kept for the next
  // run. Its file is tried apart first: one that cannot be played leaves
  // the puzzles as they are and gives the reason, for the window's box.
  [[nodiscard]] std::optional<std::string> UsePuzzleLanguage(PuzzleLanguage language);

  // --- saving ---
  // Writes the record as the exit would, each time a puzzle ends, so that a
  // crash or a lost display costs at most the puzzle in play. Quiet: the
  // exit's save reports a file that cannot be written.
  void SaveQuietly();
  // The save at exit. With played, the counters, the window's place, the
  // type and the option go into the record first; without (a halted start)
  // the record is written back as it was read.
  void SaveAtExit(bool played);

 private:
  // What the round did, counted: a start at the first letter, the points
  // and the win of a solve; an end is saved before the window shows it.
  Change Account(Change change);
  void StorePlayed();

  FilePlaces places_;
  ui::Platform& platform_;
  MessageTarget& messages_;
  const WindowPlace& window_;
  std::future<LineList> readAhead_;
  TStatsClass stats_;
  TIniClass settings_;
  TLanguageFile languageFile_;
  PuzzleLanguage puzzleLanguage_ = PuzzleLanguage::English;
  LineList lines_;
  TClueClass clue_;
  Round round_;
  // The puzzle file loaded and its signature found whole: only then is
  // there play to count and a record to change.
  bool loaded_ = false;
};

}  // namespace kriv
