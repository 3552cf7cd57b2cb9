// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_places.h"
#include "base/message.h"
#include "base/short_string.h"
#include "puzzle/game_types.h"
#include "puzzle/line_list.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kriv {

// An answer and its forms, and one of its words, each cut to what the board holds.
using AnswerText = ShortString<MaxAnswerLength>;
using WordText = ShortString<MaxWordLength>;

// True when at least L - L div 4 positions of word differ from orig.
[[nodiscard]] bool IsScrambled(std::string_view word, std::string_view orig);

// Exchanges two different positions, drawn with Random; a word of one
// character is left alone.
void SwapTwo(WordText& word);

// Swaps until the word counts as scrambled. A word whose repeated characters
// make that impossible (two equal characters, "*C*") settles for the most
// positions any arrangement can change, so the shuffle always ends.
void ScrambleWord(WordText& word);

// Upper bound on SwapTwo passes for one word; never reached in practice,
// it only guarantees an end.
inline constexpr int MaxScramblePasses = 10000;

// The puzzle in play, in every form the board needs, and the catalogue of
// the puzzle file it draws from.
class TClueClass {
 public:
  TClueClass(const LineList& puzzleLines, MessageTarget& messages) : puzzleLines_(puzzleLines), messages_(messages) {}

  // How messages name the puzzle file: its bare name unless the game plays
  // one of several, when it gives the full path.
  void NameFileInMessages(std::string name) { fileInMessages_ = std::move(name); }

  // Catalogue and signature of the puzzle file.
  void BuildCatalogue();
  [[nodiscard]] bool CheckSignature() const;
  [[nodiscard]] LineNumber GetSectionStart(PuzzleType t) const;
  // The line after the last line of section t: the next heading, or the
  // line count for the last section. -1 when that heading is missing.
  [[nodiscard]] LineNumber SectionEnd(PuzzleType t) const;
  // The entries of section t that can be drawn: its lines but the heading
  // and the last, which is never drawn; 0 when its heading or the next is
  // missing.
  [[nodiscard]] LineNumber DrawableEntries(PuzzleType t) const;
  [[nodiscard]] LineNumber GetLineCount() const { return LineCount; }

  // Draws an entry of type t (None: a type drawn at random, kept as the game
  // type) and prepares it under the option in force.
  void NewPuzzle(PuzzleType t);
  // Makes the puzzle of a decoded entry: its answer forms, the option's hiding
  // and the shuffle; public so that a board can be prepared from a known answer.
  void Prepare(std::string_view decoded);

  [[nodiscard]] bool IsSolved(std::string_view text) const;
  // The points of the puzzle solved, from the play's own counts: the wrong
  // guesses of Hangman play, and the longest word the board noted.
  [[nodiscard]] std::int16_t Score(int wrongGuesses, std::uint16_t longestWord) const;

  [[nodiscard]] std::string_view GetDisplay() const { return Display; }
  [[nodiscard]] std::string_view GetDisplayUpper() const { return DisplayUpper; }
  [[nodiscard]] std::string_view GetAnswer() const { return Answer; }
  [[nodiscard]] std::string_view GetAnswerUpper() const { return AnswerUpper; }
  [[nodiscard]] std::uint16_t GetAnswerLength() const { return AnswerLength; }
  [[nodiscard]] std::string_view GetWildLetters() const { return WildLetters; }
  [[nodiscard]] LineNumber GetLineIndex() const { return LineIndex; }

  [[nodiscard]] PuzzleType GetGameType() const { return GameType; }
  void SetGameType(PuzzleType t) { GameType = t; }
  // The option in force: what the next puzzle is laid out under.
  [[nodiscard]] PlayOption GetOption() const { return Option; }
  // Choosing the option in force again goes back to Standard.
  void ToggleOption(PlayOption o) { Option = (Option == o) ? PlayOption::Standard : o; }
  void SetOption(PlayOption o) { Option = o; }
  // The option the puzzle in play was laid out under; its clicks, finish,
  // score and statistics keep to it whatever is chosen meanwhile. Before the
  // first puzzle, the option in force.
  [[nodiscard]] PlayOption GetPuzzleOption() const { return PuzzleOption.value_or(Option); }

 private:
  // Steps of Prepare, in the order it runs them.
  void CollectLetters();
  void DeVowel();
  void ChooseWildLetter();
  void DrawWildLetters();
  void ReplaceWildLetter();
  void MaskForHangman();
  void ShuffleWords();

  const LineList& puzzleLines_;
  MessageTarget& messages_;
  std::string fileInMessages_{PuzzleFileName};

  std::array<LineNumber, TypeCount> SectionStart{};
  LineNumber LineCount = 0;
  AnswerText Display;
  AnswerText DisplayUpper;
  AnswerText Working;
  AnswerText Answer;
  AnswerText AnswerUpper;
  AnswerText AnswerLetters;
  LineNumber LineIndex = 0;
  std::uint16_t AnswerLength = 0;
  PuzzleType GameType = PuzzleType::None;
  PlayOption Option = PlayOption::Standard;
  std::optional<PlayOption> PuzzleOption;
  WordText WildLetters;
  char WildLetter = '\0';
  std::uint16_t Replaced = 0;
  // The line drawn last, of whatever type; there is one clue object, so it
  // lives here rather than as a loose global.
  LineNumber LastLineIndex = 0;
};

}  // namespace kriv
