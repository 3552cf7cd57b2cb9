#include "puzzle/line_list.h"

#include "puzzle/letters.h"
#include "puzzle/read_file.h"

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

  std::vector<std::string> lines;
  std::vector<LineNumber> longLines;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* start = p;
    while (p < end && *p != '\n' && *p != '\r' && *p != '\0') ++p;
    if (p < end && *p == '\0') {
      throw FileError("byte 0 in line " + std::to_string(lines.size() + 1) + ": not a text file");
    }
    if (lines.size() >= static_cast<std::size_t>(std::numeric_limits<LineNumber>::max())) {
      throw FileError("too many lines");
    }
    std::size_t length = static_cast<std::size_t>(p - start);
    if (length > MaxLineLength) {
      longLines.push_back(static_cast<LineNumber>(lines.size()));
      length = MaxLineLength;
    }
    lines.emplace_back(start, length);
    if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
  }
  lines_ = std::move(lines);
  longLines_ = std::move(longLines);
}

LineNumber LineList::Find(std::string_view text) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (EqualIgnoringCase(lines_[i], text)) return static_cast<LineNumber>(i);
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
