#include "puzzle/line_list.h"

#include "base/file_io.h"
#include "base/letters.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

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

}  // namespace

void LineList::LoadFromFile(const std::string& path) { LoadFromText(ReadWholeFile(path, MaxFileBytes)); }

void LineList::LoadFromText(std::string_view text) {
  if (const void* stop = std::memchr(text.data(), CtrlZ, text.size())) {
    text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(stop) - text.data()));
  }
  if (const void* zero = std::memchr(text.data(), '\0', text.size())) {
    throw FileError("byte 0 at offset " + std::to_string(static_cast<const char*>(zero) - text.data()) +
                    ": not a text file");
  }
  // Puzzle lines run to some ten bytes; reserving for that spares a large
  // file most of the vector's regrowth, and a bad guess costs only speed.
  const std::size_t expected = text.size() / 8 + 1;
  std::vector<std::string> lines;
  std::vector<std::uint8_t> lengths;
  std::vector<LineNumber> longLines;
  lines.reserve(expected);
  lengths.reserve(expected);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lf == nullptr) lf = end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
    const char* lineEnd = cr != nullptr ? cr : lf;

    std::size_t length = static_cast<std::size_t>(lineEnd - p);
    if (length > MaxLineLength) {
      longLines.push_back(static_cast<LineNumber>(lines.size()));
      length = MaxLineLength;
    }
    if (lines.size() == static_cast<std::size_t>(std::numeric_limits<LineNumber>::max())) {
      throw FileError("too many lines");
    }
    lines.emplace_back(p, length);
    lengths.push_back(static_cast<std::uint8_t>(length));

    p = lineEnd + 1;
    if (cr != nullptr && p < end && *p == '\n') ++p;  // CR LF is one line end
  }
  lines_ = std::move(lines);
  lengths_ = std::move(lengths);
  longLines_ = std::move(longLines);
}

LineNumber LineList::Find(std::string_view text) const {
  if (text.size() > MaxLineLength) return -1;
  const auto length = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < lengths_.size(); ++i) {
    if (lengths_[i] == length && EqualIgnoringCase(lines_[i], text)) return static_cast<LineNumber>(i);
  }
  return -1;
}

const std::string& LineList::Get(LineNumber index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) {
    throw std::out_of_range("line index " + std::to_string(index) + " outside the puzzle file");
  }
  return lines_[static_cast<std::size_t>(index)];
}

}  // namespace kriv
