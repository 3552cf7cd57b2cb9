// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a puzzle file handed to krivdat: the checker and the dump
// must end without a fault; the dump refuses a file that is not text with
// the same FileError that krivdat reports.

#include "base/file_io.h"
#include "puzzle_file_tool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)kriv::krivdat::CheckPuzzleFile("fuzz", std::string(bytes));
  try {
    (void)kriv::krivdat::DumpPuzzleFile("fuzz", std::string(bytes));
  } catch (const kriv::FileError&) {
  }
  return 0;
}
