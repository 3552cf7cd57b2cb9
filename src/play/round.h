// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/message.h"
#include "puzzle/clue.h"
#include "puzzle/game_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// The letter grid: five rows of ten. The words lie on the rows above the
// last, which holds the vowels or the wild-card candidates when they are in play.
inline constexpr int LetterColumns = 10;
inline constexpr int LetterRows = 5;
inline constexpr int LetterButtonCount = LetterColumns * LetterRows;
inline constexpr int LastWordButton = (LetterRows - 1) * LetterColumns;
inline constexpr int FirstChoiceButton = LastWordButton + 1;
static_assert(LetterColumns >= static_cast<int>(MaxWordLength) && LastWordButton >= static_cast<int>(MaxAnswerLength));

// What the display line says before the first puzzle.
inline constexpr std::string_view WelcomeText = TrMark("Scrambled word calculator ");

// One button of the letter grid. A cell laid for the puzzle shows its
// character raised; one the guess has used cannot be clicked again.
struct Cell {
  char Char = ' ';
  bool Laid = false;
  bool Used = false;
  [[nodiscard]] bool Free() const { return Laid && !Used; }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// How the display line reads: the guess, the finish's question, a loss, a win.
enum class Tone : std::uint8_t { Guess, Prompt, Lost, Won };

enum class Ending : std::uint8_t { Solved, Lost, GivenUp };

// The end of a puzzle, for the session to count and the window to tell.
struct Outcome {
  Ending Kind = Ending::Solved;
  std::uint16_t Points = 0;  // solved only
  std::string Message;       // the box that says it
  std::string Said;          // what a listener hears after the box
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// What one step of the round did.
struct Change {
  bool Started = false;  // the puzzle's first letter: one start to count
  bool Took = false;     // a letter went into the guess
  bool Refused = false;  // nothing to do: the puzzle is over, or no letter to take back
  // A box to show: a hint, "game over", a board too small for a word.
  std::optional<std::string> Notice;
  MessageKind NoticeKind = MessageKind::Information;
  std::optional<Outcome> End;
  // What a listener is told of the step, once: the news the window shows
  // and, for a key that did nothing, why. It comes before any box.
  std::string Said;
};

// One puzzle in play, from its layout on the grid to its end: the cells,
// the guess, the take-backs, the finish by first and last letters and the
// Hangman guesses. It knows nothing of windows: the session counts its
// outcomes, and the main window shows its state.
class Round {
 public:
  // The clue object draws the puzzles; before the first one, its option in
  // force is the round's.
  explicit Round(const TClueClass& clue) : clue_(clue) {}

  // Lays out the puzzle the clue has just drawn and prepared.
  Change Start();
  // Cell n (1 to 50) clicked.
  Change Click(int n);
  // A typed character: the lowest-numbered free cell that shows it.
  Change TypeLetter(char key);
  // One letter back, and every letter back.
  Change TakeBack();
  Change TakeBackAll();
  // Got It: the next two letters name the answer's first and last.
  Change BeginFinish();
  Change GiveUp();

  [[nodiscard]] const Cell& At(int n) const { return cells_[static_cast<std::size_t>(n - 1)]; }
  // The display line, as display text: the guess or the Hangman mask, the
  // finish's question and the letters named, or a message.
  [[nodiscard]] std::string Display() const;
  [[nodiscard]] Tone DisplayTone() const { return tone_; }
  [[nodiscard]] bool Started() const { return started_; }
  [[nodiscard]] bool Active() const { return active_; }
  // The puzzle's type and the option it was laid out under, as the clue
  // prepared it; before the first puzzle, the choices in force.
  [[nodiscard]] PuzzleType Type() const { return clue_.GetGameType(); }
  [[nodiscard]] PlayOption Option() const { return clue_.GetPuzzleOption(); }
  [[nodiscard]] int UndoCount() const { return undoCount_; }
  [[nodiscard]] int GotItStep() const { return gotItStep_; }
  [[nodiscard]] int WrongGuesses() const { return wrongGuesses_; }
  [[nodiscard]] std::uint16_t LongestWord() const { return longestWord_; }
  // The lowest (upwards) or highest placeholder of the option in the word
  // rows that is free (or used); 0 when there is none.
  [[nodiscard]] int FindPlaceholder(bool upwards, bool free) const;

 private:
  Cell& CellAt(int n) { return cells_[static_cast<std::size_t>(n - 1)]; }
  void Lay(int n, char c);
  void LayOutWords();
  void LayOutFlowing(std::string_view display);
  void AddSpareBlank();
  void NoteWordLength(std::size_t length);
  void EnterLetter(char letter);
  [[nodiscard]] Change CheckOutcome();
  [[nodiscard]] Outcome PuzzleSolved();
  // A click or a take-back once the puzzle is over: a box says so.
  [[nodiscard]] static Change SayGameOver();
  // The placeholder a vowel or candidate fills, and the one its take-back frees.
  [[nodiscard]] int NextFreePlaceholder() const { return FindPlaceholder(true, true); }
  [[nodiscard]] int LastUsedPlaceholder() const { return FindPlaceholder(false, false); }
  // What a listener hears of the puzzle just laid out, of the guess or the
  // mask as it now stands, and of a typed character no free button shows.
  [[nodiscard]] std::string SaidAtStart() const;
  [[nodiscard]] std::string SaidOfTheGuess() const;
  [[nodiscard]] std::string SaidOfNoButtonFor(char key) const;

  const TClueClass& clue_;
  std::array<Cell, LetterButtonCount> cells_{};
  enum class Line : std::uint8_t { Message, Guess, Finish };
  Line line_ = Line::Message;
  // Display text: a message the line shows, or the finish's question.
  std::string message_{Tr(WelcomeText)};
  // Puzzle text: the guess, or the Hangman mask with the letters found.
  std::string guess_;
  Tone tone_ = Tone::Guess;
  bool started_ = false;
  bool active_ = false;
  bool firstClick_ = false;
  int undoCount_ = 0;
  std::array<int, LetterButtonCount> undoStack_{};
  int gotItStep_ = 0;
  std::array<char, 2> firstLast_{};
  int wrongGuesses_ = 0;
  std::uint16_t longestWord_ = 0;
};

}  // namespace kriv
