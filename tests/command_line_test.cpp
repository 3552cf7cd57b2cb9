// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kriv {
namespace {

// Checks what the game does with its arguments before any window opens: play on, or print
// something and leave with an exit code. ReadCommandLine takes the arguments without the program's
// name and returns its texts in an answer, while HandleCommandLine takes argc and argv and writes
// to the streams it is given. Installed supplies the file places for most cases, with a check that
// reports every file as absent, so these places never depend on the disk of the machine running
// the tests.
FilePlaces Installed() {
  return FindFilePlaces("/usr/bin/kriv", {"", "/home/ann"}, {"bin", "../share/kriv"},
                        [](const std::string&) { return false; });
}

struct ArgsCase {
  std::vector<std::string_view> args;
  bool play;
  int exitCode;
  std::string err;
};

TEST(CommandLine, OptionsAndTheirAnswers) {
  // An option's value may be the next argument or follow an equals sign, and one dash or two will
  // do. A value is consumed with its option: "xcb" is no stray argument, and the "--version" after
  // it still counts.
  const std::vector<ArgsCase> cases = {
      {{}, true, 0, ""},
      {{"-platform", "offscreen"}, true, 0, ""},
      {{"--style=fusion", "-reverse", "--display", ":1"}, true, 0, ""},
      {{"--help"}, false, 0, ""},
      {{"-h"}, false, 0, ""},
      {{"--version"}, false, 0, ""},
      {{"-platform", "xcb", "--version"}, false, 0, ""},
      {{"--fullscreen"}, false, 2, "kriv: unknown option '--fullscreen'; 'kriv --help' lists the options\n"},
      {{"-"}, false, 2, "kriv: unknown option '-'; 'kriv --help' lists the options\n"},
      {{"KRIV.DAT"}, false, 2, "kriv: unexpected argument 'KRIV.DAT'; 'kriv --help' lists the options\n"},
      {{"-platform"}, false, 2, "kriv: option '-platform' needs a value; 'kriv --help' lists the options\n"},
      // The unknown option is reported even after a good one.
      {{"-reverse", "--bogus", "--help"},
       false,
       2,
       "kriv: unknown option '--bogus'; 'kriv --help' lists the options\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto arg : c.args) shown += std::string(arg) + " ";
    const CommandLineAnswer answer = ReadCommandLine(c.args, Installed());
    EXPECT_EQ(answer.Play, c.play) << shown;
    EXPECT_EQ(answer.ExitCode, c.exitCode) << shown;
    EXPECT_EQ(answer.Err, c.err) << shown;
    // Out has text only when the game neither plays nor refuses the line: "--help" has play false
    // and exit code 0, so an empty Out fails here.
    EXPECT_EQ(answer.Out.empty(), c.play || c.exitCode != 0) << shown;
  }
}

TEST(CommandLine, TheVersionIsTheBuildsOne) {
  // The literals are joined at compile time, so the macro must expand to a quoted string.
  EXPECT_EQ(ReadCommandLine({"--version"}, Installed()).Out, "Kriv " KRIV_TEST_PROJECT_VERSION "\n");
  // Whatever the release, it is the one printed.
  for (const std::string_view version : {"1.0.0", "2.3.4"}) {
    EXPECT_EQ(ReadCommandLine({"-v"}, Installed(), version).Out, "Kriv " + std::string(version) + "\n") << version;
  }
}

TEST(CommandLine, TheHelpNamesTheFilesOfThisRun) {
  const std::string installed = ReadCommandLine({"--help"}, Installed()).Out;
  for (const char* part :
       {"word-puzzle game", "/usr/share/kriv/KRIV.DAT", "/usr/share/kriv/kriv.hlp",
        "/home/ann/.local/share/kriv/KRIV.INI", "/home/ann/.local/share/kriv/KRIV.LNG",
        "/usr/share/kriv/KRIV.de.DAT (not there)",
        "A puzzle file (KRIV.DAT, KRIV.de.DAT, KRIV.fr.DAT) or help file in\n/home/ann/.local/share/kriv/ is played"})
    EXPECT_NE(installed.find(part), std::string::npos) << part << "\n" << installed;

  // A folder name that is not UTF-8 is printed with a replacement character.
  const FilePlaces portable = FindFilePlaces("/games/caf\xE9/kriv", {"", "/home/ann"}, {"bin", "../share/kriv"},
                                             [](const std::string&) { return true; });
  const std::string beside = ReadCommandLine({"-h"}, portable).Out;
  EXPECT_NE(beside.find("beside the program"), std::string::npos) << beside;
  // The lone byte E9 comes back as the three bytes of U+FFFD. The slash also ends the hex escape,
  // which would swallow a following hex digit.
  EXPECT_NE(beside.find("/games/caf\xEF\xBF\xBD/KRIV.INI"), std::string::npos) << beside;
  // Every language's file is there, as `exists` says of every path.
  EXPECT_NE(beside.find("/games/caf\xEF\xBF\xBD/KRIV.fr.DAT\n"), std::string::npos) << beside;
  EXPECT_NE(beside.find("krivdat(1)"), std::string::npos) << beside;
  // With the files found beside the program, the home folder must not be mentioned at all.
  EXPECT_EQ(beside.find(".local"), std::string::npos) << beside;
}

TEST(CommandLine, HandlingPrintsAndSaysWhetherToPlay) {
  std::ostringstream out;
  std::ostringstream err;
  const char* const help[] = {"kriv", "--help"};
  EXPECT_EQ(HandleCommandLine(2, help, out, err), 0);
  EXPECT_NE(out.str().find("Usage: kriv"), std::string::npos);
  const char* const none[] = {"kriv"};
  // An empty optional means play; a number, even 0, is the exit code to leave with.
  EXPECT_EQ(HandleCommandLine(1, none, out, err), std::nullopt);
  const char* const bad[] = {"kriv", "--nope"};
  EXPECT_EQ(HandleCommandLine(2, bad, out, err), CommandLineUsageError);
  // All three calls share this stream, so the exact match also proves that the first two wrote
  // nothing to it.
  EXPECT_EQ(err.str(), "kriv: unknown option '--nope'; 'kriv --help' lists the options\n");
}

}  // namespace
}  // namespace kriv
