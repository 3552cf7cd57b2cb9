// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "base/path_display.h"
#include "base/translation.h"
#include "ui/platform.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace kriv {
namespace {

// One option Qt handles for itself, named without its dashes. takesValue says that the argument
// after it may belong to it, so ReadCommandLine can step over both and not refuse the value as a
// stray argument.
struct QtOption {
  std::string_view name;
  bool takesValue;
};

// Qt reads these itself, with one dash or two.
constexpr std::array QtOptions = {
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"session", true},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"name", true},
    QtOption{"title", true},
    QtOption{"reverse", false},
    QtOption{"widgetcount", false},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
    QtOption{"sync", false},
};

// The name is compared without its dashes and up to the first "=", so "-style", "--style" and
// "--style=fusion" all find "style". The result points into the static table and stays valid for
// the whole run; null means the argument is not one of Qt's.
const QtOption* FindQtOption(std::string_view arg) {
  // The length is tested first, since arg[1] is read on the next line. A lone "-" therefore ends
  // here as no option.
  if (arg.size() < 2 || arg[0] != '-') return nullptr;
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  for (const QtOption& option : QtOptions)
    if (option.name == arg.substr(0, arg.find('='))) return &option;
  return nullptr;
}

std::string HelpText(const FilePlaces& places) {
  // TRANSLATORS: keep the lines under 80 characters.
  std::string text =
      Tr("Usage: kriv [--help | --version]\n"
         "Kriv is a word-puzzle game: rebuild a hidden word or phrase from its\n"
         "letters, scrambled word by word on a grid of 50 letter buttons. Puzzles\n"
         "are 5, 6 and 7 letter words, sayings and cliches, song titles and film\n"
         "titles, played Standard, De-Vowel, Wild Card or Hangman.\n");
  text += "\n";
  text +=
      Tr("Options:\n"
         "  -h, --help     print this help and exit\n"
         "  -v, --version  print the version and exit\n"
         "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are\n"
         "passed on to Qt.\n");
  text += "\n";
  switch (places.Mode) {
    case RunMode::Portable:
      text += Tr("Files, all beside the program (a KRIV.DAT lies there):\n");
      break;
    case RunMode::Installed:
      text += Tr("Files (installed):\n");
      break;
  }
  // The paths line up after the longest label, in any language.
  const std::array<std::string, PuzzleLanguageCount> puzzleLabels = {Tr("English puzzles"), Tr("German puzzles"),
                                                                     Tr("French puzzles")};
  // The order counts: the calls of line below pick these labels by position.
  const std::array<std::string, 3> labels = {Tr("help"), Tr("statistics, settings"), Tr("puzzle language")};
  std::size_t room = 0;
  // Braces around the two addresses need both arrays to be of one type, so this loop compiles only
  // while PuzzleLanguageCount is 3, like the number of labels here. The added 1 keeps a space
  // after the longest label: "statistics, settings" has 20 characters, so room is 21 and "help" is
  // followed by 17 spaces.
  for (const auto* group : {&puzzleLabels, &labels})
    for (const std::string& label : *group) room = std::max(room, CharacterCount(label) + 1);
  // Characters are counted, not bytes, since a translated letter may take several bytes. The
  // subtraction is unsigned, so a label printed here must be in one of the two arrays measured
  // above.
  const auto line = [&](const std::string& label, const std::string& path) {
    text += "  " + label + std::string(room - CharacterCount(label), ' ') + path + "\n";
  };
  for (const PuzzleLanguage language : PuzzleLanguages) {
    const std::string& file = places.PuzzleFiles[Index(language)];
    // Where a language's file would lie, when this game has none for it.
    line(puzzleLabels[Index(language)],
         file.empty() ? Format(Tr("%1 (not there)"), {PathForDisplay(places.SharedDir + PuzzleFileNameFor(language))})
                      : PathForDisplay(file));
  }
  line(labels[0], PathForDisplay(places.HelpFile));
  // An empty settings or language path is shown as this text, not as a blank.
  const std::string noHome = Tr("(no home folder)");
  line(labels[1], places.SettingsFile.empty() ? noHome : PathForDisplay(places.SettingsFile));
  line(labels[2], places.LanguageFile.empty() ? noHome : PathForDisplay(places.LanguageFile));
  text +=
      Tr("The puzzles are those of the game's language, English where it has\n"
         "none, until another is chosen from the menu (Puzzle language); the\n"
         "choice is kept in the puzzle language file.\n");
  switch (places.Mode) {
    case RunMode::Portable:
      text +=
          Tr("To play puzzles of your own, make a puzzle file with krivdat(1) and\n"
             "put it in the place of the language's file.\n");
      break;
    case RunMode::Installed:
      text += Format(Tr("A puzzle file (KRIV.DAT, KRIV.de.DAT, KRIV.fr.DAT) or help file in\n"
                        "%1 is played in place of the installed one;\n"
                        "krivdat(1) writes and checks puzzle files.\n"),
                     {PathForDisplay(places.PlayerDir)});
      break;
  }
  text += "\n" + Tr("See kriv(6).\n");
  return text;
}

}  // namespace

// Arguments are judged from left to right, and the first one that settles the matter ends the
// reading: "--version foo" prints the version, while "foo --version" is an error. The game starts
// when every argument was Qt's or there was none.
CommandLineAnswer ReadCommandLine(const std::vector<std::string_view>& args, const FilePlaces& places,
                                  std::string_view version) {
  const auto usage = [](std::string line) {
    return CommandLineAnswer{
        false, CommandLineUsageError, {}, "kriv: " + Format(Tr("%1; 'kriv --help' lists the options\n"), {line})};
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") return {false, 0, HelpText(places), {}};
    if (arg == "-v" || arg == "--version") return {false, 0, "Kriv " + std::string(version) + "\n", {}};
    if (const QtOption* option = FindQtOption(arg); option != nullptr) {
      if (option->takesValue && arg.find('=') == std::string_view::npos) {
        // Nothing follows, so the value is missing. An option written with "=" carries its own
        // value and does not come here.
        if (i + 1 == args.size()) return usage(Format(Tr("option '%1' needs a value"), {arg}));
        // The value is skipped unread, even when it begins with a dash: in "-title --help" the
        // second word is a title, not a call for help.
        ++i;
      }
      continue;
    }
    // An empty argument must be ruled out before its first character is read; it is then reported
    // as unexpected below.
    if (!arg.empty() && arg[0] == '-') return usage(Format(Tr("unknown option '%1'"), {arg}));
    return usage(Format(Tr("unexpected argument '%1'"), {arg}));
  }
  // A default answer has Play set and nothing to print.
  return {};
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Without arguments the game's files need not be looked up here. The test also keeps argv + 1
  // from passing argv + argc when argc is 0.
  if (argc <= 1) return std::nullopt;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const CommandLineAnswer answer = ReadCommandLine(args, FindFilePlaces(ui::RunningProgramFile()));
  // Both texts are flushed before returning, as the caller may end the process on the exit code.
  out << answer.Out << std::flush;
  err << answer.Err << std::flush;
  if (answer.Play) return std::nullopt;
  return answer.ExitCode;
}

}  // namespace kriv
