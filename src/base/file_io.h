// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kriv {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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

// Where a path ends up once every symbolic link on its last part is
// followed; the path itself when it is no link. A link to a file that does
// not exist yet gives that file's path.
[[nodiscard]] std::string FollowLinks(const std::string& path);

// Replaces a file whole or not at all: a new file with an unguessable name
// in the same folder, flushed to disk, then renamed over the old one. A
// symbolic link is followed, so the link survives. An existing file keeps
// its mode (and its owner where allowed); a new one gets the umask's mode.
// An existing file that may not be written is left alone. In a folder we
// may not write, a file we may is written over in place (one write from the
// start, then cut to length). Temporary files of our own that a killed save
// left behind are removed. Throws FileError naming the path and the reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Makes a folder and any missing folders above it, each for its owner alone
// (a player's data is nobody else's business). Throws FileError naming the
// folder that could not be made.
void MakeFolders(const std::string& folder);

// An exclusive lock on the folder that holds a file, so that one process at
// a time owns the file. The folder, not the file: a file replaced by a rename
// is a new file, and a lock on the old one would hold nothing. Held while the
// object lives; the system lets it go when the process ends, however it ends.
class FolderLock {
 public:
  enum class State : std::uint8_t { Held, HeldElsewhere, Unavailable };
  // Tries once and never waits. Links on the file's name are followed first;
  // a missing folder is made, as MakeFolders makes it.
  explicit FolderLock(const std::string& fileInFolder);
  [[nodiscard]] State Get() const { return state_; }

 private:
  FileDescriptor folder_;
  State state_ = State::Unavailable;
};

}  // namespace kriv
