// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of `krivdat check` as a process of its own, so that it pays the
// start, the loader and the page faults that the command pays:
//
//   build/bench/kriv_check_floor FILE
//
// reads FILE and splits it into lines as the floor of kriv_puzzle_bench
// does, and prints the number of lines, of marks and of bytes kept.

#include "base/file_io.h"
#include "read_split_floor.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kriv_check_floor FILE\n");
    return 2;
  }
  try {
    const auto split = kriv::bench::ReadAndSplitLikeTheFloor(argv[1]);
    std::printf("%zu %zu %zu\n", split.lines, split.marks, split.bytes);
  } catch (const kriv::FileError& e) {
    std::fprintf(stderr, "kriv_check_floor: %s\n", e.what());
    return 1;
  }
  return 0;
}
