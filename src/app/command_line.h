// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_places.h"
#include "base/version.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

// What the command line asks for before any window: play, or print and end.
struct CommandLineAnswer {
  bool Play = true;
  int ExitCode = 0;
  std::string Out;  // for standard output
  std::string Err;  // for standard error, one line
};

inline constexpr int CommandLineUsageError = 2;

// The game's own options (--help, --version) and Qt's, which are left for
// Qt; anything else is an error. The help names the files of this run, and
// --version the release, this one unless told another.
[[nodiscard]] CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& args, const FilePlaces& places,
                                                std::string_view version = ProgramVersion());

// For the program entry: the exit code when the command line ends the run
// before the game starts, after printing what it says.
[[nodiscard]] std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                   std::ostream& err);

}  // namespace kriv
