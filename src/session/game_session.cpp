// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/game_session.h"

#include "base/path_display.h"
#include "base/random.h"
#include "base/translation.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <limits>

namespace kriv {

// Runs one game from loading to saving, between the window's calls and the clue, round, counters
// and settings record. LoadPuzzles takes the lines read ahead or reads them itself, and only its
// success sets loaded_, without which no counter reaches the record. Play steps go to round_, and
// the Change each returns passes through Account, which counts it and saves when the puzzle ends.
// Both saves copy the live counters, window place, type and option into the record through
// StorePlayed.
std::future<LineList> ReadPuzzlesAhead(const std::string& path, std::uintmax_t readHereBelow) {
  // Only a guess at the size: the load makes its own checks of what it opens.
  struct stat info {};
  // A failed stat or anything but a regular file counts as not small and goes to a thread. So does
  // a file of exactly readHereBelow bytes.
  const bool small = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                     static_cast<std::uintmax_t>(info.st_size) < readHereBelow;
  // The path is captured by value because the read may run after the caller's string is gone. An
  // exception from the load waits in the future and comes out of get.
  return std::async(small ? std::launch::deferred : std::launch::async, [path] {
    LineList lines;
    lines.LoadFromFile(path, SectionHeadings);
    return lines;
  });
}

// Members are built in the header's order, so lines_ exists before clue_ takes it, and clue_
// before round_ does.
GameSession::GameSession(const FilePlaces& places, ui::Platform& platform, MessageTarget& messages,
                         const WindowPlace& window, std::future<LineList> readAhead, OwnerLock* lock)
    : places_(places),
      platform_(platform),
      messages_(messages),
      window_(window),
      readAhead_(std::move(readAhead)),
      settings_(places.SettingsFile, platform),
      languageFile_(places.LanguageFile, platform),
      clue_(lines_, messages),
      round_(clue_) {
  settings_.GuardWith(lock);
  // The file read ahead is the interface's language's, and serves unless
  // another was chosen before.
  const std::string readAheadFile = places_.PuzzleFile;
  puzzleLanguage_ = places_.UsePuzzles(languageFile_.Chosen().value_or(DefaultPuzzleLanguage(CatalogueLanguage())));
  // An empty future makes LoadPuzzles read the chosen file itself. Letting go of a read already on
  // its thread waits for that thread to finish.
  if (places_.PuzzleFile != readAheadFile) readAhead_ = {};
  clue_.NameFileInMessages(places_.PuzzleFileInMessages());
}

std::optional<std::string> GameSession::UsePuzzleLanguage(PuzzleLanguage language) {
  if (!HasPuzzlesIn(language)) return std::nullopt;
  const std::string& path = places_.PuzzleFiles[Index(language)];
  // Portable mode shows only what follows the last slash: "a/b.txt" becomes "b.txt". Without a
  // slash, rfind gives npos, npos + 1 wraps to 0 and the whole path is shown.
  const std::string shown = PathForDisplay(path.substr(places_.Mode == RunMode::Portable ? path.rfind('/') + 1 : 0));
  LineList lines;
  try {
    lines.LoadFromFile(path, SectionHeadings);
    // The probe works on the local lines, so each early return leaves lines_, clue_ and the saved
    // choice untouched.
    TClueClass probe(lines, messages_);
    probe.BuildCatalogue();
    if (!probe.CheckSignature()) return Format(Tr("%1 has become corrupt"), {shown});
  } catch (const std::exception& error) {
    platform_.ReportError(Format(Tr("unable to load the puzzles: %1"), {error.what()}));
    return Format(Tr("Unable to find or load puzzles from %1"), {shown});
  }
  lines_ = std::move(lines);
  clue_.BuildCatalogue();
  puzzleLanguage_ = places_.UsePuzzles(language);
  clue_.NameFileInMessages(places_.PuzzleFileInMessages());
  languageFile_.Save(puzzleLanguage_);
  return std::nullopt;
}

// --- loading ---

std::optional<std::string> GameSession::LoadPuzzles() {
  try {
    if (readAhead_.valid()) {
      // For a deferred read the load happens here. Taking the result also empties the future, so
      // PuzzlesPending turns false.
      lines_ = readAhead_.get();
    } else {
      lines_.LoadFromFile(places_.PuzzleFile, SectionHeadings);
    }
  } catch (const std::exception& error) {
    platform_.ReportError(Format(Tr("unable to load the puzzles: %1"), {error.what()}));
    return Format(Tr("Unable to find or load puzzles from %1 - halting!"), {places_.PuzzleFileInMessages()});
  }

  clue_.BuildCatalogue();
  if (!clue_.CheckSignature()) {
    return Format(Tr("%1 has become corrupt- halting! Please restore %1 from distribution archive then try again."),
                  {places_.PuzzleFileInMessages()});
  }

  loaded_ = true;
  if (settings_.IsLoaded()) CopyCounters(settings_.CounterSet(), stats_);
  clue_.SetGameType(settings_.GetGameType());
  clue_.SetOption(settings_.GetOption());
  return std::nullopt;
}

std::optional<std::pair<int, int>> GameSession::SavedPlace() const {
  if (!settings_.IsLoaded()) return std::nullopt;
  return std::pair<int, int>{settings_.GetWindowLeft(), settings_.GetWindowTop()};
}

// --- play ---

Change GameSession::NewPuzzle(PuzzleType type) {
  // Not passed through Account: a start is counted only once a later step reports Started.
  clue_.NewPuzzle(type);
  return round_.Start();
}

Change GameSession::Click(int n) { return Account(round_.Click(n)); }

Change GameSession::TypeLetter(char key) { return Account(round_.TypeLetter(key)); }

Change GameSession::TakeBack() { return Account(round_.TakeBack()); }

Change GameSession::TakeBackAll() { return Account(round_.TakeBackAll()); }

Change GameSession::BeginFinish() { return Account(round_.BeginFinish()); }

Change GameSession::GiveUp() { return Account(round_.GiveUp()); }

void GameSession::ToggleOption(PlayOption option) { clue_.ToggleOption(option); }

PuzzleType GameSession::DrawRandomPlay() {
  // Standard comes up twice as often as each other option.
  static constexpr std::array Options = {PlayOption::Standard, PlayOption::Standard, PlayOption::DeVowel,
                                         PlayOption::WildCard, PlayOption::Hangman};
  static_assert(Options.size() == OptionCount + 1, "every option, and Standard twice");
  // Drawing the option already in force gives Standard: with Hangman in force, a drawn Hangman
  // switches it off.
  ToggleOption(Options[static_cast<std::size_t>(Random(static_cast<int>(Options.size())))]);
  return PuzzleTypes[static_cast<std::size_t>(Random(TypeCount))];
}

// Counts go under the round's own type and option, not the clue's, which ToggleOption may have
// changed since the puzzle was laid out.
Change GameSession::Account(Change change) {
  if (change.Started) stats_.AddStart(round_.Type(), round_.Option());
  if (change.End) {
    if (change.End->Kind == Ending::Solved) {
      stats_.AddPoints(round_.Type(), round_.Option(), change.End->Points);
      stats_.AddWin(round_.Type(), round_.Option());
    }
    // Before the window's box, which a lost display never lets close.
    SaveQuietly();
  }
  return change;
}

// --- saving ---

void GameSession::StorePlayed() {
  CopyCounters(stats_, settings_.CounterSet());
  // The record holds 16-bit places: 40000 is kept as 32767, where a bare cast would wrap to
  // -25536.
  const auto clamp = [](int value) {
    return static_cast<std::int16_t>(
        std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  };
  const auto [left, top] = window_.PlaceToSave();
  settings_.SetWindowPos(clamp(left), clamp(top));
  settings_.SetGameType(clue_.GetGameType());
  settings_.SetOption(clue_.GetOption());
}

void GameSession::SaveQuietly() {
  if (!loaded_) return;
  StorePlayed();
  settings_.SaveQuietly();
}

void GameSession::SaveAtExit(bool played) {
  // After a failed load the record keeps what it held, even if played is true, so empty counters
  // never replace saved ones.
  if (played && loaded_) StorePlayed();
  settings_.Save();
}

}  // namespace kriv
