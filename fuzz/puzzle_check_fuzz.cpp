// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a puzzle file handed to krivdat: the checker and the dump
// must end without a fault; the dump refuses a file that is not text with
// the same FileError that krivdat reports. A file the checker passes is one
// the game starts with and draws every type from, and a file whose signature
// the game refuses is one the checker reports.

#include "base/file_io.h"
#include "base/random.h"
#include "puzzle/clue.h"
#include "puzzle_file_tool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Counts the warnings a draw gives instead of a puzzle.
class CountingMessages final : public kriv::MessageTarget {
 public:
  void PutMessage(std::string_view, kriv::MessageKind, kriv::MessageButtons, std::int32_t) override { ++count; }
  int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kriv;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool passes = krivdat::CheckPuzzleFile("fuzz", std::string(bytes)).empty();
  try {
    (void)krivdat::DumpPuzzleFile("fuzz", std::string(bytes));
  } catch (const FileError&) {
    if (passes) std::abort();
    return 0;
  }
  LineList lines;
  lines.LoadFromText(std::string(bytes));
  CountingMessages messages;
  TClueClass clue(lines, messages);
  clue.BuildCatalogue();
  if (passes && !clue.CheckSignature()) std::abort();
  if (!passes) return 0;
  SeedRandom(static_cast<std::uint32_t>(size));
  for (const PuzzleType t : PuzzleTypes) {
    clue.NewPuzzle(t);
    if (messages.count != 0 || clue.GetAnswer().empty()) std::abort();
  }
  return 0;
}
