// SPDX-License-Identifier: GPL-3.0-or-later
// Every rule of a puzzle in play; the options differ only where they must,
// and each difference is written here.

#include "play/round.h"

#include "play/spoken.h"

#include "base/letters.h"
#include "base/random.h"
#include "base/text_kinds.h"
#include "base/translation.h"
#include "puzzle/answer_rules.h"

#include <algorithm>

namespace kriv {
namespace {

// Whole words, so that another language need not end its adverbs in -ly.
constexpr const char* Praise = "praise";
// Each list is drawn from with Random(15), so the seeded tests' draws hold.
constexpr std::size_t PraiseChoices = 15;
using PraiseList = std::array<const char*, PraiseChoices>;
constexpr auto PraiseAdverbs = std::to_array<const char*>(
    {TrMarkC("praise", "Wonderfully"), TrMarkC("praise", "Truly"), TrMarkC("praise", "Absolutely"),
     TrMarkC("praise", "Amazingly"), TrMarkC("praise", "Stunningly"), TrMarkC("praise", "Wildly"),
     TrMarkC("praise", "Brilliantly"), TrMarkC("praise", "Superbly"), TrMarkC("praise", "Fantastically"),
     TrMarkC("praise", "Awesomely"), TrMarkC("praise", "Totally"), TrMarkC("praise", "Madly"),
     TrMarkC("praise", "Perfectly"), TrMarkC("praise", "Coolly"), TrMarkC("praise", "Stunningly")});

constexpr auto PraiseWords = std::to_array<const char*>(
    {TrMarkC("praise", "Performed"), TrMarkC("praise", "Right"), TrMarkC("praise", "Correct"),
     TrMarkC("praise", "Good Show"), TrMarkC("praise", "Amazing"), TrMarkC("praise", "Excellent"),
     TrMarkC("praise", "Hip"), TrMarkC("praise", "Well Done"), TrMarkC("praise", "Brilliant"),
     TrMarkC("praise", "Superb"), TrMarkC("praise", "Executed"), TrMarkC("praise", "OK"),
     TrMarkC("praise", "Accomplished"), TrMarkC("praise", "Solved"), TrMarkC("praise", "Wonderful")});
static_assert(PraiseAdverbs.size() == PraiseChoices && PraiseWords.size() == PraiseChoices);

std::string Pick(const PraiseList& words) {
  return TrC(Praise, words[static_cast<std::size_t>(Random(static_cast<int>(words.size())))]);
}

// The praise is a sentence: a language that writes its adverbs in lower case
// still begins it with a capital, also where the first letter is one of
// Latin-1's accented ones, two bytes of the display text's UTF-8.
std::string Capitalised(std::string text) {
  if (!text.empty()) {
    text[0] = UpperLetter(text[0]);
    const auto second = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (static_cast<unsigned char>(text[0]) == 0xC3 && second >= 0xA0 && second <= 0xBE && second != 0xB7)
      text[1] = static_cast<char>(second - 0x20);
  }
  return text;
}

// The first letter met from one end of a text, in upper case; '\0' when
// the text has no letter.
template <typename Iterator>
char FirstLetterOf(Iterator begin, Iterator end) {
  const auto at = std::find_if(begin, end, IsLetter);
  return at == end ? '\0' : UpperLetter(*at);
}

// Whether a click of the finish names an end of the answer: its very
// character, a button of the board ("!" of "Help!", "1" of "101
// Dalmatians"), or the letter nearest that end, as a player who names
// letters gives it.
template <typename Iterator>
bool NamesEnd(char named, Iterator begin, Iterator end) {
  if (begin == end) return false;
  const char upper = UpperLetter(named);
  return upper == UpperLetter(*begin) || upper == FirstLetterOf(begin, end);
}

// Whether a word of the answer is longer than a row, which the display
// then holds cut short; the blank a hand-made entry may end in is no word.
bool HasWordLongerThanARow(std::string_view answer) {
  std::size_t run = 0;
  for (const char c : answer) {
    run = c == ' ' ? 0 : run + 1;
    if (run > MaxWordLength) return true;
  }
  return false;
}

// Under these options a row-4 button stands for a hidden letter, and using
// it uses up a placeholder in the words rather than the button itself.
bool HasChoiceRow(PlayOption option) {
  switch (option) {
    case PlayOption::DeVowel:
    case PlayOption::WildCard:
      return true;
    case PlayOption::Standard:
    case PlayOption::Hangman:
      return false;
  }
  return false;
}

// The hint for a click on a placeholder, which stands for no letter.
std::optional<std::string> PlaceholderHint(PlayOption option) {
  switch (option) {
    case PlayOption::DeVowel:
      return Tr("Click on desired vowel button below");
    case PlayOption::WildCard:
      return Tr("Click on a possible wild card letter below");
    case PlayOption::Standard:
    case PlayOption::Hangman:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// --- the display line ---

std::string Round::Display() const {
  switch (line_) {
    case Line::Message:
      return message_;
    case Line::Guess:
      return Latin1ToDisplay(guess_);
    case Line::Finish: {
      // The question, in another language maybe longer than a guess, then
      // each letter named so far, as typed; they are no guess to solve.
      std::string named;
      for (int i = 0; i + 1 < gotItStep_ && i < static_cast<int>(firstLast_.size()); ++i)
        named += LowerLetter(firstLast_[static_cast<std::size_t>(i)]);
      return message_ + Latin1ToDisplay(named);
    }
  }
  return message_;
}

// --- starting ---

Change Round::Start() {
  cells_.fill(Cell{});
  undoCount_ = 0;
  undoStack_.fill(0);
  gotItStep_ = 0;
  firstLast_ = {};
  wrongGuesses_ = 0;
  longestWord_ = 0;
  firstClick_ = true;
  started_ = true;
  tone_ = Tone::Guess;
  // A Hangman puzzle keeps whatever the display said until its mask shows.
  if (Option() != PlayOption::Hangman) {
    LayOutWords();
    guess_.clear();
    line_ = Line::Guess;
  }
  active_ = true;

  switch (Option()) {
    case PlayOption::Standard:
      break;
    case PlayOption::DeVowel:
      for (std::size_t i = 0; i < Vowels.size(); ++i) Lay(FirstChoiceButton + static_cast<int>(i), Vowels[i]);
      break;
    case PlayOption::WildCard: {
      const std::string_view wild = clue_.GetWildLetters();
      for (std::size_t i = 0; i < wild.size() && i < static_cast<std::size_t>(LetterColumns); ++i) {
        Lay(FirstChoiceButton + static_cast<int>(i), wild[i]);
      }
      break;
    }
    case PlayOption::Hangman:
      for (int i = 0; i < 26; ++i) Lay(1 + i, static_cast<char>('A' + i));
      guess_ = std::string(clue_.GetDisplay());
      line_ = Line::Guess;
      break;
  }

  Change change;
  // A word cut to fit a row has lost letters the player would need.
  if (Option() != PlayOption::Hangman && HasWordLongerThanARow(clue_.GetAnswer())) {
    change.Notice =
        Format(GameLines(Tr("This answer has a word of more than %1 letters, which the board cannot show whole.\n"
                            "Press F5 to see the answer.")),
               {std::to_string(MaxWordLength)});
    change.NoticeKind = MessageKind::Warning;
  }
  change.Said = SaidAtStart();
  return change;
}

void Round::Lay(int n, char c) {
  if (n < 1 || n > LetterButtonCount) return;
  CellAt(n) = Cell{c, true, false};
}

void Round::NoteWordLength(std::size_t length) {
  longestWord_ = std::max(longestWord_, static_cast<std::uint16_t>(length));
}

void Round::LayOutWords() {
  const std::string_view display = clue_.GetDisplayUpper();
  // A word cut to ten letters leaves the display shorter than the answer;
  // the walk never reads past what the display holds.
  const std::size_t length = std::min<std::size_t>(clue_.GetAnswerLength(), display.size());
  const std::string_view shown = display.substr(0, length);

  // One word a row, and row 4 belongs to the vowel or candidate row when
  // there is one; a display with more words flows across the rows instead.
  const std::size_t rows = HasChoiceRow(Option()) ? LetterRows - 1 : LetterRows;
  if (WordCount(shown) > rows) {
    LayOutFlowing(shown);
    return;
  }

  int row = 0;
  int column = 0;
  std::size_t count = 0;
  bool space = false;
  bool tenLetters = false;
  for (const char c : shown) {
    if (space) {
      if (count == MaxWordLength + 1) tenLetters = true;
      NoteWordLength(count - 1);
      ++row;
      column = 1;
      count = 1;
    } else {
      ++column;
      ++count;
    }
    Lay(row * LetterColumns + column, c);
    space = c == ' ';
  }
  // A ten-letter word fills its row, so its blank has no place there.
  if (tenLetters) AddSpareBlank();
  // Only words followed by a blank are noted; a single word counts alone.
  if (longestWord_ == 0) NoteWordLength(count);
}

void Round::LayOutFlowing(std::string_view display) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < display.size() && i < static_cast<std::size_t>(LastWordButton); ++i) {
    Lay(static_cast<int>(i) + 1, display[i]);
    // The same word lengths as the row layout notes, for the same score.
    if (display[i] == ' ') {
      NoteWordLength(count);
      count = 0;
    } else {
      ++count;
    }
  }
  if (longestWord_ == 0) NoteWordLength(count);
}

void Round::AddSpareBlank() {
  for (int n = 1; n <= LetterButtonCount; ++n) {
    if (!CellAt(n).Laid) {
      Lay(n, ' ');
      return;
    }
  }
}

// --- entering letters ---

Change Round::Click(int n) {
  // A cell with nothing on it, or one the guess holds, is no button to press.
  if (n < 1 || n > LetterButtonCount || !At(n).Free()) return {};
  if (!active_) return SayGameOver();
  const Cell cell = At(n);
  if (cell.Char == PlaceholderChar(Option())) {
    Change change;
    change.Notice = PlaceholderHint(Option());
    return change;
  }
  // Row 4 keeps its letters usable, so more clicks than the undo stack holds
  // are possible; such a click is refused rather than lost to the undo.
  if (undoCount_ >= LetterButtonCount) {
    Change refused;
    refused.Said = Tr("No more letters can be taken: take some back first.");
    return refused;
  }

  Change change;
  change.Took = true;
  if (!HasChoiceRow(Option()) || n <= LastWordButton) {
    CellAt(n).Used = true;
  } else if (const int placeholder = NextFreePlaceholder(); placeholder != 0) {
    CellAt(placeholder).Used = true;
  }
  if (firstClick_) {
    change.Started = true;
    firstClick_ = false;
  }
  undoStack_[static_cast<std::size_t>(undoCount_++)] = n;
  const int wrongBefore = wrongGuesses_;
  EnterLetter(LowerLetter(cell.Char));
  if (gotItStep_ > 0 && gotItStep_ <= 2) {
    firstLast_[static_cast<std::size_t>(gotItStep_ - 1)] = cell.Char;
    ++gotItStep_;
  }
  const bool namedBoth = gotItStep_ == 3;
  Change outcome = CheckOutcome();
  change.End = std::move(outcome.End);
  if (change.End) {
    // The box tells the end; the finish's last letter is heard before it.
    if (namedBoth) change.Said = Format(Tr("Last letter %1."), {SpokenCharacter(firstLast_[1])});
  } else if (wrongGuesses_ > wrongBefore) {
    change.Said =
        Format(TrN("%1 of %2 wrong guess", "%1 of %2 wrong guesses", static_cast<unsigned long>(HangmanWrongGuesses)),
               {std::to_string(wrongGuesses_), std::to_string(HangmanWrongGuesses)}) +
        ". " + SaidOfTheGuess();
  } else {
    change.Said = SaidOfTheGuess();
  }
  return change;
}

Change Round::TypeLetter(char key) {
  const char upper = UpperLetter(key);
  for (int n = 1; n <= LetterButtonCount; ++n) {
    if (At(n).Free() && At(n).Char == upper) return Click(n);
  }
  Change change;
  change.Said = SaidOfNoButtonFor(upper);
  return change;
}

void Round::EnterLetter(char letter) {
  std::string working = guess_.substr(0, MaxAnswerLength);
  if (Option() == PlayOption::Hangman) {
    const std::string_view answer = clue_.GetAnswerUpper();
    const char upper = UpperLetter(letter);
    if (answer.find(upper) != std::string_view::npos) {
      for (std::size_t i = 0; i < clue_.GetAnswerLength() && i < answer.size() && i < working.size(); ++i) {
        if (answer[i] == upper) working[i] = letter;
      }
    } else {
      ++wrongGuesses_;
    }
  } else if (working.size() < MaxAnswerLength) {
    working += letter;
  }
  guess_ = working;
}

int Round::FindPlaceholder(bool upwards, bool free) const {
  const char placeholder = PlaceholderChar(Option());
  for (int i = 0; i < LastWordButton; ++i) {
    const int n = upwards ? 1 + i : LastWordButton - i;
    if (At(n).Free() == free && At(n).Char == placeholder) return n;
  }
  return 0;
}

Change Round::TakeBack() {
  if (Option() == PlayOption::Hangman) {
    Change change;
    change.Said = Tr("A Hangman guess cannot be taken back.");
    return change;
  }
  if (!active_) return SayGameOver();
  if (undoCount_ <= 0) {
    Change change;
    change.Refused = true;
    change.Said = Tr("Nothing to take back.");
    return change;
  }
  if (!guess_.empty()) guess_.pop_back();
  const int n = undoStack_[static_cast<std::size_t>(undoCount_ - 1)];
  if (!HasChoiceRow(Option()) || n <= LastWordButton) {
    CellAt(n).Used = false;
  } else if (const int placeholder = LastUsedPlaceholder(); placeholder != 0) {
    CellAt(placeholder).Used = false;
  }
  undoStack_[static_cast<std::size_t>(--undoCount_)] = 0;
  if (gotItStep_ > 0) --gotItStep_;
  Change change;
  change.Said = SaidOfTheGuess();
  return change;
}

Change Round::TakeBackAll() {
  if (Option() == PlayOption::Hangman) return TakeBack();
  if (!active_) {
    message_.clear();
    line_ = Line::Message;
    return {};
  }
  while (undoCount_ > 0) TakeBack();
  Change change;
  change.Said = SaidOfTheGuess();
  return change;
}

Change Round::SayGameOver() {
  Change change;
  change.Refused = true;
  change.Notice = Tr("Sorry - game over!");
  return change;
}

// --- the end ---

Change Round::BeginFinish() {
  if (Option() == PlayOption::Hangman) {
    Change change;
    change.Said = Tr("Got It is not used in Hangman play.");
    return change;
  }
  if (!active_) return SayGameOver();
  if (undoCount_ > 0) TakeBackAll();
  firstLast_ = {' ', ' '};
  tone_ = Tone::Prompt;
  message_ = Tr("Click first and last letters: ");
  line_ = Line::Finish;
  gotItStep_ = 1;
  Change change;
  change.Said = SaidOfTheGuess();
  return change;
}

Change Round::CheckOutcome() {
  Change change;
  if (line_ == Line::Guess && clue_.IsSolved(guess_)) {
    change.End = PuzzleSolved();
    return change;
  }
  if (gotItStep_ <= 2 && wrongGuesses_ < HangmanWrongGuesses) return change;

  tone_ = Tone::Lost;
  message_ = Tr("Game over");
  line_ = Line::Message;
  const std::string_view answer = clue_.GetAnswer();
  const std::string_view played = answer.substr(0, clue_.GetAnswerLength());
  const bool named = gotItStep_ == 3 && NamesEnd(firstLast_[0], played.begin(), played.end()) &&
                     NamesEnd(firstLast_[1], played.rbegin(), played.rend());
  if (named) {
    change.End = PuzzleSolved();
    return change;
  }
  const std::string sorry =
      Option() == PlayOption::Hangman
          ? Format(GameLines(TrN("Sorry! Only %1 wrong guess\nallowed in Hangman play.",
                                 "Sorry! Only %1 wrong guesses\nallowed in Hangman play.", HangmanWrongGuesses)),
                   {std::to_string(HangmanWrongGuesses)})
          : Tr("Sorry!");
  // An answer that ends its own sentence ("Help!") takes no full stop after
  // it; English keeps the one it has always shown.
  const bool marked = !answer.empty() && std::string_view("!?.").find(answer.back()) != std::string_view::npos;
  std::string told;
  if (IsPhraseType(Type())) {
    // TRANSLATORS: the second line of a loss; the answer follows on the next. No line starts with a blank.
    told = GameLines(marked ? TrC("answer ends in a mark", " The answer was \n%1.") : Tr(" The answer was \n%1."));
  } else {
    // TRANSLATORS: the second line of a loss, with the answer. No line starts with a blank.
    told = marked ? TrC("answer ends in a mark", " The answer was %1.") : Tr(" The answer was %1.");
  }
  const std::string text = Format("%1\r%2", {sorry, Format(told, {Latin1ToDisplay(answer)})});
  active_ = false;
  change.End = Outcome{Ending::Lost, 0, text, message_};
  return change;
}

Outcome Round::PuzzleSolved() {
  TakeBackAll();
  message_ = Latin1ToDisplay(clue_.GetAnswer()) + "!";
  line_ = Line::Message;

  // Drawn in the order they are written, as the seeded tests expect.
  const std::string first = Pick(PraiseAdverbs);
  const bool three = Option() != PlayOption::Standard || Type() == PuzzleType::SevenLetter;
  const std::string second = three ? Pick(PraiseAdverbs) : std::string();
  const std::string last = Pick(PraiseAdverbs);
  const std::string word = Pick(PraiseWords);
  // TRANSLATORS: three adverbs of praise drawn at random, then a word of praise: "Wonderfully, Truly, Perfectly
  // Solved!"
  std::string text = three ? Format(Tr("%1, %2, %3 %4!"), {first, second, last, word})
                           // TRANSLATORS: two adverbs of praise, then a word of praise: "Wonderfully, Truly Solved!"
                           : Format(Tr("%1, %2 %3!"), {first, last, word});
  text = Capitalised(text);
  if (Option() == PlayOption::Hangman) {
    const auto wrong = static_cast<unsigned long>(wrongGuesses_);
    // TRANSLATORS: %2 is one to four exclamation marks, fewer for more wrong guesses.
    const std::string guesses =
        wrongGuesses_ >= 4
            ? Format(TrN("%1 wrong guess.", "%1 wrong guesses.", wrong), {std::to_string(wrong)})
            : Format(TrN("%1 wrong guess%2", "%1 wrong guesses%2", wrong),
                     {std::to_string(wrong), std::string(static_cast<std::size_t>(4 - wrongGuesses_), '!')});
    text += "\r\r" + guesses;
  }
  const auto points = static_cast<std::uint16_t>(clue_.Score(wrongGuesses_, longestWord_));
  // TRANSLATORS: English says points for any number; say it as your language does.
  text += "\r\r" + Format(TrN("You scored %1 points.", "You scored %1 points.", points), {std::to_string(points)});
  tone_ = Tone::Won;
  active_ = false;
  return Outcome{Ending::Solved, points, text, {}};
}

Change Round::GiveUp() {
  const std::string text = Format(IsPhraseType(Type()) ? GameLines(Tr("The answer was:\n%1")) : Tr("The answer was:%1"),
                                  {Latin1ToDisplay(clue_.GetAnswer())});
  Change change;
  // Only a puzzle in play ends here; otherwise the answer is merely shown again.
  const bool ends = active_;
  active_ = false;
  message_ = Tr("Game over");
  line_ = Line::Message;
  if (ends) {
    change.End = Outcome{Ending::GivenUp, 0, text, message_};
  } else {
    change.Notice = text;
  }
  return change;
}

// --- what a listener hears ---

std::string Round::SaidAtStart() const {
  std::string said = Format(Tr("%1, %2."), {Tr(TypeName(Type())), Tr(OptionName(Option()))});
  const auto add = [&said](const std::string& sentence) { said += " " + sentence; };
  switch (Option()) {
    case PlayOption::Hangman:
      add(Format(Tr("To guess, %1."), {Spelled(guess_, Option())}));
      return said;
    case PlayOption::Standard:
    case PlayOption::DeVowel:
    case PlayOption::WildCard:
      break;
  }
  add(Format(Tr("Letters %1."), {Spelled(clue_.GetDisplayUpper(), Option())}));
  if (Option() == PlayOption::DeVowel) add(Format(Tr("Vowels below, %1."), {Spelled(Vowels, PlayOption::Standard)}));
  if (Option() == PlayOption::WildCard) {
    add(Format(Tr("Wild card letters below, %1."), {Spelled(clue_.GetWildLetters(), PlayOption::Standard)}));
  }
  return said;
}

std::string Round::SaidOfTheGuess() const {
  if (Option() == PlayOption::Hangman) return Spelled(guess_, Option()) + ".";
  if (gotItStep_ == 1) {
    // The question as the display asks it, without the colon that leads to the letters.
    std::string_view prompt = message_;
    while (!prompt.empty() && (prompt.back() == ' ' || prompt.back() == ':')) prompt.remove_suffix(1);
    return std::string(prompt) + ".";
  }
  if (gotItStep_ == 2) return Format(Tr("First letter %1."), {SpokenCharacter(firstLast_[0])});
  if (guess_.empty()) return Tr("Guess empty.");
  return Format(Tr("Guess %1."), {Spelled(guess_, Option())});
}

std::string Round::SaidOfNoButtonFor(char key) const {
  if (!started_) return Tr("Choose a puzzle type first.");
  const std::string name = SpokenCharacter(key);
  const bool onTheBoard =
      std::any_of(cells_.begin(), cells_.end(), [key](const Cell& cell) { return cell.Laid && cell.Char == key; });
  if (!onTheBoard) return Format(Tr("No %1 on the board."), {name});
  return Option() == PlayOption::Hangman ? Format(Tr("%1 was guessed already."), {name})
                                         : Format(Tr("No %1 left."), {name});
}

}  // namespace kriv
