// SPDX-License-Identifier: GPL-3.0-or-later
// krivdat: writes, checks and prints the puzzle file of the game.

#include "base/file_io.h"
#include "base/file_places.h"
#include "base/translation.h"
#include "base/version.h"
#include "puzzle/line_list.h"
#include "puzzle_file_tool.h"
#include "ui/platform.h"

#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace kriv;

// Turns a command line into a call of Build, Check or Dump. main sets the language first, because
// the help texts are only marked here and go through Tr when they are printed. It then picks the
// command from the first argument and passes on the rest. The commands read the files, leave
// encoding and checking to the krivdat functions, and print what comes back. Requested text goes
// to standard output and complaints to standard error. The exit code is 0 for success, 1 for a
// fault or a file error and 2 for wrong usage.
constexpr std::string_view MainHelp = TrMark(
    "Usage: krivdat COMMAND ...\n"
    "Writes, checks and prints KRIV.DAT, the puzzle file of Kriv.\n"
    "\n"
    "Commands:\n"
    "  build   encode six answer lists into a puzzle file\n"
    "  check   report every fault of a puzzle file\n"
    "  dump    print the decoded sections of a puzzle file\n"
    "\n"
    "'krivdat --version' prints the version.\n"
    "'krivdat COMMAND --help' tells more.\n");

constexpr std::string_view BuildUsage = TrMark(
    "Usage: krivdat build FIVE SIX SEVEN CLICHE MUSIC MOVIES -o OUTPUT\n"
    "Encodes one plain-text list per puzzle type, in this order, into a puzzle\n"
    "file that the game accepts. A list holds one answer a line; blank lines and\n"
    "lines starting with # are skipped.\n"
    "\n");

constexpr std::string_view BuildSignature = TrMark(
    "\n"
    "Answers are moved where needed so that the file carries its signature.\n"
    "For that the first four lists need answers that start with these letters,\n"
    "in this case: a list written in capitals cannot supply a lower-case one.\n");

constexpr std::string_view BuildFaults = TrMark(
    "\n"
    "Any fault is reported as FILE:LINE: reason, and nothing is written. OUTPUT\n"
    "may not be one of the lists.\n");

// The two krivdat parts take their limits and signature letters from the constants the build
// itself uses, so those numbers need no second copy in the texts above.
std::string BuildHelp() {
  return Tr(BuildUsage) + krivdat::AnswerRulesHelp() + Tr(BuildSignature) + krivdat::SignatureHelp() + Tr(BuildFaults);
}

constexpr std::string_view CheckHelp = TrMark(
    "Usage: krivdat check FILE\n"
    "Reads a puzzle file exactly as the game does and reports every fault: a\n"
    "heading missing or out of order, the signature, a section with fewer than\n"
    "two entries that can be drawn, a line over 255 characters, an entry that\n"
    "breaks the answer rules or would not fit the board, a Ctrl-Z that ends the\n"
    "text early, a UTF-8 byte-order mark and UTF-8 text.\n"
    "\n"
    "Lines are counted from 1, as editors do; the puzzle number the game shows\n"
    "is the line number less one. Exits with 1 when there is a fault.\n");

constexpr std::string_view DumpHelp = TrMark(
    "Usage: krivdat dump FILE\n"
    "Prints each section heading and its decoded entries, one a line, after the\n"
    "puzzle number the game shows for it; only the entries the game can draw.\n"
    "Bytes outside printable ASCII are shown as \\xNN.\n");

// Differs from the 1 of Fail and of reported faults, so a script can tell a mistyped command from
// a bad file.
constexpr int Usage = 2;

bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

int Fail(std::string_view message) {
  std::cerr << "krivdat: " << message << "\n";
  return 1;
}

int UsageError(std::string_view message, std::string_view help) {
  std::cerr << "krivdat: " << message << "\n\n" << help;
  return Usage;
}

// The kind stands between place and message, as in "five.txt:3: warning: ...". A fault of a whole
// file has only the file name as its place.
void PrintFaults(const std::vector<krivdat::Fault>& faults, std::string_view kind = "") {
  for (const auto& fault : faults) std::cerr << fault.where << ": " << kind << fault.message << "\n";
}

int Build(const std::vector<std::string_view>& args) {
  std::vector<std::string> inputs;
  std::string output;
  // Lists and -o may come in any order, and a later -o replaces an earlier one. The word after -o
  // is taken as it stands, so "-o --help" names an output and prints no help.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (IsHelp(args[i])) {
      std::cout << BuildHelp();
      return 0;
    }
    if (args[i] == "-o") {
      if (i + 1 == args.size()) return UsageError(Tr("-o needs a file name"), BuildHelp());
      output = args[++i];
    } else {
      inputs.emplace_back(args[i]);
    }
  }
  // Only the order of the lists tells their types: BuildPuzzleFile pairs list i with
  // PuzzleTypes[i].
  if (inputs.size() != TypeCount) return UsageError(Tr("build takes six lists"), BuildHelp());
  if (output.empty()) return UsageError(Tr("build needs -o OUTPUT"), BuildHelp());
  // Must come before the write, which would replace the list. An output that does not exist yet
  // matches no list and passes.
  if (auto clash = krivdat::OutputOverInput(output, inputs)) return Fail(*clash);

  std::array<krivdat::ListFile, TypeCount> lists;
  try {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      lists[i] = {inputs[i], ReadWholeFile(inputs[i], LineList::MaxFileBytes)};
    }
  } catch (const FileError& e) {
    return Fail(e.what());
  }
  const krivdat::BuildResult result = krivdat::BuildPuzzleFile(lists);
  // Warnings are printed even when the build succeeds, and do not change the exit code.
  PrintFaults(result.warnings, Tr("warning: "));
  if (!result.faults.empty()) {
    PrintFaults(result.faults);
    return 1;
  }
  // Whole or not at all, so a failed build never leaves half a puzzle file.
  try {
    WriteFileAtomically(output, result.puzzleFile);
  } catch (const FileError& e) {
    return Fail(e.what());
  }
  return 0;
}

int Check(const std::vector<std::string_view>& args) {
  // Help counts only as the sole argument: "check --help x" has two and ends as a usage error.
  if (args.size() == 1 && IsHelp(args[0])) {
    std::cout << Tr(CheckHelp);
    return 0;
  }
  if (args.size() != 1) return UsageError(Tr("check takes one file"), Tr(CheckHelp));
  const std::string path(args[0]);
  std::string bytes;
  try {
    bytes = ReadWholeFile(path, LineList::MaxFileBytes);
  } catch (const FileError& e) {
    return Fail(e.what());
  }
  // The bytes are moved, as a large file need not be held twice; the path only names the file in
  // the faults.
  const auto faults = krivdat::CheckPuzzleFile(path, std::move(bytes));
  PrintFaults(faults);
  if (!faults.empty()) {
    std::cerr << Format(TrN("%1 fault\n", "%1 faults\n", faults.size()), {std::to_string(faults.size())});
    return 1;
  }
  std::cout << Format(Tr("%1: no faults\n"), {path});
  return 0;
}

int Dump(const std::vector<std::string_view>& args) {
  if (args.size() == 1 && IsHelp(args[0])) {
    std::cout << Tr(DumpHelp);
    return 0;
  }
  if (args.size() != 1) return UsageError(Tr("dump takes one file"), Tr(DumpHelp));
  // One catch serves both steps, since DumpPuzzleFile throws a load failure as FileError too. The
  // dump is complete before printing starts, so a failure leaves standard output empty.
  try {
    const std::string path(args[0]);
    std::cout << krivdat::DumpPuzzleFile(path, ReadWholeFile(path, LineList::MaxFileBytes));
  } catch (const FileError& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the first message, or that one would miss the player's language. Whatever is
  // passed over is named, and the run goes on.
  for (const std::string& passedOver : UsePlayersLanguage(FindFilePlaces(ui::RunningProgramFile()).LocaleDir))
    std::cerr << "krivdat: " << Format(Tr("not using %1"), {passedOver}) << "\n";
  const std::vector<std::string_view> all(argv + 1, argv + argc);
  if (all.empty()) return UsageError(Tr("no command"), Tr(MainHelp));
  // For "krivdat check a.dat" this holds just a.dat, so each command counts its own arguments
  // only.
  const std::vector<std::string_view> rest(all.begin() + 1, all.end());
  const std::string_view command = all[0];
  if (IsHelp(command)) {
    std::cout << Tr(MainHelp);
    return 0;
  }
  if (command == "--version" || command == "-v") {
    std::cout << "krivdat (Kriv) " << ProgramVersion() << "\n";
    return 0;
  }
  if (command == "build") return Build(rest);
  if (command == "check") return Check(rest);
  if (command == "dump") return Dump(rest);
  return UsageError(Format(Tr("unknown command '%1'"), {command}), Tr(MainHelp));
}
