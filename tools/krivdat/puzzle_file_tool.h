// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "puzzle/game_types.h"

#include <array>
#include <optional>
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
  std::vector<Fault> warnings;  // worth a look, but the file is written all the same
};

// Encodes one list per puzzle type, in type order, into a puzzle file the
// game accepts, moving entries so that the signature lands where the game
// looks for it.
[[nodiscard]] BuildResult BuildPuzzleFile(const std::array<ListFile, TypeCount>& lists);

// A section of one entry would give the same puzzle every time.
inline constexpr int MinDrawableEntries = 2;

// The rules a list's answers must keep, for the tool's help.
[[nodiscard]] std::string AnswerRulesHelp();

// The letters each signed list must supply, for the tool's help.
[[nodiscard]] std::string SignatureHelp();

// Why writing output would destroy one of the inputs (the same file under
// any name or link), or nothing when it would not.
[[nodiscard]] std::optional<std::string> OutputOverInput(const std::string& output,
                                                         const std::vector<std::string>& inputs);

// Reads a puzzle file as the game does and reports every broken rule. The
// bytes are taken over, as the game's reader keeps its lines in them.
[[nodiscard]] std::vector<Fault> CheckPuzzleFile(const std::string& name, std::string bytes);

// The decoded sections, one entry a line with the puzzle number the game
// shows; only the entries the game can draw. Throws FileError naming the
// file when the game could not load it.
[[nodiscard]] std::string DumpPuzzleFile(const std::string& name, std::string bytes);

// Text safe to print: bytes outside printable ASCII become \xNN.
[[nodiscard]] std::string Printable(std::string_view text);

}  // namespace kriv::krivdat
