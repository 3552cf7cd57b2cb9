// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/language_file.h"

#include "base/file_io.h"
#include "base/path_display.h"
#include "base/translation.h"
#include "stats/ini.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kriv {
namespace {

// What a choice file holds: a code, perhaps with a line end after it.
std::optional<PuzzleLanguage> ChoiceIn(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
  // The whole remainder must equal a code, so a space before it or a second line of text makes it
  // no choice.
  for (const PuzzleLanguage language : PuzzleLanguages)
    if (bytes == LanguageCode(language)) return language;
  return std::nullopt;
}

// Gives the raw bytes, at most MaxBytes + 1 of them, and leaves judging them to ChoiceIn; failures
// leave as a FileError for the constructor to sort by code.
std::string ReadChoiceFile(const std::string& path) {
  // O_NONBLOCK: a FIFO in the file's place never holds up the start.
  const FileDescriptor file = OpenFileHere(path, O_RDONLY | O_NONBLOCK);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw FileError(path + ": " + std::strerror(errno), errno);
  // Checked on the open descriptor rather than the path, so what is checked is what is read.
  if (!S_ISREG(info.st_mode)) throw FileError(path + ": " + Tr("not a regular file"));
  std::string bytes(TLanguageFile::MaxBytes + 1, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path + ": " + std::strerror(errno), errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // Cut to what was read: for a file of 3 bytes the other 62 zeros would otherwise stay and spoil
  // the match in ChoiceIn.
  bytes.resize(done);
  return bytes;
}

}  // namespace

// What is found here decides what Save may do: unreadable_ makes it refuse, damagedBytes_ makes it
// keep a copy first, and a missing file leaves both unset, so Save simply creates one.
TLanguageFile::TLanguageFile(std::string fileName, ui::Platform& platform)
    : platform_(platform), fileName_(std::move(fileName)) {
  if (fileName_.empty()) return;
  std::string bytes;
  try {
    bytes = ReadChoiceFile(fileName_);
  } catch (const FileError& error) {
    if (error.Code() == ENOENT) return;
    // Set before the ENOTDIR return, so Save refuses in that case too, although nothing is told
    // here.
    unreadable_ = error.what();
    // No folder to keep the files in is KRIV.INI's to tell, once.
    if (error.Code() == ENOTDIR) return;
    platform_.ReportError(Format(Tr("unable to read %1"), {*unreadable_}));
    Tell(Format(GameLines(Tr("Unable to read %1.\nIt is left as it is; the puzzles of your language are played, "
                             "and a puzzle language chosen now is not kept.")),
                {PathForDisplay(*unreadable_)}));
    return;
  }
  chosen_ = ChoiceIn(bytes);
  if (chosen_) return;
  damagedBytes_ = std::move(bytes);
  Tell(Format(GameLines(Tr("%1 names no puzzle language Kriv has.\nThe puzzles of your language are played; the "
                           "file is kept as %2 once you choose a puzzle language.")),
              {PathForDisplay(fileName_), PathForDisplay(TIniClass::DamagedCopyName(fileName_))}));
}

void TLanguageFile::Tell(const std::string& text) {
  platform_.MessageBox(text, MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
}

// The refusals come before anything on disk is touched, and chosen_ changes last, so a failed save
// leaves Chosen() as it was.
bool TLanguageFile::Save(PuzzleLanguage language) {
  try {
    if (unreadable_) throw FileError(*unreadable_);
    if (fileName_.empty()) throw FileError(Tr("no folder for the settings"));
    // For "/a/b/f" the slash is at 4 and "/a/b" is made; a slash at 0 means the root, which needs
    // no making.
    if (const std::size_t slash = fileName_.rfind('/'); slash != std::string::npos && slash > 0)
      MakeFolders(fileName_.substr(0, slash));
    // Kept first; a copy that cannot be made keeps the damaged file in place.
    if (damagedBytes_) WriteFileAtomically(TIniClass::DamagedCopyName(fileName_), *damagedBytes_, AtLink::Replace);
    // Dropped only once the copy is written, so a Save that fails after this does not copy again
    // when retried.
    damagedBytes_.reset();
    WriteFileAtomically(fileName_, std::string(LanguageCode(language)) + "\n", AtLink::Replace);
    chosen_ = language;
    return true;
  } catch (const FileError& error) {
    platform_.ReportError(Format(Tr("unable to keep the puzzle language: %1"), {error.what()}));
    Tell(Format(GameLines(Tr("Unable to keep the puzzle language in %1.\n%2.")),
                {PathForDisplay(fileName_), PathForDisplay(error.what())}));
    return false;
  }
}

}  // namespace kriv
