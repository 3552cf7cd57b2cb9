// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_io.h"
#include "base/no_qt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kriv {

// Line numbers are 32-bit: an author's long word list may pass 32,767 lines,
// and nothing stored on disk depends on their width.
using LineNumber = std::int32_t;

// The lines of a puzzle file, exactly as read. Lines end at CR LF, a lone LF
// or a lone CR; the text ends at the first Ctrl-Z; a line keeps its first
// MaxLineLength characters.
//
// Loading does not keep the file: it reads it a piece at a time, counts the
// line ends and notes where every AnchorBytes-th byte stands in the count,
// so that a start costs little more than the reading and the memory a
// thousandth of the file, however long the list. A line is read from the
// file when it is asked for, by counting from the nearest mark; a file cut
// or changed since gives whatever it holds there, an empty line past its
// end, and never a fault. A text given whole is kept and read alike. Every
// operation is const after loading, so several threads may read one list.
class LineList {
 public:
  static constexpr std::size_t MaxLineLength = 255;
  static constexpr std::size_t MaxFileBytes = 64u << 20;

  LineList() = default;
  // Reads a file in pieces of pieceBytes (a multiple of the marks' spacing),
  // so a test can split a small one.
  explicit LineList(std::size_t pieceBytes);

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
  // Throws std::out_of_range for an index outside 0 .. Count() - 1.
  [[nodiscard]] std::string Get(LineNumber index) const;
  // Calls visit(number, line) for the lines first .. last - 1 in order, at a
  // fraction of the cost of a Get each; the view lasts until visit returns.
  // Throws std::out_of_range as Get does.
  template <class Visit>
  void ForEach(LineNumber first, LineNumber last, Visit&& visit) const;

  // Lines that were cut at MaxLineLength, for the file checker.
  [[nodiscard]] const std::vector<LineNumber>& LongLines() const { return longLines_; }

  // Every AnchorBytes-th byte of the text is marked with the number of line
  // ends before it.
  static constexpr std::size_t AnchorBytes = 1024;

 private:
  static constexpr std::size_t PieceBytes = 256 * AnchorBytes;
  struct Anchor {
    std::uint32_t offset;
    LineNumber endsBefore;
  };
  // The bytes of the text from begin on that one reading gave.
  struct Window {
    std::string_view bytes;
    std::size_t begin = 0;
    bool last = false;  // they reach the text's end
    [[nodiscard]] std::size_t End() const { return begin + bytes.size(); }
    [[nodiscard]] char At(std::size_t place) const { return bytes[place - begin]; }
    [[nodiscard]] const char* Data(std::size_t place) const { return bytes.data() + (place - begin); }
  };
  class Scan;

  // The lines in order from one on, each read as it is asked for.
  class Walk {
   public:
    Walk(const LineList& list, LineNumber first);
    // The next line, cut to MaxLineLength, valid until the next call.
    std::string_view Next();

   private:
    void Cover(std::size_t from);
    const LineList& list_;
    std::string buffer_;
    Window window_;
    std::size_t start_;
    std::size_t end_ = std::string_view::npos;  // where the line given last ends, none yet
  };

  // The bytes from .. from + count - 1 of the text, as many as it holds; a
  // reading from the file keeps them in buffer.
  // A failure to read ends the window there, or with a path names it in a
  // FileError.
  Window Read(std::size_t from, std::size_t count, std::string& buffer, const std::string& failing = {}) const;
  void Load(std::string text, std::shared_ptr<const FileDescriptor> file, std::size_t size,
            std::span<const std::string_view> findAhead, const std::string& path);
  // The line in which the byte at place lies.
  [[nodiscard]] LineNumber LineAt(std::size_t place, std::string& buffer) const;
  // The first line equal to each text, as Find tells it, reading the text
  // anew.
  [[nodiscard]] std::vector<LineNumber> Search(std::span<const std::string_view> texts) const;
  void CheckRange(LineNumber first, LineNumber last) const;
  // Where line index starts in window, read from its nearest mark, and how
  // long it is, looking at most limit bytes on.
  [[nodiscard]] std::pair<std::size_t, std::size_t> Locate(LineNumber index, std::size_t limit, Window& window,
                                                           std::string& buffer) const;

  std::size_t pieceBytes_ = PieceBytes;
  std::string text_;                            // the text, when given whole
  std::shared_ptr<const FileDescriptor> file_;  // or the file it is read from
  std::size_t size_ = 0;                        // up to the first Ctrl-Z
  LineNumber count_ = 0;
  std::vector<Anchor> anchors_;
  std::vector<LineNumber> longLines_;
  std::vector<std::pair<std::string, LineNumber>> foundAhead_;
};

template <class Visit>
void LineList::ForEach(LineNumber first, LineNumber last, Visit&& visit) const {
  CheckRange(first, last);
  if (first == last) return;
  Walk walk(*this, first);
  for (LineNumber i = first; i < last; ++i) visit(i, walk.Next());
}

}  // namespace kriv
