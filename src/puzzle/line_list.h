// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

// Line numbers are 32-bit: an author's long word list may pass 32,767 lines,
// and nothing stored on disk depends on their width.
using LineNumber = std::int32_t;

// The lines of a puzzle file, kept exactly as read and never changed after
// loading. Lines end at CR LF, a lone LF or a lone CR; the text ends at the
// first Ctrl-Z; a line keeps its first MaxLineLength characters.
class LineList {
 public:
  static constexpr std::size_t MaxLineLength = 255;
  static constexpr std::size_t MaxFileBytes = 64u << 20;

  // Replaces the contents only when the whole file was read; throws
  // FileError otherwise, and for a byte 0, which marks a damaged file.
  void LoadFromFile(const std::string& path);
  // Keeps the lines inside the given bytes, so a file moved in costs its own
  // size and little more.
  void LoadFromText(std::string text);

  // The first line equal to text, ASCII letters compared without case; -1 if none.
  [[nodiscard]] LineNumber Find(std::string_view text) const;
  [[nodiscard]] LineNumber Count() const { return static_cast<LineNumber>(lengths_.size()); }
  // Throws std::out_of_range for an index outside 0 .. Count() - 1. The view
  // lasts until the next load.
  [[nodiscard]] std::string_view Get(LineNumber index) const;

  // Lines that were cut at MaxLineLength, for the file checker.
  [[nodiscard]] const std::vector<LineNumber>& LongLines() const { return longLines_; }

 private:
  // Lines of a few bytes each are the common case: a string object a line
  // would cost many times the file, so the kept characters of all lines lie
  // back to back in one buffer, with one length byte a line and the offset of
  // every BlockLines-th line. A file of bare line feeds then costs little more
  // than its own size too.
  static constexpr std::size_t BlockLines = 16;

  std::string text_;
  std::vector<std::uint8_t> lengths_;
  std::vector<std::uint32_t> blockStarts_;
  std::vector<LineNumber> longLines_;
};

}  // namespace kriv
