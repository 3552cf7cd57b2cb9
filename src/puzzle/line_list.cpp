// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/line_list.h"

#include "base/file_io.h"
#include "base/letters.h"
#include "base/translation.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kriv {
namespace {

constexpr char CtrlZ = 26;

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// Whether the byte at j ends a line. A CR LF ends its line at the LF, so
// that each line end is counted once, wherever the text is cut into pieces.
bool EndsALine(std::string_view text, std::size_t j) {
  return text[j] == '\n' || (text[j] == '\r' && (j + 1 == text.size() || text[j + 1] != '\n'));
}

// Sixteen bytes at a time in the compiler's portable vectors (SSE2 on x86-64,
// NEON on ARM, plain words elsewhere); a lane of a mask is 0 or all ones.
using Mask16 = signed char __attribute__((vector_size(16)));
constexpr std::size_t Width = sizeof(Mask16);

Mask16 Load(const char* p) {
  Mask16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Mask16 Repeat(char c) {
  Mask16 v;
  std::memset(&v, c, sizeof v);
  return v;
}

std::array<std::uint64_t, 2> Words(Mask16 v) {
  std::array<std::uint64_t, 2> words{};
  std::memcpy(words.data(), &v, sizeof v);
  return words;
}

bool Any(Mask16 mask) {
  const auto words = Words(mask);
  return (words[0] | words[1]) != 0;
}

// A lane's low bit each, summed by a multiply: no popcount instruction is
// in the x86-64 baseline, and the library's stand-in costs a call.
std::size_t Lanes(Mask16 mask) {
  std::size_t total = 0;
  for (const std::uint64_t word : Words(mask)) {
    total += static_cast<std::size_t>(((word & 0x0101010101010101u) * 0x0101010101010101u) >> 56);
  }
  return total;
}

// The first lane set in a mask that has one, in memory order.
std::size_t FirstLane(Mask16 mask) {
  const auto words = Words(mask);
  const auto inWord = [](std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
      return static_cast<std::size_t>(std::countr_zero(word)) / 8;
    } else {
      return static_cast<std::size_t>(std::countl_zero(word)) / 8;
    }
  };
  return words[0] != 0 ? inWord(words[0]) : 8 + inWord(words[1]);
}

// Sums counters of at most 127 in each lane.
std::size_t SumLanes(Mask16 counters) {
  std::size_t total = 0;
  for (std::uint64_t word : Words(counters)) {
    word = (word & 0x00FF00FF00FF00FFu) + ((word >> 8) & 0x00FF00FF00FF00FFu);
    total += static_cast<std::size_t>((word * 0x0001000100010001u) >> 48);
  }
  return total;
}

// EndsALine for p[0] .. p[15], lane by lane. Reads p[16] too: the byte
// after the sixteen tells a CR LF.
Mask16 LineEndsAt(const char* p) {
  const Mask16 here = Load(p);
  const Mask16 lfAfter = Load(p + 1) == Repeat('\n');
  return (here == Repeat('\n')) | ((here == Repeat('\r')) & ~lfAfter);
}

// The line ends among the bytes from .. to - 1.
std::size_t CountLineEnds(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t total = 0;
  while (to - from >= Width && from + Width < text.size()) {
    Mask16 counters{};
    for (int k = 0; k < 127 && to - from >= Width && from + Width < text.size(); ++k, from += Width) {
      counters -= LineEndsAt(text.data() + from);
    }
    total += SumLanes(counters);
  }
  for (; from < to; ++from) total += EndsALine(text, from) ? 1u : 0u;
  return total;
}

// Where the first CR or LF lies in from .. limit - 1, or limit.
std::size_t FirstBreak(std::string_view text, std::size_t from, std::size_t limit) {
  for (; limit - from >= Width; from += Width) {
    const Mask16 here = Load(text.data() + from);
    const Mask16 breaks = (here == Repeat('\n')) | (here == Repeat('\r'));
    if (Any(breaks)) return from + FirstLane(breaks);
  }
  for (; from < limit; ++from) {
    if (IsBreak(text[from])) return from;
  }
  return limit;
}

// The place of c, or of its other case for a letter, at or after from.
class Occurrences {
 public:
  Occurrences(std::string_view text, char c)
      : text_(text),
        lower_(LowerLetter(c)),
        upper_(UpperLetter(c)),
        atLower_(Next(lower_, 0)),
        atUpper_(lower_ == upper_ ? text.size() : Next(upper_, 0)) {}

  [[nodiscard]] std::size_t Current() const { return std::min(atLower_, atUpper_); }
  void Advance() {
    if (atLower_ <= atUpper_) {
      atLower_ = Next(lower_, atLower_ + 1);
    } else {
      atUpper_ = Next(upper_, atUpper_ + 1);
    }
  }

 private:
  [[nodiscard]] std::size_t Next(char c, std::size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* found = std::memchr(text_.data() + from, c, text_.size() - from);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
  }

  std::string_view text_;
  char lower_;
  char upper_;
  std::size_t atLower_;
  std::size_t atUpper_;
};

}  // namespace

void LineList::LoadFromFile(const std::string& path, std::span<const std::string_view> findAhead) {
  LoadFromText(ReadWholeFile(path, MaxFileBytes), findAhead);
}

LineList::Tally LineList::CountLines(std::string_view text) {
  // Sixty-four bytes at a time: line ends are counted lane by lane, and a
  // group is looked at as a whole for a line end and for the bytes that end
  // or spoil the text. Every line longer than the cut covers LongRun whole
  // groups and one more that may fall in the scalar tail, so a run of that
  // many groups without a line end marks where to look for one.
  constexpr std::size_t Group = 4 * Width;
  constexpr std::size_t LongRun = 2;
  static_assert((LongRun + 2) * Group <= MaxLineLength + 1 && AnchorBytes % Group == 0 && AnchorBytes / Width <= 127);
  Tally tally;
  tally.anchors.reserve(text.size() / AnchorBytes + 1);
  const auto stopAt = [&](std::size_t from) {
    while (text[from] != '\0' && text[from] != CtrlZ) ++from;
    tally.stop = from;
    return tally;
  };
  std::size_t run = 0;
  for (std::size_t block = 0; block < text.size(); block += AnchorBytes) {
    tally.anchors.push_back({static_cast<std::uint32_t>(block), static_cast<LineNumber>(tally.ends)});
    const std::size_t blockEnd = std::min(text.size(), block + AnchorBytes);
    std::size_t j = block;
    Mask16 counters{};
    for (; j + Group <= blockEnd && j + Group < text.size(); j += Group) {
      Mask16 ends{};
      Mask16 spoilers{};
      for (std::size_t k = j; k < j + Group; k += Width) {
        const Mask16 here = Load(text.data() + k);
        const Mask16 lineEnds = LineEndsAt(text.data() + k);
        counters -= lineEnds;
        ends |= lineEnds;
        spoilers |= (here == Repeat('\0')) | (here == Repeat(CtrlZ));
      }
      if (Any(spoilers)) return stopAt(j);
      if (Any(ends)) {
        run = 0;
      } else if (++run == LongRun) {
        tally.deepInLine.push_back(j);
      }
    }
    tally.ends += SumLanes(counters);
    for (; j < blockEnd; ++j) {
      if (text[j] == '\0' || text[j] == CtrlZ) return stopAt(j);
      tally.ends += EndsALine(text, j) ? 1u : 0u;
    }
  }
  return tally;
}

void LineList::LoadFromText(std::string text, std::span<const std::string_view> findAhead) {
  // A line takes at least a byte, so this bounds both the 32-bit offsets and
  // the line numbers; the file cap keeps far below it.
  if (text.size() >= static_cast<std::size_t>(std::numeric_limits<LineNumber>::max())) {
    throw FileError(Tr("file too large"));
  }
  Tally tally = CountLines(text);
  if (tally.stop != std::string_view::npos) {
    if (text[tally.stop] == '\0') {
      throw FileError(Format(Tr("byte 0 at offset %1: not a text file"), {std::to_string(tally.stop)}));
    }
    // The text ends at a Ctrl-Z, and what it cut off is given back.
    text.resize(tally.stop);
    if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit();
    tally = CountLines(text);
  }

  LineList loaded;
  loaded.count_ = static_cast<LineNumber>(tally.ends + (!text.empty() && !IsBreak(text.back()) ? 1 : 0));
  loaded.anchors_ = std::move(tally.anchors);
  loaded.text_ = std::move(text);
  for (const std::size_t place : tally.deepInLine) {
    const LineNumber line = loaded.LineAt(place);
    const std::size_t start = loaded.LineStart(line);
    if (loaded.LineEndFrom(start, loaded.text_.size()) - start > MaxLineLength) loaded.longLines_.push_back(line);
  }
  const std::vector<LineNumber> found = loaded.Search(findAhead);
  for (std::size_t i = 0; i < findAhead.size(); ++i) loaded.foundAhead_.emplace_back(findAhead[i], found[i]);
  *this = std::move(loaded);
}

void LineList::CheckRange(LineNumber first, LineNumber last) const {
  if (first < 0 || last > count_ || first > last) {
    throw std::out_of_range("lines " + std::to_string(first) + " to " + std::to_string(last) +
                            " outside the puzzle file");
  }
}

std::size_t LineList::LineStart(LineNumber index) const {
  if (index == 0) return 0;
  // The last anchor with fewer line ends before it than the line's number
  // lies in an earlier line, and the line starts after the rest of them.
  const auto after = std::upper_bound(anchors_.begin(), anchors_.end(), index - 1,
                                      [](LineNumber ends, const Anchor& anchor) { return ends < anchor.endsBefore; });
  const Anchor& anchor = *(after - 1);
  const std::string_view text = text_;
  auto wanted = static_cast<std::size_t>(index - anchor.endsBefore);
  std::size_t j = anchor.offset;
  for (; j + Width < text.size(); j += Width) {
    const Mask16 lineEnds = LineEndsAt(text.data() + j);
    const std::size_t found = Lanes(lineEnds);
    if (found >= wanted) break;
    wanted -= found;
  }
  for (; j < text.size(); ++j) {
    if (EndsALine(text, j) && --wanted == 0) return j + 1;
  }
  return text.size();  // not reached for a line in range
}

LineNumber LineList::LineAt(std::size_t lineStart) const {
  const Anchor& anchor = anchors_[lineStart / AnchorBytes];
  return anchor.endsBefore + static_cast<LineNumber>(CountLineEnds(text_, anchor.offset, lineStart));
}

std::size_t LineList::LineEndFrom(std::size_t start, std::size_t limit) const {
  return FirstBreak(text_, start, std::min(limit, text_.size()));
}

std::size_t LineList::NextLineStart(std::size_t lineEnd) const {
  if (lineEnd >= text_.size()) return text_.size();
  const bool crLf = text_[lineEnd] == '\r' && lineEnd + 1 < text_.size() && text_[lineEnd + 1] == '\n';
  return lineEnd + (crLf ? 2 : 1);
}

LineNumber LineList::Find(std::string_view text) const {
  for (const auto& [known, line] : foundAhead_) {
    if (known == text) return line;
  }
  return Search(std::span(&text, 1)).front();
}

std::vector<LineNumber> LineList::Search(std::span<const std::string_view> texts) const {
  const std::string_view all = text_;
  std::vector<LineNumber> found(texts.size(), -1);
  std::vector<bool> open(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    open[i] = !text.empty() && text.size() <= MaxLineLength && text.find_first_of("\r\n") == std::string_view::npos;
    if (!text.empty()) continue;
    // An empty line starts with a line end, at the text's start or after
    // another line end (but not between the CR and the LF of one).
    for (std::size_t j = 0; j < all.size(); ++j) {
      if (IsBreak(all[j]) && (j == 0 || (IsBreak(all[j - 1]) && !(all[j - 1] == '\r' && all[j] == '\n')))) {
        found[i] = LineAt(j);
        break;
      }
    }
  }
  // Only a line start that holds a text and then ends can match. The places
  // of a first character are found at memchr's speed, once for all the
  // texts that open with it (a file's headings all open with a bracket).
  for (std::size_t first = 0; first < texts.size(); ++first) {
    if (!open[first]) continue;
    const char opening = UpperLetter(texts[first].front());
    const auto opensAlike = [&](std::size_t i) { return open[i] && UpperLetter(texts[i].front()) == opening; };
    std::size_t left = 0;
    for (std::size_t i = first; i < texts.size(); ++i) left += opensAlike(i) ? 1u : 0u;
    for (Occurrences at(all, opening); left > 0 && at.Current() < all.size(); at.Advance()) {
      const std::size_t p = at.Current();
      if (p != 0 && !IsBreak(all[p - 1])) continue;
      for (std::size_t i = first; i < texts.size(); ++i) {
        const std::string_view text = texts[i];
        if (!opensAlike(i) || all.size() - p < text.size()) continue;
        // A longer line is kept cut to the text's length when that is the cut.
        const std::size_t after = p + text.size();
        const bool endsThere = after == all.size() || IsBreak(all[after]) || text.size() == MaxLineLength;
        if (endsThere && EqualIgnoringCase(all.substr(p, text.size()), text)) {
          found[i] = LineAt(p);
          open[i] = false;
          --left;
        }
      }
    }
    for (std::size_t i = first; i < texts.size(); ++i) {
      if (opensAlike(i)) open[i] = false;  // not in the file
    }
  }
  return found;
}

std::string_view LineList::Get(LineNumber index) const {
  if (index < 0 || index >= count_) {
    throw std::out_of_range("line index " + std::to_string(index) + " outside the puzzle file");
  }
  const std::size_t start = LineStart(index);
  return {text_.data() + start, LineEndFrom(start, start + MaxLineLength) - start};
}

}  // namespace kriv
