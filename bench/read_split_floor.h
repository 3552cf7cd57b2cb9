// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_io.h"
#include "puzzle/line_list.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kriv::bench {

// The floor of reading a puzzle file: read whole and split into the kind of
// container the game once kept (the lines back to back in the file's own
// buffer, a length byte a line, an offset every 16 lines), nothing else.
struct FloorSplit {
  std::size_t lines;
  std::size_t marks;
  std::size_t bytes;
};

inline FloorSplit ReadAndSplitLikeTheFloor(const std::string& path) {
  std::string bytes = ReadWholeFile(path, LineList::MaxFileBytes);
  std::vector<std::uint8_t> lengths;
  std::vector<std::uint32_t> blockStarts;
  char* const base = bytes.data();
  const char* p = base;
  const char* end = p + bytes.size();
  std::size_t kept = 0;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const auto length = static_cast<std::size_t>(eol - p) - (eol > p && eol[-1] == '\r' ? 1 : 0);
    if (lengths.size() % 16 == 0) blockStarts.push_back(static_cast<std::uint32_t>(kept));
    std::memmove(base + kept, p, length);
    kept += length;
    lengths.push_back(static_cast<std::uint8_t>(length));
    p = eol + 1;
  }
  bytes.resize(kept);
  return {lengths.size(), blockStarts.size(), bytes.size()};
}

}  // namespace kriv::bench
