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

// Sixteen bytes at a time in the compiler's portable vectors (SSE2 on x86-64,
// NEON on ARM, plain words elsewhere); a lane of a mask is 0 or all ones.
using Mask16 = signed char __attribute__((vector_size(16)));
constexpr std::size_t Width = sizeof(Mask16);

Mask16 Bytes16(const char* p) {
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
std::size_t LanesSet(Mask16 mask) {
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
  const Mask16 here = Bytes16(p);
  const Mask16 lfAfter = Bytes16(p + 1) == Repeat('\n');
  return (here == Repeat('\n')) | ((here == Repeat('\r')) & ~lfAfter);
}

// Whether the byte at j ends a line. A CR LF ends its line at the LF, so
// that each line end is counted once, wherever the text is cut into pieces.
// A window holds the byte after j unless it reaches the text's end.
template <class Window>
bool EndsALine(const Window& window, std::size_t j) {
  const char c = window.At(j);
  return c == '\n' || (c == '\r' && (j + 1 == window.End() || window.At(j + 1) != '\n'));
}

// The line ends among the bytes from .. to - 1 of a window.
template <class Window>
std::size_t CountLineEnds(const Window& window, std::size_t from, std::size_t to) {
  std::size_t total = 0;
  while (to - from >= Width && from + Width < window.End()) {
    Mask16 counters{};
    for (int k = 0; k < 127 && to - from >= Width && from + Width < window.End(); ++k, from += Width) {
      counters -= LineEndsAt(window.Data(from));
    }
    total += SumLanes(counters);
  }
  for (; from < to; ++from) total += EndsALine(window, from) ? 1u : 0u;
  return total;
}

// Where the first CR or LF lies in from .. limit - 1 of a window, or limit.
template <class Window>
std::size_t FirstBreak(const Window& window, std::size_t from, std::size_t limit) {
  for (; limit - from >= Width; from += Width) {
    const Mask16 here = Bytes16(window.Data(from));
    const Mask16 breaks = (here == Repeat('\n')) | (here == Repeat('\r'));
    if (Any(breaks)) return from + FirstLane(breaks);
  }
  for (; from < limit; ++from) {
    if (IsBreak(window.At(from))) return from;
  }
  return limit;
}

// The places of c, or of its other case for a letter, from .. to - 1 of a
// window, in order.
template <class Window>
class Occurrences {
 public:
  Occurrences(const Window& window, std::size_t from, std::size_t to, char c)
      : window_(window),
        to_(to),
        lower_(LowerLetter(c)),
        upper_(UpperLetter(c)),
        atLower_(Next(lower_, from)),
        atUpper_(lower_ == upper_ ? to : Next(upper_, from)) {}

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
    if (from >= to_) return to_;
    const void* found = std::memchr(window_.Data(from), c, to_ - from);
    return found != nullptr ? from + static_cast<std::size_t>(static_cast<const char*>(found) - window_.Data(from))
                            : to_;
  }

  const Window& window_;
  std::size_t to_;
  char lower_;
  char upper_;
  std::size_t atLower_;
  std::size_t atUpper_;
};

}  // namespace

// One pass over the text, a window at a time: the line ends counted, the
// marks set, the places deep inside long lines noted and the texts looked
// for. Each window holds the byte before its first place, and the bytes of
// a line that starts in it, unless it reaches the text's end.
class LineList::Scan {
 public:
  explicit Scan(std::span<const std::string_view> texts) : texts_(texts), found_(texts.size(), -1) {
    for (const std::string_view text : texts) {
      open_.push_back(text.size() <= MaxLineLength && text.find_first_of("\r\n") == std::string_view::npos);
    }
  }

  // Counts the blocks of from .. to - 1, from a mark's place on; false at a
  // byte 0 or a Ctrl-Z, whose place is then Stop().
  bool Count(const Window& window, std::size_t from, std::size_t to) {
    // Sixty-four bytes at a time: line ends are counted lane by lane, and a
    // group is looked at as a whole for a line end and for the bytes that end
    // or spoil the text. Every line longer than the cut covers LongRun whole
    // groups and one more that may fall in the scalar tail, so a run of that
    // many groups without a line end marks where to look for one.
    constexpr std::size_t Group = 4 * Width;
    constexpr std::size_t LongRun = 2;
    static_assert((LongRun + 2) * Group <= MaxLineLength + 1 && AnchorBytes % Group == 0 && AnchorBytes / Width <= 127);
    const auto stopAt = [&](std::size_t place) {
      while (window.At(place) != '\0' && window.At(place) != CtrlZ) ++place;
      stop_ = place;
      return false;
    };
    for (std::size_t block = from; block < to; block += AnchorBytes) {
      anchors_.push_back({static_cast<std::uint32_t>(block), static_cast<LineNumber>(ends_)});
      const std::size_t blockEnd = std::min(to, block + AnchorBytes);
      std::size_t j = block;
      Mask16 counters{};
      for (; j + Group <= blockEnd && j + Group < window.End(); j += Group) {
        Mask16 ends{};
        Mask16 spoilers{};
        for (std::size_t k = j; k < j + Group; k += Width) {
          const Mask16 here = Bytes16(window.Data(k));
          const Mask16 lineEnds = LineEndsAt(window.Data(k));
          counters -= lineEnds;
          ends |= lineEnds;
          spoilers |= (here == Repeat('\0')) | (here == Repeat(CtrlZ));
        }
        if (Any(spoilers)) return stopAt(j);
        if (Any(ends)) {
          run_ = 0;
        } else if (++run_ == LongRun) {
          deepInLine_.push_back(j);
        }
      }
      ends_ += SumLanes(counters);
      for (; j < blockEnd; ++j) {
        if (window.At(j) == '\0' || window.At(j) == CtrlZ) return stopAt(j);
        ends_ += EndsALine(window, j) ? 1u : 0u;
      }
    }
    return true;
  }

  // Looks for the texts still open at the line starts of from .. to - 1,
  // whose marks are set.
  void Search(const Window& window, std::size_t from, std::size_t to, const std::vector<Anchor>& anchors) {
    const auto lineAt = [&](std::size_t place) {
      const Anchor& anchor = anchors[place / AnchorBytes];
      return anchor.endsBefore + static_cast<LineNumber>(CountLineEnds(window, anchor.offset, place));
    };
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (!open_[i] || !texts_[i].empty()) continue;
      // An empty line starts with a line end, at the text's start or after
      // another line end (but not between the CR and the LF of one).
      for (std::size_t j = from; j < to; ++j) {
        if (!IsBreak(window.At(j))) continue;
        if (j == 0 || (IsBreak(window.At(j - 1)) && !(window.At(j - 1) == '\r' && window.At(j) == '\n'))) {
          found_[i] = lineAt(j);
          open_[i] = false;
          break;
        }
      }
    }
    // Only a line start that holds a text and then ends can match. The places
    // of a first character are found at memchr's speed, once for all the
    // texts that open with it (a file's headings all open with a bracket).
    std::vector<bool> done(texts_.size());
    for (std::size_t first = 0; first < texts_.size(); ++first) {
      if (!open_[first] || texts_[first].empty() || done[first]) continue;
      const char opening = UpperLetter(texts_[first].front());
      const auto opensAlike = [&](std::size_t i) {
        return open_[i] && !texts_[i].empty() && UpperLetter(texts_[i].front()) == opening;
      };
      std::size_t left = 0;
      for (std::size_t i = first; i < texts_.size(); ++i) {
        if (opensAlike(i)) {
          done[i] = true;
          ++left;
        }
      }
      for (Occurrences at(window, from, to, opening); left > 0 && at.Current() < to; at.Advance()) {
        const std::size_t p = at.Current();
        if (p != 0 && !IsBreak(window.At(p - 1))) continue;
        for (std::size_t i = first; i < texts_.size(); ++i) {
          const std::string_view text = texts_[i];
          if (!opensAlike(i) || window.End() - p < text.size()) continue;
          // A longer line is kept cut to the text's length when that is the cut.
          const std::size_t after = p + text.size();
          const bool endsThere =
              (after == window.End() ? window.last : IsBreak(window.At(after))) || text.size() == MaxLineLength;
          if (endsThere && EqualIgnoringCase({window.Data(p), text.size()}, text)) {
            found_[i] = lineAt(p);
            open_[i] = false;
            --left;
          }
        }
      }
    }
  }

  [[nodiscard]] const std::vector<Anchor>& Anchors() const { return anchors_; }
  [[nodiscard]] bool Looking() const { return std::find(open_.begin(), open_.end(), true) != open_.end(); }
  [[nodiscard]] std::size_t Ends() const { return ends_; }
  [[nodiscard]] std::size_t Stop() const { return stop_; }
  [[nodiscard]] const std::vector<LineNumber>& Found() const { return found_; }
  [[nodiscard]] const std::vector<std::size_t>& DeepInLine() const { return deepInLine_; }
  std::vector<Anchor> TakeAnchors() { return std::move(anchors_); }

 private:
  std::span<const std::string_view> texts_;
  std::vector<LineNumber> found_;
  std::vector<bool> open_;
  std::size_t ends_ = 0;
  std::vector<Anchor> anchors_;
  std::vector<std::size_t> deepInLine_;  // inside lines that may be longer than the cut
  std::size_t run_ = 0;
  std::size_t stop_ = std::string_view::npos;
};

LineList::LineList(std::size_t pieceBytes)
    : pieceBytes_(std::max(AnchorBytes, pieceBytes / AnchorBytes * AnchorBytes)) {}

LineList::Window LineList::Read(std::size_t from, std::size_t count, std::string& buffer,
                                const std::string& failing) const {
  from = std::min(from, size_);
  if (!file_) return {std::string_view(text_).substr(from, size_ - from), from, true};
  count = std::min(count, size_ - from);
  if (buffer.size() < count) buffer.resize(count);
  // A file cut since it was loaded gives what it still holds.
  const std::size_t got = ReadAt(*file_, from, buffer.data(), count, failing);
  return {std::string_view(buffer.data(), got), from, got < count || from + got == size_};
}

void LineList::LoadFromFile(const std::string& path, std::span<const std::string_view> findAhead) {
  auto [file, size] = OpenRegularFile(path, MaxFileBytes);
  Load({}, std::make_shared<const FileDescriptor>(std::move(file)), size, findAhead, path);
}

void LineList::LoadFromText(std::string text, std::span<const std::string_view> findAhead) {
  const std::size_t size = text.size();
  Load(std::move(text), nullptr, size, findAhead, {});
}

void LineList::Load(std::string text, std::shared_ptr<const FileDescriptor> file, std::size_t size,
                    std::span<const std::string_view> findAhead, const std::string& path) {
  // A line takes at least a byte, so this bounds both the 32-bit offsets and
  // the line numbers; the file cap keeps far below it.
  if (size >= static_cast<std::size_t>(std::numeric_limits<LineNumber>::max())) {
    throw FileError(Tr("file too large"));
  }
  LineList loaded(pieceBytes_);
  loaded.text_ = std::move(text);
  loaded.file_ = std::move(file);
  loaded.size_ = size;
  std::string buffer;
  // A text given whole is one window; a file is read a piece at a time.
  const std::size_t step = loaded.file_ ? pieceBytes_ : std::max<std::size_t>(size, 1);
  for (;;) {
    Scan scan(findAhead);
    char lastByte = '\n';
    bool stopped = false;
    for (std::size_t from = 0; from < loaded.size_; from += step) {
      const std::size_t before = from > 0 ? 1 : 0;
      const Window window = loaded.Read(from - before, before + step + MaxLineLength + 2, buffer, path);
      // A file that shrank while it was read ends where the reading did.
      if (window.last) loaded.size_ = std::min(loaded.size_, window.End());
      const std::size_t to = std::min(loaded.size_, from + step);
      if (to <= from) break;
      if (!scan.Count(window, from, to)) {
        stopped = true;
        break;
      }
      if (scan.Looking()) scan.Search(window, from, to, scan.Anchors());
      lastByte = window.At(to - 1);
    }
    if (stopped) {
      std::string tail;
      const Window at = loaded.Read(scan.Stop(), 1, tail, path);
      if (at.bytes.empty() || at.bytes.front() == '\0') {
        throw FileError(Format(Tr("byte 0 at offset %1: not a text file"), {std::to_string(scan.Stop())}));
      }
      // The text ends at a Ctrl-Z, and what it cut off is given back.
      loaded.size_ = scan.Stop();
      if (!loaded.file_) {
        loaded.text_.resize(loaded.size_);
        if (loaded.text_.capacity() > 2 * loaded.text_.size() + 4096) loaded.text_.shrink_to_fit();
      }
      continue;
    }
    loaded.count_ = static_cast<LineNumber>(scan.Ends() + (loaded.size_ > 0 && !IsBreak(lastByte) ? 1 : 0));
    loaded.anchors_ = scan.TakeAnchors();
    for (const std::size_t place : scan.DeepInLine()) {
      const LineNumber line = loaded.LineAt(place, buffer);
      Window window;
      if (loaded.Locate(line, MaxLineLength + 1, window, buffer).second > MaxLineLength) {
        loaded.longLines_.push_back(line);
      }
    }
    for (std::size_t i = 0; i < findAhead.size(); ++i) loaded.foundAhead_.emplace_back(findAhead[i], scan.Found()[i]);
    break;
  }
  *this = std::move(loaded);
}

void LineList::CheckRange(LineNumber first, LineNumber last) const {
  if (first < 0 || last > count_ || first > last) {
    throw std::out_of_range("lines " + std::to_string(first) + " to " + std::to_string(last) +
                            " outside the puzzle file");
  }
}

LineNumber LineList::LineAt(std::size_t place, std::string& buffer) const {
  const Anchor& anchor = anchors_[std::min(place / AnchorBytes, anchors_.size() - 1)];
  const Window window = Read(anchor.offset, place - anchor.offset + 1, buffer);
  return anchor.endsBefore +
         static_cast<LineNumber>(CountLineEnds(window, anchor.offset, std::min(place, window.End())));
}

std::pair<std::size_t, std::size_t> LineList::Locate(LineNumber index, std::size_t limit, Window& window,
                                                     std::string& buffer) const {
  // The last mark with fewer line ends before it than the line's number
  // lies in an earlier line, and the line starts after the rest of them,
  // before the next mark.
  const auto after = std::upper_bound(anchors_.begin(), anchors_.end(), index - 1,
                                      [](LineNumber ends, const Anchor& anchor) { return ends < anchor.endsBefore; });
  const Anchor& anchor = index == 0 ? anchors_.front() : *(after - 1);
  window = Read(anchor.offset, AnchorBytes + limit + 2, buffer);
  std::size_t start = window.End();
  if (index == 0) {
    start = 0;
  } else {
    auto wanted = static_cast<std::size_t>(index - anchor.endsBefore);
    std::size_t j = anchor.offset;
    for (; j + Width < window.End(); j += Width) {
      const std::size_t found = LanesSet(LineEndsAt(window.Data(j)));
      if (found >= wanted) break;
      wanted -= found;
    }
    for (; j < window.End(); ++j) {
      if (EndsALine(window, j) && --wanted == 0) {
        start = j + 1;
        break;
      }
    }
  }
  start = std::min(start, window.End());  // a file cut since it was loaded
  return {start, FirstBreak(window, start, std::min(window.End(), start + limit)) - start};
}

LineNumber LineList::Find(std::string_view text) const {
  for (const auto& [known, line] : foundAhead_) {
    if (known == text) return line;
  }
  return Search(std::span(&text, 1)).front();
}

std::vector<LineNumber> LineList::Search(std::span<const std::string_view> texts) const {
  Scan scan(texts);
  std::string buffer;
  const std::size_t step = file_ ? pieceBytes_ : std::max<std::size_t>(size_, 1);
  for (std::size_t from = 0; from < size_ && scan.Looking(); from += step) {
    const std::size_t before = from > 0 ? 1 : 0;
    const Window window = Read(from - before, before + step + MaxLineLength + 2, buffer);
    const std::size_t to = std::min(window.End(), from + step);
    if (to <= from) break;
    scan.Search(window, from, to, anchors_);
  }
  return scan.Found();
}

std::string LineList::Get(LineNumber index) const {
  if (index < 0 || index >= count_) {
    throw std::out_of_range("line index " + std::to_string(index) + " outside the puzzle file");
  }
  std::string buffer;
  Window window;
  const auto [start, length] = Locate(index, MaxLineLength, window, buffer);
  return {window.Data(start), length};
}

LineList::Walk::Walk(const LineList& list, LineNumber first) : list_(list) {
  start_ = list_.Locate(first, 0, window_, buffer_).first;
}

void LineList::Walk::Cover(std::size_t from) {
  window_ = list_.Read(from, list_.pieceBytes_ + MaxLineLength + 2, buffer_);
}

std::string_view LineList::Walk::Next() {
  if (end_ != std::string_view::npos) {
    // On past the rest of the line given last, which may run far past the cut.
    std::size_t end = end_;
    while (end >= window_.End() || !IsBreak(window_.At(end))) {
      if (end < window_.End()) end = FirstBreak(window_, end, window_.End());
      if (end < window_.End()) break;
      if (window_.last) break;
      Cover(end);
      if (window_.End() <= end) break;  // a file cut since it was loaded
    }
    if (end + 1 >= window_.End() && !window_.last) Cover(end);
    if (end >= window_.End()) {
      start_ = end;
    } else {
      const bool crLf = window_.At(end) == '\r' && end + 1 < window_.End() && window_.At(end + 1) == '\n';
      start_ = end + (crLf ? 2 : 1);
    }
  }
  if (start_ + MaxLineLength + 2 > window_.End() && !window_.last) Cover(start_);
  if (start_ >= window_.End() || start_ < window_.begin) {
    end_ = start_;
    return {};
  }
  end_ = FirstBreak(window_, start_, std::min(window_.End(), start_ + MaxLineLength));
  return {window_.Data(start_), end_ - start_};
}

}  // namespace kriv
