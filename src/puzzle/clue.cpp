// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/clue.h"

#include "base/letters.h"
#include "base/random.h"
#include "base/translation.h"
#include "puzzle/codec.h"

#include <algorithm>
#include <array>

namespace kriv {
namespace {

// Draws an entry from the puzzle file, turns it into the forms the board shows, and judges and
// scores the result. BuildCatalogue must run first, since drawing and the signature check both
// rely on its section bounds. NewPuzzle picks a line and passes the decoded text to Prepare, which
// keeps the full answer apart, hides letters as the option asks and, outside Hangman play,
// scrambles each word into Display. IsSolved and Score then read what Prepare left behind.
std::size_t DifferingPositions(std::string_view word, std::string_view orig) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i >= orig.size() || word[i] != orig[i]) ++count;
  }
  return count;
}

std::size_t RequiredDifferences(std::size_t length) { return length - length / 4; }

// No arrangement can move more than L - (2f - L) characters off their place
// when one character occurs f times and f exceeds half the word.
std::size_t MostPositionsAnyArrangementChanges(std::string_view word) {
  std::array<std::size_t, 256> counts{};
  std::size_t most = 0;
  for (char c : word) most = std::max(most, ++counts[static_cast<unsigned char>(c)]);
  const std::size_t length = word.size();
  // The f copies have only L - f other places to go, so 2f - L of them must land where the same
  // character stood. "*C*" gives 3 - (4 - 3) = 2, and "AA" gives 0.
  return 2 * most > length ? length - (2 * most - length) : length;
}

}  // namespace

bool IsScrambled(std::string_view word, std::string_view orig) {
  return DifferingPositions(word, orig) >= RequiredDifferences(word.size());
}

void SwapTwo(WordText& word) {
  const int length = static_cast<int>(word.size());
  if (length < 2) return;
  int a = 0;
  int b = 0;
  do {
    a = Random(length);
    b = Random(length);
  } while (a == b);
  std::swap(word[static_cast<std::size_t>(a)], word[static_cast<std::size_t>(b)]);
}

void ScrambleWord(WordText& word) {
  if (word.size() < 2) return;
  const WordText orig = word;
  const std::size_t target = std::min(RequiredDifferences(word.size()), MostPositionsAnyArrangementChanges(word));
  WordText best = word;
  std::size_t bestCount = 0;
  // Swaps pile up on the same word while the count is taken against orig, so a pass can lose
  // ground; best keeps the highest count in case the passes run out.
  for (int pass = 0; pass < MaxScramblePasses; ++pass) {
    SwapTwo(word);
    const std::size_t count = DifferingPositions(word, orig);
    if (count >= target) return;
    if (count > bestCount) {
      best = word;
      bestCount = count;
    }
  }
  word = best;
}

// --- catalogue and signature ---

LineNumber TClueClass::GetSectionStart(PuzzleType t) const {
  return t == PuzzleType::None ? -1 : SectionStart[static_cast<std::size_t>(Number(t) - 1)];
}

LineNumber TClueClass::SectionEnd(PuzzleType t) const {
  if (t == PuzzleType::None) return -1;
  // Number(t) counts from 1 and the array from 0, so this index is the next type's heading. It
  // relies on the headings standing in type order.
  return Number(t) == TypeCount ? LineCount : SectionStart[static_cast<std::size_t>(Number(t))];
}

LineNumber TClueClass::DrawableEntries(PuzzleType t) const {
  const LineNumber start = GetSectionStart(t);
  const LineNumber end = SectionEnd(t);
  return start < 0 || end < 0 ? 0 : std::max<LineNumber>(end - start - 2, 0);
}

void TClueClass::BuildCatalogue() {
  Display.Clear();
  Working.Clear();
  WildLetters.Clear();
  for (const PuzzleType t : PuzzleTypes) {
    SectionStart[static_cast<std::size_t>(Number(t) - 1)] = puzzleLines_.Find(SectionHeading(t));
  }
  LineCount = puzzleLines_.Count();
}

bool TClueClass::CheckSignature() const {
  bool result = true;
  for (int section = 1; section <= SignedSections; ++section) {
    const LineNumber start = GetSectionStart(PuzzleTypeFrom(section));
    for (std::size_t slot = 0; slot < SignatureEntries.size(); ++slot) {
      // Entries count from 1 after the heading, so start + 7 is the seventh entry.
      const LineNumber line = start + SignatureEntries[slot];
      if (start < 0 || line >= LineCount) {
        result = false;
      } else {
        const AnswerText decoded(DecodeEntry(puzzleLines_.Get(line)));
        if (decoded.empty() || decoded[0] != SignatureLetter(section, slot)) result = false;
      }
    }
  }
  return result;
}

// --- drawing and preparing a puzzle ---

void TClueClass::NewPuzzle(PuzzleType t) {
  if (t == PuzzleType::None) t = PuzzleTypeFrom(Random(TypeCount) + 1);
  // Set before the entry check, so the type stays changed even when nothing can be drawn and the
  // earlier puzzle remains.
  GameType = t;

  // An empty section is reported like a missing one.
  const LineNumber drawable = DrawableEntries(t);
  if (drawable <= 0) {
    messages_.PutMessage(Format(Tr("No entries for this puzzle type could be retrieved from %1!"), {fileInMessages_}),
                         MessageKind::Warning, MessageButtons::Ok, 0);
    return;
  }

  // A section with one entry can only give that entry again.
  const LineNumber first = GetSectionStart(t) + 1;
  do {
    LineIndex = first + Random(drawable);
  } while (drawable > 1 && LineIndex == LastLineIndex);
  LastLineIndex = LineIndex;

  Prepare(DecodeEntry(puzzleLines_.Get(LineIndex)));
}

void TClueClass::Prepare(std::string_view decoded) {
  Working = decoded;
  // Taken from Working rather than decoded, which may be longer than the board's limit; the later
  // loops index by this length.
  AnswerLength = static_cast<std::uint16_t>(Working.size());
  Answer = Working;
  if (!Answer.empty()) Answer[0] = UpperLetter(Answer[0]);
  AnswerUpper = UpperText(Answer);
  CollectLetters();

  PuzzleOption = Option;
  switch (Option) {
    case PlayOption::Standard:
      break;
    case PlayOption::DeVowel:
      DeVowel();
      break;
    case PlayOption::WildCard:
      // The order matters: the letter is chosen and the candidates are drawn while Working still
      // holds every letter, and only then is it hidden.
      ChooseWildLetter();
      DrawWildLetters();
      ReplaceWildLetter();
      break;
    case PlayOption::Hangman:
      MaskForHangman();
      break;
  }
  if (Option != PlayOption::Hangman) ShuffleWords();
  DisplayUpper = UpperText(Display);
}

void TClueClass::CollectLetters() {
  AnswerLetters.Clear();
  for (std::size_t i = 0; i < AnswerLength; ++i) {
    if (IsLetter(AnswerUpper[i])) AnswerLetters.Append(AnswerUpper[i]);
  }
}

void TClueClass::DeVowel() {
  Replaced = 0;
  for (std::size_t i = 0; i < AnswerLength; ++i) {
    if (Vowels.find(UpperLetter(Working[i])) != std::string_view::npos) {
      Working[i] = PlaceholderChar(PlayOption::DeVowel);
      ++Replaced;
    }
  }
}

void TClueClass::ChooseWildLetter() {
  // Uniform over the letters of the answer: the same as reading random
  // positions until one holds a letter, without the chance of never ending.
  std::array<char, AnswerText::Capacity> letters{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < AnswerLength; ++i) {
    // Every occurrence gets its own slot, so repeated letters are likelier: in "BOOK", O comes up
    // half the time.
    if (IsLetter(Working[i])) letters[count++] = UpperLetter(Working[i]);
  }
  // An answer without letters has nothing to hide; any letter keeps the
  // candidate row whole.
  WildLetter = count > 0 ? letters[static_cast<std::size_t>(Random(static_cast<int>(count)))]
                         : static_cast<char>('A' + Random(26));
}

void TClueClass::DrawWildLetters() {
  const AnswerText upper(UpperText(Working));
  WildLetters = "          ";
  for (std::size_t k = 0; k < WordText::Capacity; ++k) {
    char c = 'A';
    // An answer with 17 different letters leaves only 9 others for 10 slots. The limit then ends
    // the search and keeps the last letter drawn, even if it is taken or in the answer.
    for (int draw = 0; draw < 1001; ++draw) {
      c = static_cast<char>('A' + Random(26));
      const bool taken = std::find(WildLetters.begin(), WildLetters.begin() + k, c) != WildLetters.begin() + k;
      const bool inAnswer = upper.View().find(c) != std::string_view::npos;
      if (!taken && !inAnswer) break;
    }
    WildLetters[k] = c;
  }
  // The draws avoid the answer's letters, so the wild letter usually has to overwrite a random
  // slot. It can already be there when a search ran out or the answer has no letters.
  if (WildLetters.View().find(WildLetter) == std::string_view::npos) {
    WildLetters[static_cast<std::size_t>(Random(static_cast<int>(WildLetters.size())))] = WildLetter;
  }
}

void TClueClass::ReplaceWildLetter() {
  Replaced = 0;
  for (std::size_t i = 0; i < AnswerLength; ++i) {
    if (UpperLetter(Working[i]) == WildLetter) {
      Working[i] = PlaceholderChar(PlayOption::WildCard);
      ++Replaced;
    }
  }
}

void TClueClass::MaskForHangman() {
  Display = Working;
  for (std::size_t i = 0; i < AnswerLength; ++i) {
    if (IsLetter(Working[i])) Display[i] = PlaceholderChar(PlayOption::Hangman);
  }
}

void TClueClass::ShuffleWords() {
  Display.Clear();
  std::size_t i = 0;
  while (i < AnswerLength) {
    WordText word;
    do {
      word.Append(Working[i]);
      ++i;
    } while (i < AnswerLength && Working[i] != ' ');
    ++i;  // past the blank
    ScrambleWord(word);
    Display.Append(word.View());
    // i is already past the blank, so one is added only when more text follows: "AB CD" gets one
    // after AB and none after CD.
    if (i < AnswerLength) Display.Append(' ');
  }
}

// --- completion and score ---

bool TClueClass::IsSolved(std::string_view text) const {
  const AnswerText upper(UpperText(text.substr(0, AnswerText::Capacity)));
  if (upper == AnswerUpper) return true;
  // The second comparison ignores blanks and punctuation but not the order of the letters: "dont
  // panic" solves "Don't Panic".
  AnswerText letters;
  for (char c : upper) {
    if (IsLetter(c)) letters.Append(c);
  }
  return letters == AnswerLetters;
}

std::int16_t TClueClass::Score(int wrongGuesses, std::uint16_t longestWord) const {
  const PlayOption option = GetPuzzleOption();
  if (option == PlayOption::Hangman) {
    // No wrong guess earns 3 * 8 = 24 points and six earn 6; the clamp keeps higher counts from
    // going negative.
    return static_cast<std::int16_t>(3 * std::max(0, HangmanWrongGuesses + 1 - wrongGuesses));
  }

  int base = 0;
  switch (GameType) {
    case PuzzleType::FiveLetter:
      base = 10;
      break;
    case PuzzleType::SixLetter:
      base = 15;
      break;
    case PuzzleType::SevenLetter:
      base = 20;
      break;
    case PuzzleType::None:
    case PuzzleType::Cliche:
    case PuzzleType::Music:
    case PuzzleType::Movies:
      base = 2 * longestWord;
      break;
  }
  // Replaced is set only under the two hiding options, so the others must return before it is
  // read.
  if (option != PlayOption::DeVowel && option != PlayOption::WildCard) return static_cast<std::int16_t>(base);
  // Nothing can be solved from an empty answer, so it earns nothing.
  if (AnswerLength == 0) return 0;

  // Replaced * 100 / AnswerLength to the nearest whole number, an exact
  // half going to the even neighbour.
  const unsigned numerator = Replaced * 100u;
  unsigned percent = numerator / AnswerLength;
  const unsigned twiceRest = 2 * (numerator % AnswerLength);
  // 3 hidden of 8 is 37.5, and the odd 37 goes up to 38; 1 of 8 is 12.5, and the even 12 stays.
  if (twiceRest > AnswerLength || (twiceRest == AnswerLength && percent % 2 == 1)) ++percent;

  // Two hidden of five is 40 percent, so a five-letter word earns 10 * 3 = 30. At 100 percent no
  // branch applies and the factor stays 1.
  int factor = 1;
  if (percent <= 32) {
    factor = 2;
  } else if (percent <= 66) {
    factor = 3;
  } else if (percent <= 99) {
    factor = 4;
  }
  return static_cast<std::int16_t>(base * factor);
}

}  // namespace kriv
