#pragma once

#include "puzzle/game_types.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kriv::krivdat {

// One problem found, with where it lies ("5letter.txt:12") and why.
struct Fault {
  std::string where;
  std::string message;
};

// A plain-text list of answers: one a line; blank lines and lines starting
// with # are skipped.
struct ListFile {
  std::string name;
  std::string text;
};

struct BuildResult {
  std::string puzzleFile;  // the bytes of KRIV.DAT, when faults is empty
  std::vector<Fault> faults;
};

// Encodes one list per puzzle type, in type order, into a puzzle file the
// game accepts, moving entries so that the signature lands where the game
// looks for it.
[[nodiscard]] BuildResult BuildPuzzleFile(const std::array<ListFile, TypeCount>& lists);

// Reads a puzzle file as the game does and reports every broken rule. The
// bytes are taken over, as the game's reader keeps its lines in them.
[[nodiscard]] std::vector<Fault> CheckPuzzleFile(const std::string& name, std::string bytes);

// The decoded sections, one entry a line with the puzzle number the game shows.
[[nodiscard]] std::string DumpPuzzleFile(std::string bytes);

// Text safe to print: bytes outside printable ASCII become \xNN.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace kriv::krivdat
