// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kriv {

// Line numbers are 32-bit: an author's long word list may pass 32,767 lines,
// and nothing stored on disk depends on their width.
using LineNumber = std::int32_t;

// The lines of a puzzle file, kept exactly as read and never changed after
// loading. Lines end at CR LF, a lone LF or a lone CR; the text ends at the
// first Ctrl-Z; a line keeps its first MaxLineLength characters.
//
// Loading does not split the file into lines: it counts the line ends and
// notes where every 256th byte of the file stands in the count, so that a start
// costs little more than the reading even for a long list, and a line is
// found when it is asked for. Every operation is const after loading, so
// several threads may read one list.
class LineList {
 public:
  static constexpr std::size_t MaxLineLength = 255;
  static constexpr std::size_t MaxFileBytes = 64u << 20;

  // Replaces the contents only when the whole file was read; throws
  // FileError otherwise, and for a byte 0, which marks a damaged file. The
  // texts of findAhead are looked for as part of the load, on whatever
  // thread loads, so that Find answers them at once.
  void LoadFromFile(const std::string& path, std::span<const std::string_view> findAhead = {});
  // Keeps the lines inside the given bytes, so a file moved in costs its own
  // size and little more.
  void LoadFromText(std::string text, std::span<const std::string_view> findAhead = {});

  // The first line equal to text, ASCII letters compared without case; -1 if none.
  [[nodiscard]] LineNumber Find(std::string_view text) const;
  [[nodiscard]] LineNumber Count() const { return count_; }
  // Throws std::out_of_range for an index outside 0 .. Count() - 1. The view
  // lasts until the next load.
  [[nodiscard]] std::string_view Get(LineNumber index) const;
  // Calls visit(number, line) for the lines first .. last - 1 in order, at a
  // fraction of the cost of a Get each; throws std::out_of_range as Get does.
  template <class Visit>
  void ForEach(LineNumber first, LineNumber last, Visit&& visit) const;

  // Lines that were cut at MaxLineLength, for the file checker.
  [[nodiscard]] const std::vector<LineNumber>& LongLines() const { return longLines_; }

 private:
  // Every AnchorBytes-th byte of the text, with the number of line ends
  // before it: a line is then found by counting from the nearest one.
  static constexpr std::size_t AnchorBytes = 256;
  struct Anchor {
    std::uint32_t offset;
    LineNumber endsBefore;
  };

  struct Tally {
    std::size_t ends = 0;
    std::vector<Anchor> anchors;
    std::vector<std::size_t> deepInLine;  // inside lines that may be longer than the cut
    std::size_t stop = std::string_view::npos;
  };
  // Counts the line ends of text up to its first byte 0 or Ctrl-Z, whose
  // place it gives as stop.
  static Tally CountLines(std::string_view text);

  // The first line equal to each text, as Find tells it.
  [[nodiscard]] std::vector<LineNumber> Search(std::span<const std::string_view> texts) const;
  void CheckRange(LineNumber first, LineNumber last) const;
  [[nodiscard]] std::size_t LineStart(LineNumber index) const;
  [[nodiscard]] LineNumber LineAt(std::size_t lineStart) const;
  // Where the line starting at start ends (its first CR or LF, or the end of
  // the text), looking no further than limit.
  [[nodiscard]] std::size_t LineEndFrom(std::size_t start, std::size_t limit) const;
  [[nodiscard]] std::size_t NextLineStart(std::size_t lineEnd) const;

  std::string text_;
  LineNumber count_ = 0;
  std::vector<Anchor> anchors_;
  std::vector<LineNumber> longLines_;
  std::vector<std::pair<std::string, LineNumber>> foundAhead_;
};

template <class Visit>
void LineList::ForEach(LineNumber first, LineNumber last, Visit&& visit) const {
  CheckRange(first, last);
  if (first == last) return;
  std::size_t start = LineStart(first);
  for (LineNumber i = first; i < last; ++i) {
    const std::size_t end = LineEndFrom(start, text_.size());
    visit(i, std::string_view(text_.data() + start, std::min(end - start, MaxLineLength)));
    start = NextLineStart(end);
  }
}

}  // namespace kriv
