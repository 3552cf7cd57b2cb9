// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kriv {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
  // The errno of the failure, 0 for one of our own refusals: only ENOENT
  // means that a file is missing.
  [[nodiscard]] int Code() const { return code_; }

 private:
  int code_;
};

// An open file of the system, closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Close(); }
  [[nodiscard]] int Get() const { return fd_; }
  // False when closing failed, which for a written file means lost data.
  bool Close();

 private:
  int fd_;
};

// The whole of a regular file, as bytes. Throws FileError naming the path
// and the reason: missing, not a regular file, unreadable, or over maxBytes
// (a stray device or a huge file must not hang or exhaust the game).
[[nodiscard]] std::string ReadWholeFile(const std::string& path, std::size_t maxBytes);

// A regular file opened for reading, and its size, refused as ReadWholeFile
// refuses one.
[[nodiscard]] std::pair<FileDescriptor, std::size_t> OpenRegularFile(const std::string& path, std::size_t maxBytes);

// Reads count bytes from offset on into into, or as many as the file still
// holds there; gives the number read. A failure throws FileError naming the
// path, or with no path ends the reading there.
std::size_t ReadAt(const FileDescriptor& file, std::size_t offset, char* into, std::size_t count,
                   const std::string& path = {});

// Others than its owner may write it (a folder: any name in it may have
// been planted by any of them). A group of the owner's own number is the
// owner's private group, as Debian makes one for each user, whose umask
// then lets the group write.
[[nodiscard]] bool OpenToOthers(const struct stat& folder);
// Nobody but the player (or root) may add a name to the folder, so a file
// there with other names elsewhere is still the one the player named.
[[nodiscard]] bool PlayersAlone(const struct stat& folder);
// Text from outside the program (a catalogue, a help file), opened for
// reading at `below` (parts split by "/") inside `folder`, only where no one
// but the player, root and the folder's owner could have put it or changed
// it: each folder on the way and the file itself belong to one of them, no
// folder may be written by others unless its sticky bit keeps their names
// apart, the file may be written by no one else, and no link is followed
// inside `folder`. Throws FileError naming the part refused and the reason,
// with ENOENT as its code where a part is missing.
[[nodiscard]] FileDescriptor OpenOutsideText(const std::string& folder, std::string_view below);
// The whole of such a file, read as ReadWholeFile reads one.
[[nodiscard]] std::string ReadOutsideText(const std::string& folder, std::string_view below, std::size_t maxBytes);

// A file opened by a path as FollowLinks follows it, with open(2)'s flags
// (O_CLOEXEC and O_NOFOLLOW are added). Another user's file in a folder
// that others may write is refused, and so is any file with more than one
// name (a hard link) in a folder that is not the player's alone, as judged
// on the file opened. Throws FileError naming the path and the reason, with
// the errno as its code.
[[nodiscard]] FileDescriptor OpenFile(const std::string& path, int flags);
// The same for the file at the path itself: a link there is refused, with
// ELOOP as its code, and never followed.
[[nodiscard]] FileDescriptor OpenFileHere(const std::string& path, int flags);

// Where a path ends up once every symbolic link on its last part is
// followed; the path itself when it is no link. A link to a file that does
// not exist yet gives that file's path. In a folder that others may write, a
// link is followed only when the player or the folder's owner made it, as
// the kernel's own rule has it: anyone else's is refused with a FileError.
[[nodiscard]] std::string FollowLinks(const std::string& path);

// How WriteFileAtomically treats a symbolic link at the path.
enum class AtLink : std::uint8_t {
  Follow,   // the file it names is written, and the link stays
  Replace,  // the link itself gives way to the new file, and nothing it names is touched
};

// Replaces a file whole or not at all: a new file with an unguessable name
// in the same folder, made with O_EXCL so nothing planted is written
// through, flushed to disk, then renamed over the old one. An existing file
// keeps its mode (and its owner where allowed); a new one gets the umask's
// mode. An existing file that may not be written is left alone, and so is
// another user's file in a folder others may write, and a file with more
// than one name in a folder that is not the player's alone. Where no new
// file can be made or written (a folder we may not write, a full disk), a
// file we may write is written over in place (one write from the start,
// then cut to length), through the very file that was opened and judged.
// Temporary files of our own that a killed save left behind are removed.
// Throws FileError naming the path and the reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes, AtLink atLink = AtLink::Follow);

// Makes a folder and any missing folders above it, each for its owner alone
// (a player's data is nobody else's business). Throws FileError naming the
// folder that could not be made.
void MakeFolders(const std::string& folder);

// The folder of a path, without its last "/": "." for a bare name.
[[nodiscard]] std::string FolderOf(const std::string& path);

}  // namespace kriv
