#pragma once

#include "ui/no_qt.h"

#include <cstddef>
#include <stdexcept>
#include <string>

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

}  // namespace kriv
