// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/answer_rules.h"

#include "base/letters.h"
#include "base/translation.h"
#include "puzzle/codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kriv {
namespace {

std::string ByteName(unsigned char c) {
  char name[8];
  std::snprintf(name, sizeof name, "0x%02X", c);
  return name;
}

}  // namespace

std::size_t WordCount(std::string_view answer) {
  return answer.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(answer.begin(), answer.end(), ' '));
}

std::optional<std::string> AnswerFault(std::string_view answer) {
  if (answer.empty()) return Tr("empty answer");
  if (answer.size() > MaxAnswerLength) {
    return Format(Tr("%1 characters, more than %2"), {std::to_string(answer.size()), std::to_string(MaxAnswerLength)});
  }
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const auto c = static_cast<unsigned char>(answer[i]);
    if (c < 0x20 || c > 0x7E) {
      return Format(Tr("byte %1 at column %2 is not printable ASCII"), {ByteName(c), std::to_string(i + 1)});
    }
  }
  if (const std::size_t bad = FirstUnstorable(answer); bad != std::string_view::npos) {
    return Format(Tr("character at column %1 cannot be stored"), {std::to_string(bad + 1)});
  }
  if (answer.front() == ' ') return Tr("blank at the start");
  if (answer.back() == ' ') return Tr("blank at the end");
  if (answer.find("  ") != std::string_view::npos) return Tr("doubled blank");

  std::size_t wordStart = 0;
  while (wordStart <= answer.size()) {
    std::size_t wordEnd = answer.find(' ', wordStart);
    if (wordEnd == std::string_view::npos) wordEnd = answer.size();
    const std::string_view word = answer.substr(wordStart, wordEnd - wordStart);
    if (word.size() > MaxWordLength) {
      return Format(Tr("word \"%1\" has %2 characters, more than %3"),
                    {word, std::to_string(word.size()), std::to_string(MaxWordLength)});
    }
    wordStart = wordEnd + 1;
  }
  if (std::none_of(answer.begin(), answer.end(), IsLetter)) return Tr("no letter to play");
  return std::nullopt;
}

namespace {

// What each byte is to the rules, looked up once a character.
enum ByteClass : std::uint8_t { Printable = 1, Blank = 2, Letter = 4 };
constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0x20; c <= 0x7E; ++c) {
    classes[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(Printable | (c == ' ' ? Blank : 0) | (IsLetter(static_cast<char>(c)) ? Letter : 0));
  }
  return classes;
}();

}  // namespace

// Printable ASCII in the first 40 places is always stored clear of the
// bytes that end a line, so the fast check need not ask.
static_assert(0x20 + DecodeBase + DecodeStep > 26 && 0x7E + DecodeBase + DecodeStep * MaxAnswerLength < 256);

bool PassesAnswerAndBoardRules(std::string_view answer) {
  if (answer.empty() || answer.size() > MaxAnswerLength || answer.front() == ' ' || answer.back() == ' ') return false;
  // Without a branch a character: random words would mispredict every one.
  bool bad = false;
  bool blankBefore = false;
  std::uint8_t seen = 0;
  std::size_t words = 1;
  std::size_t wordLength = 0;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const std::uint8_t kind = ByteClasses[static_cast<unsigned char>(answer[i])];
    const bool blank = (kind & Blank) != 0;
    bad |= (kind & Printable) == 0;
    bad |= blank && blankBefore;
    words += blank ? 1 : 0;
    wordLength = blank ? 0 : wordLength + 1;
    longest = std::max(longest, wordLength);
    seen |= kind;
    blankBefore = blank;
  }
  return !bad && (seen & Letter) != 0 && longest <= MaxWordLength && words <= MaxBoardWords;
}

namespace {

// Eight characters side by side in a 64-bit word, character j in byte j
// whatever the machine's byte order; a test on them leaves 0x80 in the byte
// of each character that passes.
using Lanes = std::uint64_t;
constexpr Lanes Ones = 0x0101010101010101u;
constexpr Lanes Highs = 0x8080808080808080u;
constexpr Lanes Lows = ~Highs;

template <typename Word>
Word LoadLittleEndian(const char* p) {
  Word v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof v == 8) {
      v = __builtin_bswap64(v);
    } else {
      v = __builtin_bswap32(v);
    }
  }
  return v;
}

// Characters at to at + 7 of the size from p, the bytes past the end 0.
// An entry's end is rarely a multiple of eight, so its tail is loaded as
// the last eight (or two overlapping fours) shifted into place.
Lanes LoadLanes(const char* p, std::size_t at, std::size_t size) {
  if (at + 8 <= size) return LoadLittleEndian<Lanes>(p + at);
  if (size >= 8) return LoadLittleEndian<Lanes>(p + size - 8) >> (8 * (at + 8 - size));
  if (size >= 4) {
    return LoadLittleEndian<std::uint32_t>(p) | static_cast<Lanes>(LoadLittleEndian<std::uint32_t>(p + size - 4))
                                                    << (8 * (size - 4));
  }
  Lanes lanes = 0;
  for (std::size_t j = 0; j < size; ++j) lanes |= static_cast<Lanes>(static_cast<unsigned char>(p[j])) << (8 * j);
  return lanes;
}

// What DecodeEntry subtracts from characters 8 * word + 1 to 8 * word + 8,
// split as SubtractLanes wants it: the low seven bits of each byte, and the
// high bit of each byte inverted.
struct Subtrahend {
  Lanes lows = 0;
  Lanes invertedHighs = 0;
};
constexpr std::array<Subtrahend, MaxAnswerLength / 8> DecodeShifts = [] {
  std::array<Subtrahend, MaxAnswerLength / 8> shifts{};
  for (std::size_t i = 0; i < MaxAnswerLength; ++i) {
    const Lanes shift = static_cast<Lanes>((DecodeBase + DecodeStep * (i + 1)) & 0xFFu) << (8 * (i % 8));
    shifts[i / 8].lows |= shift & Lows;
    shifts[i / 8].invertedHighs |= ~shift & Highs & (Lanes{0xFF} << (8 * (i % 8)));
  }
  return shifts;
}();
static_assert(MaxAnswerLength % 8 == 0);

// Byte by byte x - y modulo 256, no borrow crossing from one byte to the
// next: the high bit of each byte is set before and worked out after.
constexpr Lanes SubtractLanes(Lanes x, const Subtrahend& y) {
  return ((x | Highs) - y.lows) ^ (x & Highs) ^ y.invertedHighs;
}

constexpr Lanes ZeroLanes(Lanes x) { return ~(((x & Lows) + Lows) | x) & Highs; }

// Bytes under 0x80 with low <= byte <= high; the sums stay inside their byte.
constexpr Lanes InRange(Lanes x, unsigned low, unsigned high) {
  const Lanes seven = x & Lows;
  return ((seven + Ones * (0x80u - low)) & ~(seven + Ones * (0x7Fu - high)) & ~x) & Highs;
}

// Bit j for each byte j of x that is 0x80.
constexpr std::uint64_t LaneBits(Lanes x) { return ((x >> 7) * 0x0102040810204080u) >> 56; }

// Calls f(decoded, valid, at) for the characters from at = 0, 8, 16 ..., with
// 0x80 in the bytes of valid that hold a character.
template <typename F>
void ForEachEightDecoded(std::string_view stored, F f) {
  const std::size_t size = stored.size();
  // Unrolled, each of the five words at most takes its shifts as constants.
  static_assert(MaxAnswerLength / 8 == 5);
#pragma GCC unroll 5
  for (std::size_t at = 0; at < size; at += 8) {
    const Lanes valid = at + 8 <= size ? Highs : Highs & ((Lanes{1} << (8 * (size - at))) - 1);
    f(SubtractLanes(LoadLanes(stored.data(), at, size), DecodeShifts[at / 8]), valid, at);
  }
}

}  // namespace

bool StoredEntryPasses(std::string_view stored, std::size_t wordLength) {
  const std::size_t size = stored.size();
  if (size == 0 || size > MaxAnswerLength) return false;
  const auto letters = [](Lanes decoded) { return InRange(decoded | Ones * 0x20u, 'a', 'z'); };
  if (wordLength != 0) {
    // Letters alone are a word that keeps every other rule.
    if (size != wordLength || wordLength > MaxWordLength) return false;
    Lanes others = 0;
    ForEachEightDecoded(stored, [&](Lanes decoded, Lanes valid, std::size_t) { others |= ~letters(decoded) & valid; });
    return others == 0;
  }
  Lanes unprintable = 0;
  Lanes anyLetter = 0;
  std::uint64_t blanks = 0;
  ForEachEightDecoded(stored, [&](Lanes decoded, Lanes valid, std::size_t at) {
    anyLetter |= letters(decoded) & valid;
    unprintable |= ~InRange(decoded, 0x20, 0x7E) & valid;
    blanks |= LaneBits(ZeroLanes(decoded ^ (Ones * ' ')) & valid) << at;
  });
  // A word too long shows as a run of MaxWordLength + 1 characters that are
  // no blanks, found by doubling runs of 1 to 2, 4, 8 and then 11.
  static_assert(MaxWordLength == 10);
  const std::uint64_t filled = ~blanks & ((std::uint64_t{1} << size) - 1);
  const std::uint64_t runs2 = filled & (filled >> 1);
  const std::uint64_t runs4 = runs2 & (runs2 >> 2);
  const std::uint64_t runs8 = runs4 & (runs4 >> 4);
  const std::uint64_t runs11 = runs8 & (runs8 >> 3);
  // The blanks past the board's rows, found without a popcount instruction.
  std::uint64_t extraBlanks = blanks;
  for (std::size_t word = 1; word < MaxBoardWords; ++word) extraBlanks &= extraBlanks - 1;
  return unprintable == 0 && anyLetter != 0 && (blanks & 1) == 0 && (blanks >> (size - 1)) == 0 &&
         (blanks & (blanks >> 1)) == 0 && runs11 == 0 && extraBlanks == 0;
}

std::optional<std::string> BoardFault(std::string_view answer) {
  const std::size_t words = WordCount(answer);
  if (words > MaxBoardWords) {
    return Format(Tr("%1 words; the board has rows for %2"), {std::to_string(words), std::to_string(MaxBoardWords)});
  }
  return std::nullopt;
}

}  // namespace kriv
