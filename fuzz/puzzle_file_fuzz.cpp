// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as KRIV.DAT, read as the game reads them: the lines, the
// catalogue, the signature, and a puzzle of every type under every option
// drawn from what was read. All must end without a fault.

#include "base/file_io.h"
#include "base/random.h"
#include "play/round.h"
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
  Round round(clue);
  SeedRandom(static_cast<std::uint32_t>(size));
  for (const PlayOption option : PlayOptions) {
    if (clue.GetOption() != option) clue.ToggleOption(option);
    if (clue.GetOption() != option) std::abort();
    for (int number = 0; number <= TypeCount; ++number) {
      clue.NewPuzzle(PuzzleTypeFrom(number));
      // The round plays whatever the file holds: its answer typed, then the finish and a give-up.
      (void)round.Start();
      for (const char c : clue.GetAnswer()) (void)round.TypeLetter(c);
      (void)round.BeginFinish();
      (void)round.Click(1);
      (void)round.TakeBack();
      (void)round.GiveUp();
    }
  }
  return 0;
}
