// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/puzzle_language.h"
#include "ui/platform.h"

#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// KRIV.LNG beside KRIV.INI: the puzzle language the player chose from the
// menu, as its code on one line. KRIV.INI's record has no room for it, and
// a player who never chose follows the interface's language. Failures are
// told in an information box and never stop the game.
class TLanguageFile {
 public:
  // Reads the file at that full path at once. A missing one (ENOENT) holds
  // no choice; one that is there but cannot be read (a link, another
  // user's in a folder others may write, a folder, no right to it) is told
  // and left alone for the session; one that holds no language of ours is
  // told and kept as KRIV.LNG.damaged before the next choice replaces it.
  TLanguageFile(std::string fileName, ui::Platform& platform);

  [[nodiscard]] std::optional<PuzzleLanguage> Chosen() const { return chosen_; }

  // Keeps the choice, replacing the file whole (a link there gives way and
  // nothing it names is touched). Returns false after telling why.
  bool Save(PuzzleLanguage language);

  // A choice is a few bytes; anything longer is not one.
  static constexpr std::size_t MaxBytes = 64;

 private:
  void Tell(const std::string& text);

  ui::Platform& platform_;
  std::string fileName_;
  std::optional<PuzzleLanguage> chosen_;
  std::optional<std::string> damagedBytes_;
  std::optional<std::string> unreadable_;
};

}  // namespace kriv
