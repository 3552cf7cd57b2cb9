// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_places.h"

#include "base/file_io.h"
#include "base/languages.h"
#include "base/path_display.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace kriv {
namespace {

// Works out which folders and files a run of the game uses, from the program's path, the user's
// environment and an install layout. The long FindFilePlaces settles the mode first, then the
// folders, then the files, because each step builds on the one before. Path handling here is plain
// text work on folders that end in "/". The disk is consulted through the two callbacks, which the
// short overload fills with lstat and OutsideTextFault. UsePuzzles later switches the puzzle file
// among the paths found at the start.
bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// An empty path would turn into "/", the root, so PlayerDataDir passes only paths it has found
// absolute.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The folder's own name, so "/usr/bin/" gives "bin".
std::string_view LastPart(std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  const std::size_t slash = folder.rfind('/');
  return slash == std::string_view::npos ? folder : folder.substr(slash + 1);
}

// "/usr/bin/" + "../share/kriv" gives "/usr/share/kriv/": the path is taken
// apart by its text, so a staged or moved tree resolves where it lies.
std::string Join(const std::string& folder, std::string_view relative) {
  // The folder must already end in "/", as each part is simply appended; the result ends in one
  // too.
  std::string path = folder;
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // The search starts before the closing "/": in "/usr/bin/" (9 characters) it starts at 7,
      // finds the "/" at 4 and leaves "/usr/". For "/" it finds that same slash, so ".." at the
      // root stays there.
      const std::size_t cut = path.rfind('/', path.size() >= 2 ? path.size() - 2 : 0);
      if (cut != std::string::npos) path.erase(cut + 1);
      continue;
    }
    path += std::string(part) + '/';
  }
  return path;
}

// An empty result means there is no place for the player's files, and FindFilePlaces then leaves
// the settings and language paths empty.
std::string PlayerDataDir(const UserEnvironment& user) {
  if (IsAbsolute(user.XdgDataHome)) return WithSlash(user.XdgDataHome) + "kriv/";
  if (IsAbsolute(user.Home)) return WithSlash(user.Home) + ".local/share/kriv/";
  return {};
}

}  // namespace

std::string HelpFileNameFor(std::string_view language) { return "kriv." + std::string(language) + ".hlp"; }

std::string ProgramDirOf(std::string_view programFile) {
  const std::size_t slash = programFile.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(programFile.substr(0, slash + 1));
}

std::string FilePlaces::PuzzleFileInMessages() const {
  switch (Mode) {
    case RunMode::Portable:
      // For a bare name rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
      return PuzzleFile.substr(PuzzleFile.rfind('/') + 1);
    case RunMode::Installed:
      return PathForDisplay(PuzzleFile);
  }
  return PathForDisplay(PuzzleFile);
}

// Callers need the returned language, not the one they asked for, to know which puzzles PuzzleFile
// now holds.
PuzzleLanguage FilePlaces::UsePuzzles(PuzzleLanguage language) {
  // Places named by hand (a test, a caller of its own) may name only the one file.
  std::string& english = PuzzleFiles[Index(PuzzleLanguage::English)];
  // Must come before PuzzleFile is overwritten below, or the English path would be lost for later
  // calls.
  if (english.empty()) english = PuzzleFile;
  if (PuzzleFiles[Index(language)].empty()) language = PuzzleLanguage::English;
  PuzzleFile = PuzzleFiles[Index(language)];
  return language;
}

InstallLayout BuiltInstallLayout() {
  // Filled by position, so the order must match the fields of InstallLayout.
  return {KRIV_INSTALL_BIN_FOLDER, KRIV_INSTALL_DATA_FROM_BIN, KRIV_INSTALL_LOCALE_FROM_BIN};
}

UserEnvironment ReadUserEnvironment() {
  UserEnvironment user;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) user.XdgDataHome = xdg;
  // A relative HOME would put the player's files wherever the game happens
  // to be started from; the password entry knows the real home.
  if (const char* home = std::getenv("HOME"); home != nullptr && IsAbsolute(home)) {
    user.Home = home;
  } else if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    // The entry belongs to the C library and may be overwritten by a later lookup, so the home is
    // copied.
    user.Home = entry->pw_dir;
  }
  user.Languages = PreferredLanguages();
  return user;
}

std::optional<std::string> OutsideTextFault(const std::string& path) {
  try {
    // Opened only to see whether it throws; the descriptor closes again at the end of this
    // statement.
    static_cast<void>(OpenOutsideText(FolderOf(path), path.substr(path.rfind('/') + 1)));
  } catch (const FileError& error) {
    // A missing file is no fault, so it is not reported to the player as one passed over.
    if (error.Code() != ENOENT) return PathForDisplay(error.what());
  }
  return std::nullopt;
}

FilePlaces FindFilePlaces(std::string_view programFile, const UserEnvironment& user, const InstallLayout& layout,
                          const PathExists& exists, const OutsideTextCheck& check) {
  FilePlaces places;
  places.ProgramDir = ProgramDirOf(programFile);
  // For "/usr/bin/kriv" the folder is "/usr/bin/", whose last part "bin" must equal BinFolder. A
  // KRIV.DAT beside the program makes it portable even there.
  const bool installed = !exists(places.ProgramDir + std::string(PuzzleFileName)) && !places.ProgramDir.empty() &&
                         LastPart(places.ProgramDir) == layout.BinFolder;
  if (!installed) {
    places.Mode = RunMode::Portable;
    places.SharedDir = places.ProgramDir;
    places.PlayerDir = places.ProgramDir;
    places.LocaleDir = places.ProgramDir + "locale/";
  } else {
    places.Mode = RunMode::Installed;
    places.SharedDir = Join(places.ProgramDir, layout.DataFromBin);
    places.PlayerDir = PlayerDataDir(user);
    places.LocaleDir = Join(places.ProgramDir, layout.LocaleFromBin);
  }
  // The player's own copy, when there is one, in place of the shared file.
  const auto own = [&](std::string_view name) -> std::optional<std::string> {
    std::string path = places.PlayerDir + std::string(name);
    // With an empty PlayerDir the path would be a bare name, looked up in the current folder. In
    // portable mode both folders are the same, so there is no separate copy to prefer.
    if (places.Mode == RunMode::Installed && !places.PlayerDir.empty() && exists(path)) return path;
    return std::nullopt;
  };
  // Names the shared path without checking that it exists, so PuzzleFile is never empty.
  const auto pick = [&](std::string_view name) { return own(name).value_or(places.SharedDir + std::string(name)); };
  places.PuzzleFile = pick(PuzzleFileName);
  for (const PuzzleLanguage language : PuzzleLanguages) {
    const std::string name = PuzzleFileNameFor(language);
    const std::string shared = places.SharedDir + name;
    // Unlike pick, leaves the path empty when neither copy exists, which is how UsePuzzles knows
    // to fall back to English.
    places.PuzzleFiles[Index(language)] = own(name).value_or(exists(shared) ? shared : std::string());
  }
  places.PuzzleFiles[Index(PuzzleLanguage::English)] = places.PuzzleFile;
  // The first help there that may be read: each language's own copy, then
  // its shared one; a language without a help of its own reads the English.
  const auto usable = [&](const std::string& path) {
    // A default-constructed check is empty and would throw if called, so without one every file
    // counts as usable.
    const std::optional<std::string> fault = check ? check(path) : std::nullopt;
    if (fault) places.PassedOver.push_back(*fault);
    return !fault;
  };
  // Languages "de_AT", "de" give kriv.de_AT.hlp, kriv.de.hlp and finally kriv.hlp.
  std::vector<std::string> names;
  for (const std::string& language : user.Languages) names.push_back(HelpFileNameFor(language));
  names.emplace_back(HelpFileName);
  // Stands when the loop finds no usable help, so the path is always named.
  places.HelpFile = places.SharedDir + std::string(HelpFileName);
  for (const std::string& name : names) {
    const std::optional<std::string> ownPath = own(name);
    // Existence is tested before usable, as usable records each refusal in PassedOver.
    if (ownPath && usable(*ownPath)) {
      places.HelpFile = *ownPath;
      break;
    }
    const std::string shared = places.SharedDir + name;
    if (exists(shared) && usable(shared)) {
      places.HelpFile = shared;
      break;
    }
  }
  // Left empty without a player's folder, since a bare file name would land in the current folder.
  places.SettingsFile = places.PlayerDir.empty() ? std::string() : places.PlayerDir + std::string(SettingsFileName);
  places.LanguageFile = places.PlayerDir.empty() ? std::string() : places.PlayerDir + std::string(LanguageFileName);
  return places;
}

FilePlaces FindFilePlaces(std::string_view programFile) {
  return FindFilePlaces(
      programFile, ReadUserEnvironment(), BuiltInstallLayout(),
      [](const std::string& path) {
        struct stat info {};
        // lstat does not follow a link, so a dangling one still counts as there; any failure
        // counts as absent.
        return ::lstat(path.c_str(), &info) == 0;
      },
      OutsideTextFault);
}

}  // namespace kriv
