// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as KRIV.DAT, read as the game reads them: the lines, the
// catalogue, the signature, and a puzzle of every type under every option
// drawn from what was read. All must end without a fault.

#include "base/file_io.h"
#include "base/random.h"
#include "puzzle/clue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kriv;
  LineList lines;
  try {
    lines.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const FileError&) {
    return 0;
  }
  IgnoreMessages messages;
  TClueClass clue(lines, messages);
  clue.BuildCatalogue();
  (void)clue.CheckSignature();
  SeedRandom(static_cast<std::uint32_t>(size));
  for (const PlayOption option : PlayOptions) {
    if (clue.GetOption() != option) clue.ToggleOption(option);
    if (clue.GetOption() != option) std::abort();
    for (int number = 0; number <= TypeCount; ++number) {
      clue.NewPuzzle(PuzzleTypeFrom(number));
      clue.NoteWordLength(static_cast<std::uint16_t>(clue.GetDisplay().size()));
      (void)clue.IsSolved(clue.GetDisplay());
      (void)clue.Score();
    }
  }
  return 0;
}
