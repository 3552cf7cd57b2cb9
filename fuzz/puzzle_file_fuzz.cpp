// Any bytes as KRIV.DAT: loading, cataloguing, the signature, drawing under
// every option and the checker must end without a fault.

#include "base/file_io.h"
#include "base/random.h"
#include "puzzle/clue.h"
#include "puzzle_file_tool.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kriv;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)krivdat::CheckPuzzleFile("fuzz", std::string(bytes));

  LineList lines;
  try {
    lines.LoadFromText(std::string(bytes));
  } catch (const FileError&) {
    return 0;
  }
  (void)krivdat::DumpPuzzleFile("fuzz", std::string(bytes));
  IgnoreMessages messages;
  TClueClass clue(lines, messages);
  clue.BuildCatalogue();
  (void)clue.CheckSignature();
  SeedRandom(static_cast<std::uint32_t>(size));
  for (const PlayOption option : PlayOptions) {
    clue.ToggleOption(option);
    for (int number = 0; number <= TypeCount; ++number) {
      clue.NewPuzzle(PuzzleTypeFrom(number));
      clue.NoteWordLength(static_cast<std::uint16_t>(clue.GetDisplay().size()));
      (void)clue.IsSolved(clue.GetDisplay());
      (void)clue.Score();
    }
  }
  return 0;
}
