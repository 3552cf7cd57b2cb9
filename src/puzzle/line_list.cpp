// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/line_list.h"

#include "base/file_io.h"
#include "base/letters.h"
#include "base/translation.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kriv {
namespace {

constexpr char CtrlZ = 26;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperLetter(a[i]) != UpperLetter(b[i])) return false;
  }
  return true;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Where the first CR or LF lies among the eight bytes of word, in memory
// order; 8 if none. A zero byte of word ^ (c repeated) marks a byte c, and
// the lowest mark found this way is exact.
std::size_t FirstLineEnd(std::uint64_t word) {
  constexpr std::uint64_t Ones = 0x0101010101010101u;
  constexpr std::uint64_t Highs = 0x8080808080808080u;
  const std::uint64_t lf = word ^ (Ones * '\n');
  const std::uint64_t cr = word ^ (Ones * '\r');
  const std::uint64_t marks = (((lf - Ones) & ~lf) | ((cr - Ones) & ~cr)) & Highs;
  if (marks == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
  }
}

// The first line end at or after p, or end.
const char* LineEnd(const char* p, const char* end) {
  const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
  if (lf == nullptr) lf = end;
  const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
  return cr != nullptr ? cr : lf;
}

}  // namespace

void LineList::LoadFromFile(const std::string& path) { LoadFromText(ReadWholeFile(path, MaxFileBytes)); }

void LineList::LoadFromText(std::string text) {
  if (const void* stop = std::memchr(text.data(), CtrlZ, text.size())) {
    text.resize(static_cast<std::size_t>(static_cast<const char*>(stop) - text.data()));
  }
  if (const void* zero = std::memchr(text.data(), '\0', text.size())) {
    throw FileError(Format(Tr("byte 0 at offset %1: not a text file"),
                           {std::to_string(static_cast<const char*>(zero) - text.data())}));
  }
  // A line takes at least a byte, so this bounds both the 32-bit offsets and
  // the line numbers; the file cap keeps far below it.
  if (text.size() >= static_cast<std::size_t>(std::numeric_limits<LineNumber>::max())) {
    throw FileError(Tr("file too large"));
  }

  // A file holds at most one line a byte more. Reserving that costs address
  // space only, as pages never written are never backed, and the tables
  // never regrow; what is left over is given back below.
  std::vector<std::uint8_t> lengths;
  std::vector<std::uint32_t> blockStarts;
  std::vector<LineNumber> longLines;
  lengths.reserve(text.size() + 1);
  blockStarts.reserve(text.size() / BlockLines + 1);
  // Each line is copied down over the line ends and cut tails before it, as
  // it is scanned; the write position never passes the read position.
  char* const base = text.data();
  const char* p = base;
  const char* const end = base + text.size();
  std::size_t kept = 0;
  while (p < end) {
    if (lengths.size() % BlockLines == 0) blockStarts.push_back(static_cast<std::uint32_t>(kept));
    const char* const start = p;
    const char* const keepEnd = start + std::min(MaxLineLength, static_cast<std::size_t>(end - start));
    char* out = base + kept;
    // Eight bytes at a time once the line ends dropped so far leave room for
    // a whole word between the write and the read position.
    while (end - p >= 8 && p - out >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      std::memcpy(out, &word, sizeof word);
      const std::size_t step = std::min(FirstLineEnd(word), static_cast<std::size_t>(keepEnd - p));
      p += step;
      out += step;
      if (step < 8) break;
    }
    while (p < keepEnd && !IsLineEnd(*p)) *out++ = *p++;
    const auto length = static_cast<std::size_t>(p - start);
    if (p < end && !IsLineEnd(*p)) {
      longLines.push_back(static_cast<LineNumber>(lengths.size()));
      p = LineEnd(p, end);
    }
    kept += length;
    lengths.push_back(static_cast<std::uint8_t>(length));
    if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;  // CR LF is one line end
  }
  text.resize(kept);
  // Line ends are a small share of a real file, so its buffer is kept; a file
  // of mostly line ends gives its space back. The tables give back what a
  // file of long lines left over.
  if (text.capacity() > 2 * kept + 4096) text.shrink_to_fit();
  if (lengths.capacity() > lengths.size() + lengths.size() / 8 + 4096) {
    lengths.shrink_to_fit();
    blockStarts.shrink_to_fit();
  }

  text_ = std::move(text);
  lengths_ = std::move(lengths);
  blockStarts_ = std::move(blockStarts);
  longLines_ = std::move(longLines);
}

LineNumber LineList::Find(std::string_view text) const {
  if (text.size() > MaxLineLength) return -1;
  const auto length = static_cast<std::uint8_t>(text.size());
  std::size_t offset = 0;
  for (std::size_t i = 0; i < lengths_.size(); ++i) {
    if (lengths_[i] == length && EqualIgnoringCase(std::string_view(text_.data() + offset, length), text)) {
      return static_cast<LineNumber>(i);
    }
    offset += lengths_[i];
  }
  return -1;
}

std::string_view LineList::Get(LineNumber index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= lengths_.size()) {
    throw std::out_of_range("line index " + std::to_string(index) + " outside the puzzle file");
  }
  const auto i = static_cast<std::size_t>(index);
  const std::size_t first = i - i % BlockLines;
  std::size_t offset = blockStarts_[i / BlockLines];
  for (std::size_t j = first; j < i; ++j) offset += lengths_[j];
  return {text_.data() + offset, lengths_[i]};
}

}  // namespace kriv
