// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/puzzle_language.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

inline constexpr std::string_view PuzzleFileName = "KRIV.DAT";
inline constexpr std::string_view SettingsFileName = "KRIV.INI";
inline constexpr std::string_view HelpFileName = "kriv.hlp";
// The puzzle language the player chose, beside KRIV.INI.
inline constexpr std::string_view LanguageFileName = "KRIV.LNG";
// The help in another language: "kriv.de.hlp" for "de".
[[nodiscard]] std::string HelpFileNameFor(std::string_view language);

// The folder of a program file, with its final "/"; "" when the path has
// none. On Linux ":" and "\" are ordinary characters of a folder name.
[[nodiscard]] std::string ProgramDirOf(std::string_view programFile);

// Portable: a KRIV.DAT lies beside the program (the build tree, an unpacked
// folder), and every file lives there. Installed: the program lies in a bin
// folder without one; the data is shared and read-only, and the player's
// files live in a folder of their own.
enum class RunMode { Portable, Installed };

// Where an installed game keeps its data, seen from the program's folder.
struct InstallLayout {
  std::string BinFolder;    // the name of the program's folder
  std::string DataFromBin;  // the shared data folder, relative to the program's folder
  // The translations, likewise.
  std::string LocaleFromBin = "../share/locale";
};
// The layout this build installs.
[[nodiscard]] InstallLayout BuiltInstallLayout();

struct UserEnvironment {
  std::string XdgDataHome;  // as set; ignored unless an absolute path
  std::string Home;
  std::vector<std::string> Languages = {};  // best first; none for English
};
// $XDG_DATA_HOME and $HOME, or the password entry's home when $HOME is unset
// or not an absolute path, and the languages gettext would choose.
[[nodiscard]] UserEnvironment ReadUserEnvironment();

struct FilePlaces {
  RunMode Mode = RunMode::Portable;
  std::string ProgramDir;  // each folder ends with its "/"
  std::string SharedDir;   // the installed KRIV.DAT and help files; the program's folder when portable
  std::string PlayerDir;   // KRIV.INI and the player's own files; the program's folder when portable
  std::string PuzzleFile;  // full paths of the files in use
  // The help in the first of the player's languages that has one, else
  // kriv.hlp; in each language the player's own copy before the shared one.
  std::string HelpFile;
  std::string SettingsFile;
  // The translations: a "locale" folder beside the program, or the system's
  // one in the install's prefix.
  std::string LocaleDir;
  // Help files there but not read (another user's, in a folder others may
  // write): each path and why, for the game to tell.
  std::vector<std::string> PassedOver = {};
  // Each language's puzzle file, the player's own copy before the shared
  // one; empty for a language whose file is not there. English's is always
  // named, as the game cannot start without it.
  std::array<std::string, PuzzleLanguageCount> PuzzleFiles = {};
  // The puzzle language the player chose, beside KRIV.INI.
  std::string LanguageFile = {};

  // How a message names the puzzle file: its bare name beside the program,
  // its full path once installed, where more than one may be in play, shown
  // as PathForDisplay shows it.
  [[nodiscard]] std::string PuzzleFileInMessages() const;
  // The puzzles of this language from now on, or English's where it has none.
  PuzzleLanguage UsePuzzles(PuzzleLanguage language);
};

// Whether anything at all (a file, a folder, a dangling link) lies at a path.
using PathExists = std::function<bool(const std::string&)>;

// Why a file of text from outside may not be read, as ReadOutsideText
// refuses it; nothing when it may.
using OutsideTextCheck = std::function<std::optional<std::string>(const std::string&)>;

// A help file that `check` refuses is passed over for the next one of the
// player's languages, and at last the shared English.
[[nodiscard]] FilePlaces FindFilePlaces(std::string_view programFile, const UserEnvironment& user,
                                        const InstallLayout& layout, const PathExists& exists,
                                        const OutsideTextCheck& check = {});
// The check of this process: ReadOutsideText's rule, the file in its folder.
[[nodiscard]] std::optional<std::string> OutsideTextFault(const std::string& path);
// The same for this process, this build's layout and the real file system.
[[nodiscard]] FilePlaces FindFilePlaces(std::string_view programFile);

}  // namespace kriv
